#!/usr/bin/env bash
# The component file links none of what only the tests and the benchmarks call: the listing as
# texts and their sort, the oracle the dialog's order is checked against. Reads the symbols of
# the unstripped file the test builds make:
#   check_test_code_left_out.sh NM COMPONENT-FILE
set -euo pipefail
nm=$1
file=$2
symbols=$("$nm" "$file")
# A file without its symbols would pass whatever it held.
grep -Eq ' T _?DllMain(@12)?$' <<<"$symbols" || { echo "no symbols in $file: cannot tell what it links" >&2; exit 1; }
found=$(grep -E ' _?_Z(10ListFolder|11SortEntries|9EntryLess)' <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "the component file links test code:" >&2
  echo "$found" >&2
  exit 1
fi
