#!/usr/bin/env bash
# assemble_kit.sh BUILD OUTPUT
# Lays out the test kit from the win32 and win64 builds and the packaging tests' packages in BUILD
# (made by tests/packaging/make_test_packages.sh) and zips it: OUTPUT/NormDialog-<version>-tests/
# and OUTPUT/NormDialog-<version>-tests.zip. The kit's programs are stripped, and none of them
# may hold a path of the tree or the build (the kit runs where neither exists): strings finding
# one fails the assembly, naming the file and the string.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
output=$2
version=$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)
name=NormDialog-$version-tests
kit=$output/$name
rm -rf "$kit" "$output/$name.zip"
mkdir -p "$kit"

# The same programs as the runner's list (tests/kit/kit_cases.cpp), and what they run.
# The runner takes every <arch>\*_tests.exe and *_test.exe of the kit as a test program.
programs=(tests/win/win_tests tests/helpers/helper_tests tests/listing/listing_tests tests/control/control_tests
  tests/registration/component_file_tests tests/dialog_handlers/navigation_steps_test tests/dialog/dialog_tests
  tests/toolkit/toolkit_tests tests/hosts/host_tests tests/dialog_handlers/show_open_tests
  tests/dialog_handlers/listing_host_tests tests/hosts/registered_host_tests tests/dialog_handlers/hostile_host_tests
  tests/registration/registration_tests tests/faults/fault_tests tests/faults/registration_fault_tests)
helpers=(registration/Vostrel.ocx tests/win/module_test_library.dll tests/listing/reading_library.dll
  tests/dialog_handlers/record_open.exe demo/dialog_autopilot.exe tests/hosts/watch_message_boxes.exe)
# Every program a CTest entry of the builds runs is in the kit: a new test program is not left out.
kept=" ${programs[*]} tests/packaging/installer_package_tests demo/dialog_autopilot tests/hosts/watch_message_boxes "
for flavour in win32 win64; do
  while IFS= read -r program; do
    program=${program#"$build/$flavour/"}
    case $kept in
      *" ${program%.exe} "*) ;;
      *) echo "assemble_kit: CTest runs $flavour/$program, which the kit leaves out" >&2; exit 1 ;;
    esac
  done < <(grep -rhoE "$build/$flavour/[^\" ;']*\.exe" "$build/$flavour" --include=CTestTestfile.cmake \
    --include='*_include.cmake' | sort -u)
done

for arch in x86 x64; do
  flavour=$([ $arch = x86 ] && echo win32 || echo win64)
  triple=$([ $arch = x86 ] && echo i686-w64-mingw32 || echo x86_64-w64-mingw32)
  mkdir -p "$kit/$arch/scripts"
  files=()
  for program in "${programs[@]}"; do files+=("$program.exe"); done
  files+=("${helpers[@]}")
  [ $arch = x86 ] || files+=(tests/packaging/installer_package_tests.exe tests/kit/run_test_kit.exe)
  for file in "${files[@]}"; do
    [ -f "$build/$flavour/$file" ] || { echo "assemble_kit: not built: $build/$flavour/$file" >&2; exit 1; }
    "$triple-strip" --strip-debug -o "$kit/$arch/$(basename "$file")" "$build/$flavour/$file"
  done
  cp "$root/tests/support/cc6_host.manifest" "$kit/$arch/"
  cp "$root/tests/hosts/scripts/properties.vbs" "$root/tests/hosts/scripts/properties.js" \
    "$root/tests/dialog_handlers/scripts/show_open_flow.vbs" "$kit/$arch/scripts/"
done

# The installer tests' packages, at the paths the tests look them up by (tests/packaging/package_support.cpp).
packages=$build/packaging-tests
older=$(ls "$packages/older"/NormDialog-*-x64.msi 2>/dev/null | sed 's/.*NormDialog-\(.*\)-x64.msi/\1/')
[ -n "$older" ] && [ -f "$build/dist/NormDialog-$version-x64.msi" ] ||
  { echo "assemble_kit: no packages in $build/dist and $packages (tests/packaging/make_test_packages.sh makes them)" >&2; exit 1; }
cp "$root/tests/packaging/scripts/installed_control.vbs" "$kit/x64/scripts/"
mkdir -p "$kit/x64/dist/NormDialog-$version" "$kit/x64/packaging-tests/older" "$kit/x64/packaging-tests/again"
cp "$build/dist/NormDialog-$version"-x*.msi "$kit/x64/dist/"
cp -r "$build/dist/NormDialog-$version/samples" "$kit/x64/dist/NormDialog-$version/"
cp "$packages/older/NormDialog-$older"-x*.msi "$kit/x64/packaging-tests/older/"
cp "$packages/again/NormDialog-$version"-x*.msi "$kit/x64/packaging-tests/again/"
cp "$packages"/*.msi "$kit/x64/packaging-tests/"
for sample in sample-x86 sample-x64 sample-x86-registration-free sample-x64-registration-free \
  "older-sample-x86-registration-free" "older-sample-x64-registration-free"; do
  mkdir -p "$kit/x64/packaging-tests/$sample"
  for file in show_open.exe Vostrel.ocx Vostrel.manifest; do
    [ -f "$packages/$sample/$file" ] || continue
    case $file in
      *.exe) triple=$(case $sample in *x86*) echo i686-w64-mingw32 ;; *) echo x86_64-w64-mingw32 ;; esac)
        "$triple-strip" --strip-debug -o "$kit/x64/packaging-tests/$sample/$file" "$packages/$sample/$file" ;;
      *) cp "$packages/$sample/$file" "$kit/x64/packaging-tests/$sample/" ;;
    esac
  done
done

cp "$(dirname "$0")/run-tests.cmd" "$kit/"
sed 's/$/\r/' "$(dirname "$0")/README.txt" >"$kit/README.txt"
sed -i 's/\r*$/\r/' "$kit/run-tests.cmd" "$kit"/x*/scripts/*

# No path of the tree or the build in any program: not in 8-bit text, not in UTF-16.
found=0
while IFS= read -r -d '' file; do
  for encoding in s l; do
    hits=$(strings -a -e "$encoding" "$file" | grep -F -e "$root" -e "$(printf '%s' "$root" | tr / '\\')" || true)
    if [ -n "$hits" ]; then
      echo "assemble_kit: ${file#"$kit/"} holds a path of the build: $(printf '%s' "$hits" | head -n 3)" >&2
      found=1
    fi
  done
done < <(find "$kit" -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.ocx' \) -print0)
[ "$found" -eq 0 ] || exit 1

# Fixed times and order, so the same builds give the same zip.
find "$kit" -exec touch -h -d @"${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}" {} +
(cd "$output" && find "$name" -print | LC_ALL=C sort | zip -q -X -@ "$name.zip")
echo "assemble_kit: $output/$name.zip ($(du -sh "$output/$name.zip" | cut -f1), $(find "$kit" -name '*.exe' | wc -l) programs)"
