# Sourced by the script-host runners: what they check before and after running cscript.

# require_script_run NAME FILE...: the files exist and a Wine prefix is set; exits otherwise.
require_script_run() {
  local name=$1 file
  shift
  for file in "$@"; do
    if [ ! -f "$file" ]; then
      echo "$name: no such file: $file" >&2
      exit 1
    fi
  done
  if [ -z "${WINEPREFIX:-}" ]; then
    echo "$name: WINEPREFIX is not set; run the tests through scripts/test.sh" >&2
    exit 1
  fi
  : "${WINEDEBUG:=-all}"
  export WINEDEBUG
}

# The Windows name of a Unix path: drive Z: is the Unix root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# cscript exits 0 even when a script died on an uncaught error, so a run passes only when the
# script's last line is "N passed, M failed" with N > 0 and M = 0, and the host's exit code is 0.
# check_script_summary NAME OUTPUT_FILE EXIT_CODE
check_script_summary() {
  local name=$1 output=$2 code=$3 summary passed failed
  summary=$(tr -d '\r' <"$output" | awk 'NF { last = $0 } END { print last }')
  passed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\1/p')
  failed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\2/p')
  if [ -z "$passed" ]; then
    echo "$name: the script ended without its summary line (an uncaught error?)" >&2
    return 1
  fi
  if [ "$failed" -ne 0 ] || [ "$code" -ne 0 ]; then
    echo "$name: $failed check(s) failed, exit code $code" >&2
    return 1
  fi
  if [ "$passed" -eq 0 ]; then
    echo "$name: the script checked nothing" >&2
    return 1
  fi
}
