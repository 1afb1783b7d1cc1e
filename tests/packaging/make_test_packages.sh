#!/usr/bin/env bash
# make_test_packages.sh BUILD OLDER_VERSION
# The packaging tests' fixture, from the builds made before the tests:
# - the release as scripts/package.sh makes it, signed with a throwaway certificate made here and
#   time-stamped by a time-stamp authority of its own on the loopback address;
# - the same release made again into another folder, which must come out the same bit for bit
#   once the signatures are removed;
# - an older version's release for the upgrade tests, unsigned, made twice, which must come out
#   the same bit for bit as it is;
# - the bundle's C++ sample built for both bitnesses from the unzipped bundle by the commands its
#   README and its build files give, as written, with the project's warnings: once for use with
#   the control registered, once without registration (also from the older bundle); the
#   README's checksum command run in the release's folder.
# - a vendor's package of each bitness that carries the control through the bundle's WiX fragment.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
older=$2
export NORMDIALOG_BUILD_DIR=$build
[ -n "${WINEPREFIX:-}" ] || { echo "make_test_packages: WINEPREFIX is not set; run scripts/test.sh" >&2; exit 1; }
tests=$build/packaging-tests
rm -rf "$tests"
mkdir -p "$tests/signing"

# A self-signed code-signing certificate with a random password; check_bundle.py verifies every
# signature against it.
openssl rand -hex 16 >"$tests/signing/password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tests/signing/key.pem" -out "$tests/signing/certificate.pem" \
  -days 2 -subj "/CN=NormDialog test signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$tests/signing/key.pem" -in "$tests/signing/certificate.pem" \
  -out "$tests/signing/signer.pfx" -passout "file:$tests/signing/password"

# The time-stamp authority: a CA of its own, its certificate for time stamping only, and the
# settings `openssl ts -reply` answers by. It ends by itself after the fixture's time at most.
authority=$tests/signing/authority
mkdir -p "$authority"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$authority/ca.key" -out "$authority/ca.pem" -days 2 \
  -subj "/CN=NormDialog test time-stamp CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -new -newkey rsa:2048 -nodes -keyout "$authority/tsa.key" -out "$authority/tsa.csr" \
  -subj "/CN=NormDialog test time-stamp authority" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
  >"$authority/tsa.ext"
openssl x509 -req -in "$authority/tsa.csr" -CA "$authority/ca.pem" -CAkey "$authority/ca.key" -CAcreateserial \
  -days 2 -extfile "$authority/tsa.ext" -out "$authority/tsa.pem" 2>/dev/null
echo 01 >"$authority/serial"
cat >"$authority/tsa.cnf" <<SETTINGS
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $authority/serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.2
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
SETTINGS
python3 "$(dirname "$0")/time_stamp_authority.py" "$authority" "$authority/port" 400 2>"$tests/time-stamps.log" &
authority_process=$!
trap 'kill "$authority_process" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s "$authority/port" ] || sleep 0.2
done
[ -s "$authority/port" ] || { cat "$tests/time-stamps.log"; echo "make_test_packages: the time-stamp authority did not start" >&2; exit 1; }

make_release() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; exit 1; }
  cat "$log"
  if grep -qF "$(cat "$tests/signing/password")" "$log"; then
    echo "make_test_packages: the signing password was written out" >&2
    exit 1
  fi
}
signed=(env NORMDIALOG_SIGN_PFX="$tests/signing/signer.pfx" NORMDIALOG_SIGN_PASSWORD_FILE="$tests/signing/password"
  NORMDIALOG_SIGN_TIMESTAMP_URL="http://127.0.0.1:$(cat "$authority/port")/")
make_release "$tests/release.log" "${signed[@]}" "$root/scripts/make-packages.sh"
make_release "$tests/again.log" "${signed[@]}" "$root/scripts/make-packages.sh" "" "$tests/again"
make_release "$tests/older.log" "$root/scripts/make-packages.sh" "$older" "$tests/older"
make_release "$tests/older-again.log" "$root/scripts/make-packages.sh" "$older" "$tests/older-again"
kill "$authority_process"
# With the time-stamp server gone, the release fails after its tries and leaves no release: not
# this one in part, nor the one that was in its folder before.
mkdir -p "$tests/failed-release/NormDialog-$older"
touch "$tests/failed-release/SHA256SUMS" "$tests/failed-release/NormDialog-$older/Vostrel.ocx"
if "${signed[@]}" "$root/scripts/make-packages.sh" "$older" "$tests/failed-release" >"$tests/failed-release.log" 2>&1; then
  cat "$tests/failed-release.log"; echo "make_test_packages: a release signed without a time-stamp server was made" >&2; exit 1
fi
grep -q "could not sign" "$tests/failed-release.log" ||
  { cat "$tests/failed-release.log"; echo "make_test_packages: the failed release does not say why" >&2; exit 1; }
leftovers=$(find "$tests" -maxdepth 1 -name 'failed-release*' ! -name failed-release.log)
[ -z "$leftovers" ] || { echo "make_test_packages: a failed release left $leftovers" >&2; exit 1; }

