#!/usr/bin/env bash
# run_script.sh LOADER WATCHER SCRIPT ARCHITECTURE
# Runs SCRIPT with Wine's cscript under the message box watcher, which LOADER starts: the 32-bit
# watcher starts the 32-bit cscript, the 64-bit one the 64-bit cscript. The script gets the box
# log and the architecture it must run as. cscript exits 0 even when the script died on an
# uncaught error, so the test passes only when the script's last line is "N passed, 0 failed"
# with N > 0 and the exit code is 0.
set -u
loader=$1
watcher=$2
script=$3
architecture=$4
# shellcheck source=../support/script_host.sh
. "$(dirname "$0")/../support/script_host.sh"
require_script_run run_script "$watcher" "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/message_boxes.log
# Output goes to files: Wine's helper processes would keep a pipe open after the script ended.
"$loader" "$watcher" "$(windows_path "$log")" cscript.exe //nologo "$(windows_path "$script")" \
  "$(windows_path "$log")" "$architecture" >"$work/out" 2>"$work/err" </dev/null
code=$?
tr -d '\r' <"$work/out"
cat "$work/err" >&2
if [ -s "$log" ]; then
  echo "-- message boxes, in order:"
  tr -d '\r' <"$log"
fi

check_script_summary run_script "$work/out" "$code"
