#!/usr/bin/env bash
# test-kit.sh [--kit=ZIP] [--run-folder=FOLDER] [--keep] [RUNNER OPTIONS...]
# Runs the Windows test kit as a tester would, under Wine: unzips it (default
# <build>/kit/NormDialog-<version>-tests.zip, made by scripts/make-test-kit.sh) into a fresh Wine
# prefix whose drive Z: is removed, so nothing of the build tree or this machine's files can be
# reached, and runs run-tests.cmd through `wine cmd` on an X display of its own. The runner's
# options pass on (--sample, --filter=..., --jobs=N). Works in FOLDER (default <build>/kit-run),
# copies the kit's results (junit.xml, summary.txt, logs) to FOLDER/results and exits with
# run-tests.cmd's exit code. --keep leaves the prefix (FOLDER/prefix) in place afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
version=$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)
zip=$build/kit/NormDialog-$version-tests.zip
run=$build/kit-run
keep=false
options=()
for argument in "$@"; do
  case $argument in
    --kit=*) zip=${argument#--kit=} ;;
    --run-folder=*) run=${argument#--run-folder=} ;;
    --keep) keep=true ;;
    *) options+=("$argument") ;;
  esac
done
[ -f "$zip" ] || { echo "test-kit: no kit at $zip; make it with scripts/make-test-kit.sh" >&2; exit 2; }
zip=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
cleanup() {
  stop_wine_session
  [ "$keep" = true ] || rm -rf "$run/prefix"
}
trap cleanup EXIT
rm -rf "$run"
mkdir -p "$run/logs"
start=$(date +%s)
start_display "$run/logs/xvfb.log"
# A new prefix, set up as every project prefix is (no Mono or Gecko, unmanaged windows, Wine's
# fonts), then without drive Z:.
start_wine_prefix "$run/prefix" "$run/logs/prefix.log"
rm -f "$WINEPREFIX/dosdevices/z:"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_wine_prefix "$run/prefix" "$run/logs/prefix.log"
if wine cmd /c 'if exist Z:\ (exit 1) else (exit 0)' >/dev/null 2>&1 </dev/null; then :; else
  echo "test-kit: the prefix still has a drive Z:" >&2
  exit 2
fi
echo "== kit prefix ready in $(($(date +%s) - start)) s: $WINEPREFIX (no drive Z:)"

unzip -q "$zip" -d "$WINEPREFIX/drive_c"
kit=$(basename "$zip" .zip)
cd "$WINEPREFIX/drive_c/$kit"
code=0
# Output goes to a file: Wine's helper processes would keep a pipe open after the run ended.
wine cmd /c run-tests.cmd "${options[@]}" >"$run/output.txt" 2>"$run/logs/wine-stderr.txt" </dev/null || code=$?
tr -d '\r' <"$run/output.txt"
cp -r "$WINEPREFIX/drive_c/$kit/results" "$run/results" 2>/dev/null || echo "test-kit: the kit wrote no results" >&2
# The runner removes its registrations, whatever the cases did: nothing of the control is left.
for view in 64 32; do
  if wine reg query 'HKLM\Software\Classes\Vostrel.NormDialog' /reg:$view >/dev/null 2>&1 </dev/null; then
    echo "test-kit: the run left Vostrel.NormDialog registered ($view-bit view)" >&2
    [ "$code" -ne 0 ] || code=1
  fi
done
echo "== test-kit: run-tests.cmd exit code $code, $(($(date +%s) - start)) s in all"
exit "$code"
