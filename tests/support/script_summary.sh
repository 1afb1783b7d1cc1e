# Sourced by the script-host runners. cscript exits 0 even when a script died on an uncaught
# error, so a run passes only when the script's last line is "N passed, M failed" with N > 0 and
# M = 0, and the host's exit code is 0.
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
