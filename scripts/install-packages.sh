#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and the npm packages of the bill of
# materials' validator. Safe to run again: it only calls apt-get or npm when something is missing.
# Run as root (or with sudo available).
set -euo pipefail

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
# The validator of the release's bill of materials (CycloneDX 1.5 JSON): the format's own
# library, with the JSON schema checker it validates through; installed for the machine's node.
npm_packages=(@cyclonedx/cyclonedx-library@10.3.0 ajv@8.20.0 ajv-formats@3.0.1 ajv-formats-draft2019@1.6.1)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
need_root() {
  [ ${#as_root[@]} -eq 0 ] || command -v sudo >/dev/null || { echo "need root to install: $*" >&2; exit 1; }
}

if [ ${#missing[@]} -gt 0 ]; then
  need_root "${missing[@]}"
  echo "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

missing=()
for package in "${npm_packages[@]}"; do
  npm ls --global --depth=0 "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  need_root "${missing[@]}"
  echo "installing from npm: ${missing[*]}"
  "${as_root[@]}" npm install --global --no-fund --no-audit --no-update-notifier "${missing[@]}"
fi
