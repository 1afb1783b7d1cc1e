#!/bin/sh
# Runs a Windows program under Wine for CTest: run-under-wine.sh LOADER PROGRAM [ARGS...]
# Wine's helper processes inherit the output handles of the first program of a session; if those
# were CTest's pipes, CTest would wait for the helpers too. So the program writes to files that
# are copied out once it has ended, and its exit code is passed on.
loader=$1
shift
if [ ! -f "$1" ]; then
  echo "run-under-wine: no such program: $1" >&2
  exit 127
fi
: "${WINEDEBUG:=-all}"
export WINEDEBUG
if [ -z "${WINEPREFIX:-}" ]; then
  echo "run-under-wine: WINEPREFIX is not set; run the tests through scripts/test.sh" >&2
  exit 125
fi
# Wine names Unix files in the locale's character set; only UTF-8 holds every name.
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
out=$(mktemp)
err=$(mktemp)
"$loader" "$@" >"$out" 2>"$err" </dev/null
code=$?
# Now and then Wine fails to start a program at all: it ends at once with code 1 and not a word.
# A test program that ran always says something (GoogleTest prints its results), so such a run
# is made once more, and noted beside the prefix.
if [ "$code" -eq 1 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "$(date -u +%FT%TZ) no output, code 1, run again: $*" >>"$WINEPREFIX/../run-under-wine-retries.log"
  "$loader" "$@" >"$out" 2>"$err" </dev/null
  code=$?
fi
# Wine's X11 driver ends the whole process on an X protocol error it caused itself: two threads
# of one program making and painting windows at the same moment now and then meet a BadMatch in
# X_CreateGC (two hosts' threads opening dialogs side by side show it). That is no result of the
# test, whose checks never ran to their end: such a run is made once more, and noted beside the
# prefix. A fault that brings the error about every time fails again.
if [ "$code" -ne 0 ] && grep -q '^X Error of failed request' "$err"; then
  echo "$(date -u +%FT%TZ) X error, code $code, run again: $*" >>"$WINEPREFIX/../run-under-wine-retries.log"
  cat "$err" >>"$WINEPREFIX/../run-under-wine-retries.log"
  "$loader" "$@" >"$out" 2>"$err" </dev/null
  code=$?
fi
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $code
