#!/usr/bin/env bash
# Runs the huge-folder benchmark for the 32- and 64-bit builds under Wine and prints its tables:
#   scripts/bench.sh [--no-system-dialogs] [FILE-COUNT...]     (default: 1000 10000 100000 1000000)
# The folders are made once under <build>/bench-folders and kept for later runs (remove the one
# of a million files when done). The benchmark is not part of the test run.
# NORMDIALOG_BENCH_BUDGET sets the seconds after which one run of a system dialog is stopped
# (default 240); --no-system-dialogs leaves them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NORMDIALOG_BUILD_DIR:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd) # Wine reaches it as Z: followed by its absolute path
export NORMDIALOG_BUILD_DIR=$build
options=()
if [ "${1:-}" = --no-system-dialogs ]; then
  options+=(--no-system-dialogs)
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
budget=${NORMDIALOG_BENCH_BUDGET:-240}

"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win32 win64
for flavour in win32 win64; do
  [ -f "$build/$flavour/bench/huge_folder_bench.exe" ] || { echo "missing $flavour benchmark" >&2; exit 1; }
done

echo "== bench folders"
python3 "$root/scripts/make-bench-folders.py" "$build/bench-folders" "${sizes[@]}"
folders=()
for size in "${sizes[@]}"; do
  folders+=("Z:$(printf '%s' "$build/bench-folders/files-$size" | tr / '\\')")
done

# shellcheck source=lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
trap stop_wine_session EXIT
start_build_session "$build"

declare -A loader=([win32]=wine [win64]=/usr/lib/wine/wine64)
status=0
for flavour in win32 win64; do
  echo
  echo "== $flavour benchmark (also in $build/logs/bench-$flavour.txt)"
  # Wine's note that the Z: drive has no volume label is no result: it is left out.
  "${loader[$flavour]}" "$build/$flavour/bench/huge_folder_bench.exe" --anchor-budget="$budget" "${options[@]}" "${folders[@]}" \
    2> >(grep -v --line-buffered 'FS volume label and serial are not available' >&2) </dev/null |
    tee "$build/logs/bench-$flavour.txt" || status=1
done
exit $status
