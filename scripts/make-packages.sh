#!/usr/bin/env bash
# make-packages.sh [VERSION [OUTPUT]]
# Makes the release from the win32 and win64 builds in $NORMDIALOG_BUILD_DIR (default build/),
# which must be built, in the running Wine session ($WINEPREFIX): scripts/package.sh prepares all
# that. VERSION defaults to the one in registration/version.h; OUTPUT to <build>/dist. The release
# is made in a folder beside OUTPUT and replaces OUTPUT whole only once every file is made and
# signed: a release that fails (a signature or time stamp refused, a tool that stops) leaves no
# OUTPUT, neither a part of this one nor an earlier one. OUTPUT then holds:
#   NormDialog-<version>/               the bundle: stripped files, manifests, header, samples, docs,
#                                       its bill of materials NormDialog-<version>.cdx.json
#   NormDialog-<version>.zip            the bundle zipped
#   NormDialog-<version>-symbols.zip    the files' debug information
#   NormDialog-<version>-x86.msi, -x64.msi
#   SHA256SUMS                          the checksums of all of the above, the bundle file by file
# and in the bundle wix/NormDialog-x86.wxs and -x64.wxs, the packages' components as a WiX
# fragment for a vendor's own package.
# The output is the same bit for bit for the same commit, wherever and whenever it is made: every
# time stamp is SOURCE_DATE_EPOCH (default: the commit's time, see lib/source-date.sh).
# With NORMDIALOG_SIGN_PFX (a PFX file) and NORMDIALOG_SIGN_PASSWORD_FILE (a file holding its
# password), both component files are signed before packaging and both packages after; with
# NORMDIALOG_SIGN_TIMESTAMP_URL (an RFC 3161 time-stamp server) too, every signature carries a
# time stamp from it, so it stays valid after the certificate expires. A time-stamped release
# differs from run to run in its signatures alone (and in what follows from them: the bill of
# materials' hashes of the signed files, and its serial number): with them removed (osslsigncode
# remove-signature) the bytes are the same again.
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
# shellcheck source=lib/source-date.sh
. "$root/scripts/lib/source-date.sh"
SOURCE_DATE_EPOCH=$(source_date_epoch "$root" "$build") ||
  { echo "make-packages: no source file to date the release by; set SOURCE_DATE_EPOCH" >&2; exit 1; }
export SOURCE_DATE_EPOCH TZ=UTC

# shellcheck source=lib/signing.sh
. "$root/scripts/lib/signing.sh"
check_signing_settings || exit 2

mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -rf "$output"
final_output=$output
output=$(mktemp -d "$final_output.partial.XXXXXX")
trap 'rm -rf "$output"' EXIT
name=NormDialog-$version
bundle=$output/$name
work=$build/packaging/$version
rm -rf "$work"
mkdir -p "$bundle"/{x86,x64,include,docs,samples} "$work/symbols"/{x86,x64}

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# Wine programs run as the tests run theirs: their output handed on once they have ended (Wine's
# helper processes would hold a pipe open), and a start that Wine drops without a word made again.
run_wine() { "$root/cmake/run-under-wine.sh" "$@"; }
# A release of another version than the build's (such as the tests' older release) carries that
# version in its files' fixed version records, file and product alike, so that Windows Installer
# compares them as that version's files; the records' texts stay as the build made them.
release_file_version() {
  python3 - "$1" "$version" <<'PYTHON'
import struct, sys
path, version = sys.argv[1], [int(part) for part in sys.argv[2].split(".")] + [0]
data = bytearray(open(path, "rb").read())
at = data.index(struct.pack("<I", 0xFEEF04BD))
high, low = (version[0] << 16) | version[1], (version[2] << 16) | version[3]
if struct.unpack_from("<IIII", data, at + 8) != (high, low, high, low):
    struct.pack_into("<IIII", data, at + 8, high, low, high, low)
    open(path, "wb").write(data)
PYTHON
}
# Each component file stripped, its debug information kept beside it in the symbols and linked
# to it by name and checksum.
while read -r flavour arch target loader; do
  built=$build/$flavour/registration/Vostrel.ocx
  "$target-objcopy" --only-keep-debug "$built" "$work/symbols/$arch/Vostrel.ocx.debug"
  "$target-strip" --strip-all -o "$work/$arch-stripped.ocx" "$built"
  (cd "$work/symbols/$arch" && "$target-objcopy" --add-gnu-debuglink=Vostrel.ocx.debug \
    "$work/$arch-stripped.ocx" "$bundle/$arch/Vostrel.ocx")
  release_file_version "$bundle/$arch/Vostrel.ocx"
  sign "$bundle/$arch/Vostrel.ocx" "NormDialog $version" "$work/sign.log"
  # The assembly manifest for registration-free use, from the registration layout.
  run_wine "$loader" "$build/$flavour/registration/installer_source.exe" manifest \
    "$(windows_path "$bundle/$arch/Vostrel.manifest")" "$version"
