#!/usr/bin/env bash
# Configures and builds the given flavours (default: all) under build/<flavour>:
#   win32   i686 Windows, the 32-bit control and its tests
#   win64   x86_64 Windows, the 64-bit control and its tests
#   native  the pure helpers for this machine, with sanitizers and fuzzers
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
flavours=("$@")
[ ${#flavours[@]} -gt 0 ] || flavours=(win32 win64 native)

for flavour in "${flavours[@]}"; do
  case $flavour in
    win32) options=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    win64) options=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    native) options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug) ;;
    *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
  esac
  echo "== building $flavour"
  if [ ! -f "$build/$flavour/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build/$flavour" -DNORMDIALOG_FLAVOR="$flavour" "${options[@]}" >/dev/null
  fi
  # CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the jobs (a machine shared with others).
  cmake --build "$build/$flavour" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
done