version=$(sed -n 's/^#define NORMDIALOG_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$root/registration/version.h" | paste -sd.)
# The documents' commands as a user types them. The MinGW commands of the bundle's README (its
# sh block after "With MinGW-w64"), run from the unzipped bundle; the options the README says to
# add go into the configuring command. CMake takes the warnings from the environment, so the
# commands stay as written.
warnings=(env CFLAGS="-Wall -Wextra -Werror" CXXFLAGS="-Wall -Wextra -Werror")
readme_block() { # FILE HEADING: the commands of the first sh block after a line starting with HEADING
  awk -v heading="$2" 'index($0, heading) == 1 {found = 1} found && /^```sh$/ {inside = 1; next}
    inside && /^```$/ {exit} inside && !/^#/ && NF {print}' "$1"
}
run_documented() { # FOLDER LOG COMMAND
  (cd "$1" && "${warnings[@]}" bash -euo pipefail -c "$3") >"$2" 2>&1 || { cat "$2"; echo "make_test_packages: failed in $1: $3" >&2; exit 1; }
}
build_samples() { # RELEASE_FOLDER VERSION PREFIX ARCHES...
  local release=$1 release_version=$2 prefix=$3 user=$tests/user-$2 command variant arch registration_free options out
  shift 3
  rm -rf "$user" && mkdir -p "$user"
  unzip -q "$release/NormDialog-$release_version.zip" -d "$user"
  local bundle=$user/NormDialog-$release_version
  command=$(readme_block "$bundle/README.md" "With MinGW-w64")
  case $command in
    "cmake "*" && cmake --build build") ;;
    *) echo "make_test_packages: the README's MinGW command is not one configure and build: $command" >&2; exit 1 ;;
  esac
  for options in -DNORMDIALOG_MINGW_TARGET=i686-w64-mingw32 -DNORMDIALOG_REGISTRATION_FREE=ON; do
    grep -qe "$options" "$bundle/README.md" || { echo "make_test_packages: the README does not say to add $options" >&2; exit 1; }
  done
  for variant in "$@"; do
    arch=${variant%-*} registration_free=${variant#*-}
    options=""
    [ "$arch" = x64 ] || options+=" -DNORMDIALOG_MINGW_TARGET=i686-w64-mingw32"
    [ "$registration_free" = registered ] || options+=" -DNORMDIALOG_REGISTRATION_FREE=ON"
    out=$tests/$prefix$arch
    [ "$registration_free" = registered ] || out+=-registration-free
    run_documented "$bundle" "$out.log" "${command%% && *}$options && ${command#* && }"
    [ -f "$bundle/build/show_open.exe" ] || { echo "make_test_packages: no show_open.exe from $command$options" >&2; exit 1; }
    rm -rf "$out" && mv "$bundle/build" "$out"
  done
  echo "$command"
}
build_samples "$build/dist" "$version" sample- x86-registered x64-registered x86-free x64-free
build_samples "$tests/older" "$older" older-sample- x86-free x64-free
# The sample's own build files give the command from their folder.
sample_command=$(sed -n 's/^#   \(cmake -S \. -B build -DCMAKE_TOOLCHAIN_FILE=.*\)$/\1/p' \
  "$build/dist/NormDialog-$version/samples/cpp/CMakeLists.txt" "$build/dist/NormDialog-$version/samples/cpp/mingw-w64.cmake" | sort -u)
[ "$(printf '%s\n' "$sample_command" | wc -l)" -eq 1 ] && [ -n "$sample_command" ] ||
  { echo "make_test_packages: the sample's build files give other MinGW commands: $sample_command" >&2; exit 1; }
run_documented "$tests/user-$version/NormDialog-$version/samples/cpp" "$tests/sample-in-its-folder.log" "$sample_command"
# The checksums, checked as the README says, in the release's folder.
checksums=$(readme_block "$build/dist/NormDialog-$version/README.md" "To check the files")
[ "$checksums" = "sha256sum -c SHA256SUMS" ] || { echo "make_test_packages: the README's checksum command: $checksums" >&2; exit 1; }
run_documented "$build/dist" "$tests/checksums.log" "$checksums"
# A vendor's packages through the bundle's WiX fragments, from this release's bundle and from the
# older one's.
"$root/tests/packaging/make_vendor_packages.sh" "$build/dist/NormDialog-$version" "$tests" vendor A
"$root/tests/packaging/make_vendor_packages.sh" "$tests/older/NormDialog-$older" "$tests" older-vendor B
# Both script hosts run once: the first run in a prefix registers their own type library, which
# the installer tests would take for a package's leftover.
echo 'WScript.Quit 0' >"$tests/nothing.vbs"
for loader in /usr/lib/wine/wine /usr/lib/wine/wine64; do
  system=$([ "$loader" = /usr/lib/wine/wine ] && echo syswow64 || echo system32)
  "$root/cmake/run-under-wine.sh" "$loader" "$WINEPREFIX/drive_c/windows/$system/cscript.exe" //nologo \
    "$(printf 'Z:%s' "$tests/nothing.vbs" | tr / '\\')" >/dev/null
done
echo "packages and samples made"
