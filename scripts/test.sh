#!/usr/bin/env bash
# Builds everything and runs every test: the Windows builds under Wine on an X display of their
# own, and the native sanitizer and fuzzing runs. Ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
export NORMDIALOG_BUILD_DIR=$build

"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win32 win64 native

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
trap stop_wine_session EXIT
start_build_session "$build"

# One CTest run over all builds, so one summary covers everything.
mkdir -p "$build/all"
{
  echo "# Every build's tests, for one CTest run."
  for flavour in win32 win64 native; do
    echo "subdirs(\"$build/$flavour\")"
  done
} >"$build/all/CTestTestfile.cmake"

cd "$build/all"
ctest --output-on-failure -j 2 "$@"
