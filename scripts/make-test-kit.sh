#!/usr/bin/env bash
# Makes the Windows test kit, <build>/kit/NormDialog-<version>-tests.zip: installs what is needed,
# builds the 32- and 64-bit control and tests, makes the packages the installer tests install
# (the release of scripts/package.sh, signed by a throwaway certificate, an older version's and a
# vendor's; tests/packaging/make_test_packages.sh) and lays out the kit (tests/kit/assemble_kit.sh).
# A Windows tester unzips it and runs run-tests.cmd from an elevated prompt; scripts/test-kit.sh
# runs it so under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
export NORMDIALOG_BUILD_DIR=$build

"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win32 win64

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
trap stop_wine_session EXIT
start_build_session "$build"
# The older version is the one the installer tests are built to upgrade from.
older=$(sed -n 's/^set(PACKAGING_OLDER_VERSION \(.*\))$/\1/p' "$root/tests/packaging/CMakeLists.txt")
"$root/tests/packaging/make_test_packages.sh" "$build" "$older" >"$build/logs/test-packages.log" 2>&1 ||
  { tail -n 40 "$build/logs/test-packages.log"; echo "make-test-kit: the packages failed (see $build/logs/test-packages.log)" >&2; exit 1; }
"$root/tests/kit/assemble_kit.sh" "$build" "$build/kit"
