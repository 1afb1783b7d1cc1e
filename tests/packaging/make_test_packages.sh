#!/usr/bin/env bash
# make_test_packages.sh BUILD OLDER_VERSION
# The packaging tests' fixture: the release as scripts/package.sh makes it (from the builds made
# before the tests), an older version's packages for the upgrade tests, and the bundle's C++
# sample built for both bitnesses with the project's warnings, from the bundle alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
older=$2
export NORMDIALOG_BUILD_DIR=$build
[ -n "${WINEPREFIX:-}" ] || { echo "make_test_packages: WINEPREFIX is not set; run scripts/test.sh" >&2; exit 1; }

"$root/scripts/make-packages.sh"
"$root/scripts/make-packages.sh" "$older" "$build/packaging-tests/older"

version=$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)
sample=$build/dist/NormDialog-$version/samples/cpp
while read -r arch toolchain; do
  out=$build/packaging-tests/sample-$arch
  rm -rf "$out"
  cmake -S "$sample" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$out.log" 2>&1 ||
    { cat "$out.log"; exit 1; }
  cmake --build "$out" >>"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
  [ -f "$out/show_open.exe" ] || { echo "make_test_packages: no show_open.exe in $out" >&2; exit 1; }
done <<LIST
x86 toolchain-i686.cmake
x64 toolchain-x86_64.cmake
LIST
echo "packages and samples made"
