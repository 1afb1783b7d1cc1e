#!/usr/bin/env bash
# make-packages.sh [VERSION [OUTPUT]]
# Makes the release bundle, its zip and the two Windows Installer packages from the win32 and win64
# builds in $NORMDIALOG_BUILD_DIR (default build/), which must be built, in the running Wine
# session ($WINEPREFIX): scripts/package.sh prepares all that. VERSION defaults to the one in
# registration/version.h; OUTPUT to <build>/dist. Writes OUTPUT/NormDialog-<version>/,
# OUTPUT/NormDialog-<version>.zip, OUTPUT/NormDialog-<version>-x86.msi and -x64.msi.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
version=${1:-$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)}
output=${2:-$build/dist}
case $version in
  [0-9]*.[0-9]*.[0-9]*) ;;
  *) echo "make-packages: not a version: $version" >&2; exit 2 ;;
esac
[ -n "${WINEPREFIX:-}" ] || { echo "make-packages: no Wine session; run scripts/package.sh" >&2; exit 1; }
: "${WINEDEBUG:=-all}"
export WINEDEBUG
for flavour in win32 win64; do
  for file in registration/Vostrel.ocx registration/installer_source.exe; do
    [ -f "$build/$flavour/$file" ] || { echo "make-packages: $build/$flavour/$file is not built" >&2; exit 1; }
  done
done

mkdir -p "$output"
output=$(cd "$output" && pwd)
name=NormDialog-$version
bundle=$output/$name
work=$build/packaging/$version
rm -rf "$bundle" "$work" "$output/$name.zip" "$output/$name"-x86.msi "$output/$name"-x64.msi
mkdir -p "$bundle"/{x86,x64,include,docs,samples} "$work"

cp "$build/win32/registration/Vostrel.ocx" "$bundle/x86/"
cp "$build/win64/registration/Vostrel.ocx" "$bundle/x64/"
# The header and identifiers for C++ hosts that bind early; they do not depend on the bitness.
widl=(widl -I/usr/include/wine/wine/windows)
"${widl[@]}" -h -o "$bundle/include/Vostrel.h" "$root/registration/vostrel.idl"
"${widl[@]}" -u -o "$bundle/include/Vostrel_i.c" "$root/registration/vostrel.idl"
cp -r "$root/packaging/samples/." "$bundle/samples/"
# The reference, and the pictures the README shows.
cp "$root/docs/reference.md" "$root"/docs/*.png "$bundle/docs/"
cp "$root/README.md" "$root/LICENSE" "$bundle/"

# Each build's installer_source writes its package's WiX source from the registration layout.
# Output goes through a file: Wine's helper processes would hold a pipe open.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
run_wine() {
  local log=$work/wine.log code=0
  "$@" >"$log" 2>&1 </dev/null || code=$?
  cat "$log"
  return "$code"
}
while read -r flavour loader arch; do
  run_wine "$loader" "$build/$flavour/registration/installer_source.exe" \
    "$(windows_path "$work/$name-$arch.wxs")" "$arch/Vostrel.ocx" "$version"
  # wixl finds the file relative to the folder it runs in.
  (cd "$bundle" && wixl -a "$arch" -o "$output/$name-$arch.msi" "$work/$name-$arch.wxs")
  # wixl can end with 0 without having written the package.
  [ -s "$output/$name-$arch.msi" ] || { echo "make-packages: wixl wrote no $name-$arch.msi" >&2; exit 1; }
done <<LIST
win32 /usr/lib/wine/wine x86
win64 /usr/lib/wine/wine64 x64
LIST

(cd "$output" && zip -q -r -X "$name.zip" "$name")
echo "== $output: $name/, $name.zip, $name-x86.msi, $name-x64.msi"
