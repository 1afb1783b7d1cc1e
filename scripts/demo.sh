#!/usr/bin/env bash
# Installs what is needed, builds the 32- and 64-bit control, registers both in the project's
# Wine prefix and opens the control's dialog from a VBScript host run by Wine's cscript, on a
# sample folder (or the folder given as the first argument, a Windows path such as 'C:\windows').
# Then prints what was chosen.
#
# With a usable X display ($DISPLAY) the dialog is yours to work. Without one it opens on an Xvfb
# display of its own, a screenshot is saved to build/demo-dialog.png, and an autopilot picks the
# last item and presses Open. NORMDIALOG_DEMO_BITS=64 runs the 64-bit host instead of the 32-bit one.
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

interactive=false
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  interactive=true
else
  start_display "$build/logs/demo-xvfb.log"
fi
start_wine_prefix "$build/wineprefix" "$build/logs/wineprefix.log"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# Wine's output goes through a file: its helper processes would hold a pipe open.
run_wine() {
  local out code=0
  out=$(mktemp)
  "$@" >"$out" 2>&1 </dev/null || code=$?
  tr -d '\r' <"$out"
  rm -f "$out"
  return "$code"
}

echo "== registering Vostrel.ocx (32- and 64-bit)"
run_wine /usr/lib/wine/wine regsvr32 /s "$(windows_path "$build/win32/registration/Vostrel.ocx")"
run_wine /usr/lib/wine/wine64 regsvr32 /s "$(windows_path "$build/win64/registration/Vostrel.ocx")"

if [ $# -gt 0 ]; then
  folder=$1
else
  sample=$build/demo-folder
  rm -rf "$sample"
  mkdir -p "$sample"/{Music,Фотографии,日本語,zeta}
  touch "$sample"/{readme.TXT,Notes.doc,été.mp3,_x.txt,2.txt,"SONG LIST.txt"}
  folder=$(windows_path "$sample")
fi

loader=/usr/lib/wine/wine
bits=${NORMDIALOG_DEMO_BITS:-32}
[ "$bits" = 64 ] && loader=/usr/lib/wine/wine64
script=$(windows_path "$root/demo/show_dialog.vbs")

report=$build/demo-report.txt
rm -f "$report"
echo "== opening the dialog on $folder ($bits-bit cscript)"
if $interactive; then
  run_wine "$loader" cscript.exe //nologo "$script" "$folder" "$(windows_path "$report")"
else
  ready=$build/demo-ready
  go=$build/demo-go
  rm -f "$ready" "$go"
  run_wine "$loader" "$build/win$bits/demo/dialog_autopilot.exe" --pause "$(windows_path "$ready")" \
    "$(windows_path "$go")" -- cscript.exe //nologo "$script" "$folder" "$(windows_path "$report")" &
  host=$!
  for _ in $(seq 1 300); do
    [ -e "$ready" ] && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "$ready" ]; then
    # The root window, cut to the dialog (the rest of the screen is empty).
    import -window root "$build/demo-screen.png"
    convert "$build/demo-screen.png" -trim +repage "$build/demo-dialog.png"
    echo "== no display: the dialog ran on Xvfb; screenshot saved to $build/demo-dialog.png"
    echo "== the autopilot picks the last item and presses Open"
  fi
  touch "$go"
  wait "$host"
fi

if [ -f "$report" ]; then
  iconv -f UTF-16 -t UTF-8 "$report" | tr -d '\r'
else
  echo "the host script wrote no report" >&2
  exit 1
fi
