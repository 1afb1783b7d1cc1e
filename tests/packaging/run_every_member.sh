#!/usr/bin/env bash
# run_every_member.sh BUILD
# Compiles tests/packaging/every_member.cpp against the bundle's include/ folder alone, for both
# bitnesses with the project's warnings, and runs each under Wine on the bundle's component file
# of its bitness.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
[ -n "${WINEPREFIX:-}" ] || { echo "run_every_member: WINEPREFIX is not set; run scripts/test.sh" >&2; exit 1; }
version=$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)
bundle=$build/dist/NormDialog-$version
out=$build/packaging-tests/every-member
mkdir -p "$out"
status=0
while read -r arch target loader; do
  program=$out/every_member-$arch.exe
  "$target-gcc-posix" -Wall -Wextra -Werror -c "$bundle/include/Vostrel_i.c" -o "$out/Vostrel_i-$arch.o"
  "$target-g++-posix" -std=c++17 -Wall -Wextra -Werror -municode -DUNICODE -D_UNICODE -I"$bundle/include" \
    "$here/every_member.cpp" "$out/Vostrel_i-$arch.o" -o "$program" -static -lole32 -loleaut32 -luuid -luser32
  echo "== $arch"
  "$root/cmake/run-under-wine.sh" "$loader" "$program" "Z:$(printf '%s' "$bundle/$arch/Vostrel.ocx" | tr / '\\')" |
    tr -d '\r' | tee "$out/$arch.log" || status=1
  tail -n 1 "$out/$arch.log" | grep -Eq '^[1-9][0-9]* passed, 0 failed$' || status=1
done <<LIST
x86 i686-w64-mingw32 /usr/lib/wine/wine
x64 x86_64-w64-mingw32 /usr/lib/wine/wine64
LIST
exit $status
