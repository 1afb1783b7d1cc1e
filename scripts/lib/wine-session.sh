# Sourced by the project's scripts: an X display and a Wine prefix of the project's own.
# Every function returns non-zero with a message when its part cannot start; callers fail then.

: "${WINEDEBUG:=-all}"
export WINEDEBUG
# Wine names Unix files in the locale's character set; only UTF-8 holds every name.
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac

XVFB_PID=""
WINESERVER_PID=""

# Starts Xvfb on the first free display from :90 up and exports DISPLAY.
start_display() {
  local log=$1 number
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; return 1; }
  for number in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
    XVFB_PID=$!
    local tries
    for tries in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$number" ]; then
        export DISPLAY=":$number"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
  echo "could not start Xvfb (see $log)" >&2
  return 1
}

# Wine's own fonts (Marlett draws the title bar's buttons, Tahoma is the dialog font), which this
# Wine does not find where Debian puts them, and a CJK font linked to the dialog fonts, so that
# names in any script show. Output to $1.
add_wine_fonts() {
  local log=$1 face
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" >>"$log" 2>&1 || return 1
  [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || { echo "no CJK font" >>"$log"; return 1; }
  for face in 'Tahoma' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >>"$log" 2>&1 </dev/null || return 1
  done
}

# Makes (once) and starts the Wine prefix at $1, with its output in $2.
start_wine_prefix() {
  local prefix=$1 log=$2
  export WINEPREFIX=$prefix
  command -v wine >/dev/null || { echo "Wine is not installed" >&2; return 1; }
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # No Mono or Gecko: the prefix must come up without asking anything.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$log" 2>&1 </dev/null ||
      { echo "wineboot failed (see $log)" >&2; return 1; }
    wineserver -w
    # Without a window manager, unmanaged windows close at once instead of after a wait.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 </dev/null ||
      { echo "could not configure the Wine prefix (see $log)" >&2; return 1; }
    wineserver -w
  fi
  if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
    add_wine_fonts "$log" || { echo "could not give the Wine prefix its fonts (see $log)" >&2; return 1; }
    wineserver -w
  fi
  # A server that stays up for the whole session: one started by a program ends as soon as no
  # program is connected, and a program starting in that moment loses its connection.
  local tries
  for tries in 1 2 3; do
    wineserver -f -p >>"$log" 2>&1 </dev/null &
    WINESERVER_PID=$!
    sleep 0.3
    kill -0 "$WINESERVER_PID" 2>/dev/null && break
    # Another server holds the prefix (one of an earlier run): replace it.
    WINESERVER_PID=""
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  done
  [ -n "$WINESERVER_PID" ] || { echo "could not start the Wine server (see $log)" >&2; return 1; }
  # The prefix must run a program and hand back its exit code.
  local code=0
  wine cmd /c exit 7 >>"$log" 2>&1 </dev/null || code=$?
  if [ "$code" -ne 7 ]; then
    echo "Wine cannot run programs in $WINEPREFIX (see $log)" >&2
    return 1
  fi
}

stop_wine_session() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
  fi
  if [ -n "$WINESERVER_PID" ]; then
    kill "$WINESERVER_PID" 2>/dev/null || true
    wait "$WINESERVER_PID" 2>/dev/null || true
    WINESERVER_PID=""
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# Starts the display and the prefix of a build folder ($1) for an unattended run: Xvfb, the prefix
# $1/wineprefix, their logs in $1/logs. The caller sets `trap stop_wine_session EXIT` first.
start_build_session() {
  local build=$1
  mkdir -p "$build/logs"
  start_display "$build/logs/xvfb.log" || return 1
  start_wine_prefix "$build/wineprefix" "$build/logs/wineprefix.log" || return 1
  echo "== display $DISPLAY, Wine prefix $WINEPREFIX"
}
