#!/usr/bin/env bash
# Runs the benchmarks for the 32- and 64-bit builds under Wine and prints their tables: the huge
# folders (ours against both floors, peak memory, the longest unanswered stretch, the close),
# selecting every item of them (Ctrl+A, Shift+End and Open, against a bare list and edit box), the
# host destroying the dialog 0.5 s into the first listing of the largest folder, the opening on
# 200 entries against a bare window, and the listing's order on sorted and shuffled names:
#   scripts/bench.sh [--no-system-dialogs] [FILE-COUNT...]     (default: 10000 100000 1000000)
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
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
budget=${NORMDIALOG_BENCH_BUDGET:-240}

"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win32 win64
for flavour in win32 win64; do
  for program in huge_folder_bench selection_bench destroy_bench open_bench sort_bench; do
    [ -f "$build/$flavour/bench/$program.exe" ] || { echo "missing $flavour $program" >&2; exit 1; }
  done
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
for flavour in win32 win64; do
  echo
  echo "== $flavour: selecting every item (also in $build/logs/selection-bench-$flavour.txt)"
  "${loader[$flavour]}" "$build/$flavour/bench/selection_bench.exe" "${folders[@]}" \
    2> >(grep -v --line-buffered 'FS volume label and serial are not available' >&2) </dev/null |
    tee "$build/logs/selection-bench-$flavour.txt" || status=1
done
for flavour in win32 win64; do
  echo
  echo "== $flavour: the dialog destroyed during its first listing (also in $build/logs/destroy-bench-$flavour.txt)"
  "${loader[$flavour]}" "$build/$flavour/bench/destroy_bench.exe" --runs=3 "${folders[-1]}" \
    2> >(grep -v --line-buffered 'FS volume label and serial are not available' >&2) </dev/null |
    tee "$build/logs/destroy-bench-$flavour.txt" || status=1
done
for flavour in win32 win64; do
  echo
  echo "== $flavour: the opening on 200 entries (also in $build/logs/open-bench-$flavour.txt)"
  "${loader[$flavour]}" "$build/$flavour/bench/open_bench.exe" --runs=15 </dev/null |
    tee "$build/logs/open-bench-$flavour.txt" || status=1
  echo
  echo "== $flavour: the listing's order, sorted and shuffled (also in $build/logs/sort-bench-$flavour.txt)"
  "${loader[$flavour]}" "$build/$flavour/bench/sort_bench.exe" </dev/null |
    tee "$build/logs/sort-bench-$flavour.txt" || status=1
done
exit $status
