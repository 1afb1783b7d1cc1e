#!/usr/bin/env bash
# The whole fault sweep: every call of every function the component imports made to fail, once
# (the allocator also from points spread over the run on), in each scenario, for each bitness.
# Prints a table per scenario (function, calls, runs, how many ended each way) and every case
# that ended badly; exits non-zero when one did. The suite runs only a sample (ctest -L faults).
#   scripts/fault-sweep.sh [win32] [win64] [scenario...]
# Scenarios: creation open cancel closebox register unregister (default: all). The registration
# scenarios write the machine's classes of the build's Wine prefix: run no other test meanwhile.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
export NORMDIALOG_BUILD_DIR=$build

flavours=()
scenarios=()
for argument in "$@"; do
  case $argument in
    win32 | win64) flavours+=("$argument") ;;
    *) scenarios+=("$argument") ;;
  esac
done
[ ${#flavours[@]} -gt 0 ] || flavours=(win64 win32)
[ ${#scenarios[@]} -gt 0 ] || scenarios=(creation open cancel closebox register unregister)

"$root/scripts/build.sh" "${flavours[@]}"

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
trap stop_wine_session EXIT
start_build_session "$build"

status=0
for flavour in "${flavours[@]}"; do
  case $flavour in
    win32) loader=/usr/lib/wine/wine arch=x86 ;;
    win64) loader=/usr/lib/wine/wine64 arch=x64 ;;
  esac
  # Where the programs find the component file (tests/support/test_files.h), as CTest tells them.
  export NORMDIALOG_TEST_FILES="Z:$build/test-files/$arch"
  export WINEDEBUG=-all
  program=$build/$flavour/tests/faults/fault_tests.exe
  [ -f "$program" ] || { echo "no $program" >&2; exit 1; }
  echo "# $flavour"
  echo
  started=$(date +%s)
  "$loader" "$program" --fault-sweep "${scenarios[@]}" </dev/null || status=1
  echo "$flavour: $(($(date +%s) - started)) s"
  echo
done
exit $status
