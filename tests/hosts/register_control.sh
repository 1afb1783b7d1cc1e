#!/bin/sh
# register_control.sh LOADER register|unregister OCX
# Registers or unregisters the component file with Wine's regsvr32 of LOADER's bitness, silently;
# fails when regsvr32 does.
set -u
loader=$1
action=$2
ocx=$3
case $action in
  register) flag="" ;;
  unregister) flag=/u ;;
  *) echo "register_control: unknown action: $action" >&2; exit 2 ;;
esac
if [ ! -f "$ocx" ]; then
  echo "register_control: no such file: $ocx" >&2
  exit 1
fi
if [ -z "${WINEPREFIX:-}" ]; then
  echo "register_control: WINEPREFIX is not set; run the tests through scripts/test.sh" >&2
  exit 1
fi
: "${WINEDEBUG:=-all}"
export WINEDEBUG
out=$(mktemp)
# Output goes to a file: Wine's helper processes would keep a pipe open after regsvr32 ended.
# shellcheck disable=SC2086 # the flag is one word or none
"$loader" regsvr32 /s $flag "Z:$(printf '%s' "$ocx" | tr / '\\')" >"$out" 2>&1 </dev/null
code=$?
cat "$out"
rm -f "$out"
if [ "$code" -ne 0 ]; then
  echo "register_control: regsvr32 $flag failed with exit code $code" >&2
fi
exit $code
