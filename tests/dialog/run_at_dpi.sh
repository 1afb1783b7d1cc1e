#!/bin/sh
# Runs a test program under Wine at another screen DPI: run_at_dpi.sh DPI NAME LOADER PROGRAM [ARGS...]
# The DPI is a registry setting that every program of a prefix reads when it starts, and the tests
# running beside this one share the session's prefix. So the program runs in a prefix of its own,
# NAME, made beside the session's: its own registry (a copy, with LogPixels set) and its own
# server, with drive C: shared. It is removed afterwards. The program is told the DPI it should see
# in NORMDIALOG_EXPECTED_DPI, so a setting that did not take fails the test.
dpi=$1
name=$2
loader=$3
shift 3
if [ -z "${WINEPREFIX:-}" ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run_at_dpi: WINEPREFIX is not a Wine prefix; run the tests through scripts/test.sh" >&2
  exit 1
fi
base=$WINEPREFIX
own="$base-$name"
rm -rf "$own"
mkdir -p "$own/dosdevices" || exit 1
ln -s "$base/drive_c" "$own/dosdevices/c:"
ln -s / "$own/dosdevices/z:"
cp "$base/system.reg" "$base/user.reg" "$base/userdef.reg" "$base/.update-timestamp" "$own/" || exit 1
export WINEPREFIX="$own"
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$own"
}
trap cleanup EXIT
hex=$(printf '%08x' "$dpi")
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null ||
    { echo "run_at_dpi: could not set LogPixels ($hex) in $own" >&2; exit 1; }
done
export NORMDIALOG_EXPECTED_DPI="$dpi"
"$(dirname "$0")/../../cmake/run-under-wine.sh" "$loader" "$@"
