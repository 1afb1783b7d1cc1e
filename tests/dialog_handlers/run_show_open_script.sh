#!/usr/bin/env bash
# run_show_open_script.sh LOADER AUTOPILOT SCRIPT
# Runs SCRIPT with Wine's cscript of LOADER's bitness under the dialog autopilot, on a folder of
# its own holding a.txt and b.txt. Passes only when the script's last line is "N passed, 0 failed"
# with N > 0: cscript exits 0 even when a script dies on an uncaught error.
set -u
loader=$1
autopilot=$2
script=$3
# shellcheck source=../support/script_host.sh
. "$(dirname "$0")/../support/script_host.sh"
require_script_run run_show_open_script "$autopilot" "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pick"
touch "$work/pick/a.txt" "$work/pick/b.txt"
# Output goes to files: Wine's helper processes would keep a pipe open after the script ended.
"$loader" "$autopilot" -- cscript.exe //nologo "$(windows_path "$script")" "$(windows_path "$work/pick")" \
  >"$work/out" 2>"$work/err" </dev/null
code=$?
tr -d '\r' <"$work/out"
cat "$work/err" >&2

check_script_summary run_show_open_script "$work/out" "$code"
