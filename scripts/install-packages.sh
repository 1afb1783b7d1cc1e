#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (nodejs brings npm), and the npm
# package that checks the Windows runner's workflow file (into <build>/tools). Safe to run again:
# it only calls apt-get and npm when something is missing. Run as root (or with sudo available).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools=${NORMDIALOG_BUILD_DIR:-$root/build}/tools
validator=@action-validator/cli
validator_version=0.6.0

install_validator() {
  local installed
  installed=$(sed -n 's/^ *"version": *"\(.*\)",*$/\1/p' "$tools/node_modules/$validator/package.json" 2>/dev/null || true)
  [ "$installed" = "$validator_version" ] && return 0
  echo "installing: $validator@$validator_version into $tools"
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --no-save --loglevel=error "$validator@$validator_version" </dev/null
}

packages=(
  wine wine32:i386 wine64 wine64-tools libwine-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  fonts-wine fonts-wqy-microhei
  cmake make googletest xvfb xauth xdotool imagemagick
  clang libclang-rt-14-dev clang-format clang-tidy python3 git
  wixl msitools osslsigncode openssl faketime zip unzip nodejs
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_validator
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
install_validator