done <<LIST
win32 x86 i686-w64-mingw32 /usr/lib/wine/wine
win64 x64 x86_64-w64-mingw32 /usr/lib/wine/wine64
LIST

# The header and identifiers for C++ hosts that bind early; they do not depend on the bitness.
# widl runs beside the interface description, so its banner names no folder.
widl=(widl -I/usr/include/wine/wine/windows)
(cd "$root/interface" && "${widl[@]}" -h -o "$bundle/include/Vostrel.h" vostrel.idl &&
  "${widl[@]}" -u -o "$bundle/include/Vostrel_i.c" vostrel.idl)
cp -r "$root/packaging/samples/." "$bundle/samples/"
cp "$root"/docs/*.png "$bundle/docs/"
cp "$root/CHANGELOG.md" "$root/LICENSE" "$root/THIRD-PARTY-NOTICES" "$bundle/"
# The documents name the release's version where they say <version>, so their commands and
# examples work as written; the sample's application manifest depends on this release's assembly.
sed "s/<version>/$version/g" "$root/packaging/README.md" >"$bundle/README.md"
sed "s/<version>/$version/g" "$root/docs/reference.md" >"$bundle/docs/reference.md"
sed -i "s/\(name=\"Vostrel\" version=\"\)[0-9.]*\"/\1$version.0\"/" "$bundle/samples/cpp/show_open.exe.manifest"
grep -q "name=\"Vostrel\" version=\"$version.0\"" "$bundle/samples/cpp/show_open.exe.manifest" ||
  { echo "make-packages: the sample's application manifest names no Vostrel version" >&2; exit 1; }

# The WiX fragments a vendor's package includes: each build writes its components, the x64
# fragment joins the 32-bit build's part to the 64-bit one's. The files are named relative to the
# bundle's folder.
make_fragments() {
  local arch part
  mkdir -p "$bundle/wix"
  for arch in x86 x64; do
    run_wine /usr/lib/wine/wine "$build/win32/registration/installer_source.exe" fragment \
      "$(windows_path "$work/fragment-$arch-x86.wxs")" "$arch" "x86/Vostrel.ocx"
  done
  run_wine /usr/lib/wine/wine64 "$build/win64/registration/installer_source.exe" fragment \
    "$(windows_path "$work/fragment-x64-x64.wxs")" x64 "x64/Vostrel.ocx"
  cp "$work/fragment-x86-x86.wxs" "$bundle/wix/NormDialog-x86.wxs"
  # The 32-bit part's fragments go before the end of the 64-bit document.
  part=$(sed -n '/^  <Fragment>$/,/^  <\/Fragment>$/p' "$work/fragment-x64-x86.wxs")
  [ -n "$part" ] || { echo "make-packages: the 32-bit build wrote no fragment" >&2; exit 1; }
  { sed '$d' "$work/fragment-x64-x64.wxs"; printf '%s\n' "$part"; tail -n 1 "$work/fragment-x64-x64.wxs"; } \
    >"$bundle/wix/NormDialog-x64.wxs"
}
make_fragments

# The bill of materials, from the files as shipped and the link maps of the builds.
python3 "$root/scripts/lib/bill_of_materials.py" "$version" "$bundle" "$build" "$bundle/$name.cdx.json"

# The version of each component file, from its version record (VS_FIXEDFILEINFO: its signature,
# the structure version, then the file version's two halves).
file_version() {
  python3 - "$1" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(struct.pack("<I", 0xFEEF04BD))
high, low = struct.unpack_from("<II", data, at + 8)
print("%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF))
PYTHON
}
# Windows Installer compares a versioned file by its File.Version, which wixl leaves empty (and
# gives the file a hash row, as to an unversioned one): an older copy would then replace a newer
# one. The bundle carries the step that fills them in (and has each file removed with its
# component), for a vendor's package built with wixl as for ours.
sed "s/@FILE_VERSIONS@/VostrelOcx32:$(file_version "$bundle/x86/Vostrel.ocx") VostrelOcx64:$(file_version "$bundle/x64/Vostrel.ocx")/" \
  "$root/packaging/wix/file-versions.sh" >"$bundle/wix/file-versions.sh"

# The same modes and times for every file, whatever the checkout and the clock say.
normalise() {
  find "$1" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
# A zip of the folder `$2` below `$1`, its entries in one fixed order.
zip_folder() {
  (cd "$1" && find "$2" -print | LC_ALL=C sort | zip -q -X -@ "$3")
}
normalise "$bundle"
normalise "$work/symbols"
(cd "$work" && mv symbols "$name-symbols")
zip_folder "$work" "$name-symbols" "$output/$name-symbols.zip"

# The icon of the programs list: the control's design-time picture.
make_icon() {
  python3 - "$root/registration/images/design_face.bmp" "$1" <<'PYTHON'
import struct, sys
bitmap = open(sys.argv[1], "rb").read()
pixels = struct.unpack_from("<I", bitmap, 10)[0]
size, width, height, planes, bits = struct.unpack_from("<IiiHH", bitmap, 14)
assert (size, width, height, bits) == (40, 32, 32, 24)
# An icon's bitmap counts its height twice (colours, then the mask), and an empty mask shows all.
image = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 24, 0, 0, 0, 0, 0, 0) + bitmap[pixels:pixels + 32 * 32 * 3]
image += bytes(32 * 4)
entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 24, len(image), 6 + 16)
open(sys.argv[2], "wb").write(struct.pack("<HHH", 0, 1, 1) + entry + image)
PYTHON
}
make_icon "$work/NormDialog.ico"

# The packages: the x86 one holds the 32-bit components, the x64 one both bitnesses'. The product
# code is named after the version and platform, so one version is one product wherever it is
# built; the package code is named after the package's own bytes.
namespace=6b1a3c52-8d0e-4f77-9a43-2c5e1f0d7b19
uuid5() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$@"; }
frozen_time=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
for arch in x86 x64; do
  sources=("$work/$name-$arch.wxs")
  run_wine /usr/lib/wine/wine64 "$build/win64/registration/installer_source.exe" product \
    "$(windows_path "${sources[0]}")" "$arch" "$version" "$(uuid5 "$namespace" "NormDialog $version $arch")" \
    "$(realpath --relative-to="$bundle" "$work/NormDialog.ico")"
  while read -r flavour bits loader; do
    [ "$arch" = x64 ] || [ "$bits" = x86 ] || continue
    sources+=("$work/$name-$arch-$bits.wxs")
    run_wine "$loader" "$build/$flavour/registration/installer_source.exe" components \
      "$(windows_path "${sources[-1]}")" "$arch" "$bits/Vostrel.ocx"
  done <<LIST
win32 x86 /usr/lib/wine/wine
win64 x64 /usr/lib/wine/wine64
LIST
  package=$output/$name-$arch.msi
  # wixl finds the files relative to the folder it runs in, and dates the package by the clock.
  (cd "$bundle" && faketime -f "$frozen_time" wixl -a "$arch" -o "$package" "${sources[@]}")
  # wixl can end with 0 without having written the package.
  [ -s "$package" ] || { echo "make-packages: wixl wrote no $name-$arch.msi" >&2; exit 1; }
  sh "$bundle/wix/file-versions.sh" "$package"
  summary() { msiinfo suminfo "$package" | sed -n "s/^$1: //p"; }
  set_package_code() { msibuild "$package" -s "$(summary Subject)" "$(summary Author)" "$(summary Template)" "{$1}"; }
  # wixl gives a random package code: first a fixed one, then the one named after the contents.
  set_package_code 00000000-0000-0000-0000-000000000000
  set_package_code "$(uuid5 "$namespace" "package $(sha256sum "$package" | cut -d' ' -f1)")"
  sign "$package" "NormDialog $version" "$work/sign.log"
  touch -d "@$SOURCE_DATE_EPOCH" "$package"
done

zip_folder "$output" "$name" "$output/$name.zip"

# The checksums of every file of the release, the bundle's one by one, for `sha256sum -c SHA256SUMS`
# in the output folder.
(cd "$output" && { find "$name" -type f && printf '%s\n' "$name.zip" "$name-symbols.zip" "$name"-x86.msi "$name"-x64.msi; } |
  LC_ALL=C sort | xargs -d '\n' sha256sum) >"$output/SHA256SUMS"
touch -d "@$SOURCE_DATE_EPOCH" "$output/SHA256SUMS"
# Whole: it takes its place.
chmod 755 "$output"
mv "$output" "$final_output"
trap - EXIT
output=$final_output
echo "== $output: $name/, $name.zip, $name-symbols.zip, $name-x86.msi, $name-x64.msi, SHA256SUMS"
