#!/usr/bin/env bash
# run_sample.sh BUILD
# The test kit proved on every change: laid out from BUILD (assemble_kit.sh, which fails when a
# program of the kit holds a path of the tree or the build) and run by scripts/test-kit.sh on its
# sample, in a fresh Wine prefix without drive Z:. Passes when the run ends with
# "N passed, 0 failed, M skipped", N > 0, and exit code 0, and its JUnit file is well-formed XML
# that names every case.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$build/kit-sample
rm -rf "$work"
start=$(date +%s)
"$root/tests/kit/assemble_kit.sh" "$build" "$work" || exit 1
zip=$(ls "$work"/NormDialog-*-tests.zip)
NORMDIALOG_BUILD_DIR=$build "$root/scripts/test-kit.sh" --kit="$zip" --run-folder="$work/run" --sample --jobs=2 \
  >"$work/run.log" 2>&1
code=$?
cat "$work/run.log"
summary=$(tr -d '\r' <"$work/run/output.txt" 2>/dev/null | awk 'NF { last = $0 } END { print last }')
passed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped$/\1/p')
failed=$(printf '%s\n' "$summary" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped$/\2/p')
junit=$work/run/results/junit.xml
echo "run_sample: $(($(date +%s) - start)) s"
[ -n "$passed" ] || { echo "run_sample: the run ended without its summary line" >&2; exit 1; }
[ "$code" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] ||
  { echo "run_sample: $summary, exit code $code" >&2; exit 1; }
python3 -c 'import sys, xml.etree.ElementTree as tree; tree.parse(sys.argv[1])' "$junit" ||
  { echo "run_sample: $junit is no well-formed XML" >&2; exit 1; }
[ -f "$junit" ] && [ "$(grep -c '<testcase ' "$junit")" -eq "$((passed + $(printf '%s\n' "$summary" | sed 's/.* \([0-9]*\) skipped$/\1/')))" ] ||
  { echo "run_sample: $junit does not hold every case of the run" >&2; exit 1; }
rm -rf "$work"
