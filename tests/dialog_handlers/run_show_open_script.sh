#!/bin/sh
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

summary=$(tr -d '\r' <"$work/out" | awk 'NF { last = $0 } END { print last }')
passed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\1/p')
failed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\2/p')
if [ -z "$passed" ]; then
  echo "run_show_open_script: the script ended without its summary line (an uncaught error?)" >&2
  exit 1
fi
if [ "$failed" -ne 0 ] || [ "$code" -ne 0 ] || [ "$passed" -eq 0 ]; then
  echo "run_show_open_script: $passed passed, $failed failed, exit code $code" >&2
  exit 1
fi
