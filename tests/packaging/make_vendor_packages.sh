#!/usr/bin/env bash
# make_vendor_packages.sh BUNDLE OUTPUT NAME FAMILY
# A vendor's package of each bitness, OUTPUT/NAME-x86.msi and -x64.msi, built as the bundle's
# README tells a vendor: its commands (the sh block of "In your own installer"), run as written in
# the bundle's folder, with the vendor's product source (vendor_product.wxs, of FAMILY, one hex
# digit) for /path/to/MyApp.wxs, the package for MyApp.msi and the bitness for x64.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=$1
output=$2
name=$3
family=$4
commands=$(awk 'index($0, "### In your own installer") == 1 {found = 1} found && /^```sh$/ {inside = 1; next}
  inside && /^```$/ {exit} inside && NF {print}' "$bundle/README.md")
case $commands in
  "wixl -a x64 -o MyApp.msi /path/to/MyApp.wxs wix/NormDialog-x64.wxs"*) ;;
  *) echo "make_vendor_packages: the README's vendor commands are not a wixl build: $commands" >&2; exit 1 ;;
esac
for arch in x86 x64; do
  bits=$([ "$arch" = x64 ] && echo 64 || echo 32)
  source=$output/$name-$arch.wxs
  package=$output/$name-$arch.msi
  sed -e "s/\$(var.Arch)/$arch/g" -e "s/\$(var.Bits)/$bits/g" -e "s/\$(var.Family)/$family/g" \
    "$here/vendor_product.wxs" >"$source"
  rm -f "$package"
  command=${commands//x64/$arch}
  command=${command//\/path\/to\/MyApp.wxs/$source}
  command=${command//MyApp.msi/$package}
  (cd "$bundle" && bash -euo pipefail -c "$command") >"$output/$name-$arch.log" 2>&1 </dev/null ||
    { cat "$output/$name-$arch.log"; echo "make_vendor_packages: the README's commands failed for $arch" >&2; exit 1; }
  # wixl can end with 0 without having written the package.
  [ -s "$package" ] || { cat "$output/$name-$arch.log"; echo "make_vendor_packages: no $name-$arch.msi" >&2; exit 1; }
done
