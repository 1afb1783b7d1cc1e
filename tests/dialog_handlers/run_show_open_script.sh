#!/usr/bin/env bash
# run_show_open_script.sh LOADER AUTOPILOT SCRIPT
# Runs SCRIPT with Wine's cscript of LOADER's bitness under the dialog autopilot, on a folder of
# its own holding a.txt and b.txt. Passes only when the script's last line is "N passed, 0 failed"
# with N > 0: cscript exits 0 even when a script dies on an uncaught error.
set -u
loader=$1
autopilot=$2
script=$3
for file in "$autopilot" "$script"; do
  if [ ! -f "$file" ]; then
    echo "run_show_open_script: no such file: $file" >&2
    exit 1
  fi
done
if [ -z "${WINEPREFIX:-}" ]; then
  echo "run_show_open_script: WINEPREFIX is not set; run the tests through scripts/test.sh" >&2
  exit 1
fi
: "${WINEDEBUG:=-all}"
export WINEDEBUG

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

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

# shellcheck source=../support/script_summary.sh
. "$(dirname "$0")/../support/script_summary.sh"
check_script_summary run_show_open_script "$work/out" "$code"
