#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and the npm packages of the
# validators (into <build>/tools): the one that checks the Windows runner's workflow file, and the
# CycloneDX library that validates the release's bill of materials, with the JSON schema checker
# it validates through. Safe to run again: it only calls apt-get and npm when something is
# missing. Run as root (or with sudo available).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools=${NORMDIALOG_BUILD_DIR:-$root/build}/tools
npm_packages=(@action-validator/cli@0.6.0 @cyclonedx/cyclonedx-library@10.3.0 ajv@8.20.0 ajv-formats@3.0.1
  ajv-formats-draft2019@1.6.1)

install_validators() {
  local package name installed wanted=()
  for package in "${npm_packages[@]}"; do
    name=${package%@*}
    # The package's own version: the first "version" of its package.json.
    installed=$(awk -F '"' '$2 == "version" { print $4; exit }' "$tools/node_modules/$name/package.json" 2>/dev/null || true)
    [ "$installed" = "${package##*@}" ] || wanted+=("$package")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  echo "installing: ${wanted[*]} into $tools"
  mkdir -p "$tools"
  # One install of all of them, so that npm keeps each beside the others. Without them only the
  # checks that use them fail (naming the missing program), not the whole run.
  npm install --prefix "$tools" --no-audit --no-fund --no-save --loglevel=error "${npm_packages[@]}" </dev/null ||
    echo "install-packages: could not install ${wanted[*]}; the checks that use them will fail" >&2
}

packages=(
  wine wine32:i386 wine64 wine64-tools libwine-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  fonts-wine fonts-wqy-microhei
  cmake make googletest xvfb xauth xdotool imagemagick
  clang libclang-rt-14-dev clang-format clang-tidy python3 git
  wixl msitools osslsigncode openssl faketime zip unzip nodejs
)
# Debian's nodejs leaves npm to a package of its own; a nodejs from elsewhere carries it.
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_validators
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi

echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
install_validators
