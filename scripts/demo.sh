#!/usr/bin/env bash
# Installs what is needed, builds the 32- and 64-bit Windows builds and runs the demo under
# Wine: a sample folder (or the folder given as the first argument, a Windows path such as
# 'C:\windows') listed the way the dialog lists it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
export NORMDIALOG_BUILD_DIR=$build

"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win32 win64

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
trap stop_wine_session EXIT
mkdir -p "$build/logs"
start_wine_prefix "$build/wineprefix" "$build/logs/wineprefix.log"

if [ $# -gt 0 ]; then
  folder=$1
else
  sample=$build/demo-folder
  rm -rf "$sample"
  mkdir -p "$sample"/{Music,Фотографии,日本語,zeta,.git}
  touch "$sample"/{readme.TXT,Notes.doc,été.mp3,_x.txt,2.txt,.profile}
  folder=$(wine winepath -w "$sample" 2>/dev/null)
fi

# Wine's output goes through a file: its helper processes would hold a pipe open.
run() {
  local loader=$1 program=$2 out code=0
  out=$(mktemp)
  "$loader" "$program" "$folder" >"$out" 2>&1 </dev/null || code=$?
  cat "$out"
  rm -f "$out"
  return "$code"
}
echo "== 32-bit"
run /usr/lib/wine/wine "$build/win32/demo/list_folder_demo.exe"
echo "== 64-bit"
run /usr/lib/wine/wine64 "$build/win64/demo/list_folder_demo.exe"
