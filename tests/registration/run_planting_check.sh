#!/usr/bin/env bash
# run_planting_check.sh LOADER OCX PLANTED PROBE AUTOPILOT SCRIPT RESTORED
# The component file registered from a folder of its own that the user can write, as a per-user
# or registration-free install puts it, with PLANTED copied beside it under the name of each
# system DLL it uses that is not on Windows' list of known DLLs (oleacc.dll, comctl32.dll), and
# Wine told to take such a file before its own DLL, as Windows' loader does. Registration, a
# script host's dialog (worked by AUTOPILOT, which first reads its boxes' names as a screen
# reader does, so that the control's accessible objects answer) and removal all run, and no
# planted DLL is loaded. First PROBE, a DLL that imports both statically, loaded from that folder
# by regsvr32 as COM loads a server, must load the planted oleacc.dll: the placement and the
# settings catch such an import. (regsvr32 holds the system's comctl32 before it loads the
# probe, so the probe shows oleacc alone.) Wine's COM reads no per-user classes, so the copy is
# registered for the machine, under the hosts' registry lock, and RESTORED (the hosts' registered
# copy) is registered again afterwards.
set -u
loader=$1
ocx=$2
planted=$3
probe=$4
autopilot=$5
script=$6
restored=$7
# shellcheck source=../support/script_host.sh
. "$(dirname "$0")/../support/script_host.sh"
require_script_run run_planting_check "$ocx" "$planted" "$probe" "$autopilot" "$script" "$restored"

# The system DLLs the component uses that are not known DLLs.
planted_names=(oleacc.dll comctl32.dll)
export WINEDLLOVERRIDES="oleacc,comctl32=n,b"

work=$(mktemp -d)
plant=$work/plant
restore() {
  "$loader" regsvr32 /s /u "$(windows_path "$plant/Vostrel.ocx")" >/dev/null 2>&1 </dev/null
  "$loader" regsvr32 /s "$(windows_path "$restored")" >/dev/null 2>&1 </dev/null
  rm -rf "$work"
}
trap restore EXIT
mkdir -p "$plant" "$work/pick"
touch "$work/pick/a.txt" "$work/pick/b.txt"
for name in "${planted_names[@]}"; do
  cp "$planted" "$plant/$name"
done
failures=0
fail() {
  echo "run_planting_check: $*" >&2
  failures=$((failures + 1))
}
# Each planted DLL that something loaded, by the mark it left; the marks are removed.
loaded_plants() {
  local name
  for name in "${planted_names[@]}"; do
    [ ! -e "$plant/$name.loaded" ] || echo "$name"
    rm -f "$plant/$name.loaded"
  done
}
# Output goes to files: Wine's helper processes would keep a pipe open after a program ended.
run() { "$loader" "$@" >"$work/out" 2>&1 </dev/null || { cat "$work/out"; return 1; }; }

cp "$probe" "$plant/static_import_probe.dll"
run regsvr32 /s "$(windows_path "$plant/static_import_probe.dll")" || fail "regsvr32 could not load the probe"
rm "$plant/static_import_probe.dll"
loaded_plants | grep -qx oleacc.dll || fail "a static import from the folder did not load the planted oleacc.dll:" \
  "the test would not see a plant"

cp "$ocx" "$plant/Vostrel.ocx"
run regsvr32 /s "$(windows_path "$plant/Vostrel.ocx")" || fail "registration failed"
"$loader" "$autopilot" --names "$(windows_path "$work/names")" -- cscript.exe //nologo "$(windows_path "$script")" \
  "$(windows_path "$work/pick")" >"$work/out" 2>"$work/err" </dev/null
code=$?
tr -d '\r' <"$work/out"
cat "$work/err" >&2
check_script_summary run_planting_check "$work/out" "$code" || fail "the script host's dialog did not work"
tr -d '\r' <"$work/names" 2>/dev/null
if [ "$loader" = /usr/lib/wine/wine64 ]; then
  # Wine's 64-bit oleacc gives no object for any window, so only the 32-bit run reads names.
  grep -q '^ComboBox' "$work/names" 2>/dev/null || fail "the autopilot found no box to read"
else
  grep -qx "$(printf 'ComboBox\tFiles of Type:')" "$work/names" 2>/dev/null || fail "the file type box was not named"
fi
run regsvr32 /s /u "$(windows_path "$plant/Vostrel.ocx")" || fail "removal failed"
loaded=$(loaded_plants | paste -sd' ')
[ -z "$loaded" ] || fail "the component loaded the planted $loaded from its own folder"
[ "$failures" -eq 0 ] && echo "no planted DLL was loaded"
[ "$failures" -eq 0 ]
