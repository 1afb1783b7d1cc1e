#!/bin/sh
# Runs a host program as a host that carries a manifest asking for the common controls 6:
#   run_in_cc6_host.sh LOADER PROGRAM [ARGS...]
# The same program, linked into a folder of its own beside PROGRAM.manifest, which the loader
# takes as the program's own manifest. The program is told its kind in NORMDIALOG_HOST_MANIFEST,
# so a manifest that did not take fails its test.
loader=$1
program=$2
shift 2
if [ ! -f "$program" ]; then
  echo "run_in_cc6_host: no such program: $program" >&2
  exit 127
fi
name=$(basename "$program")
folder=$(mktemp -d "$(dirname "$program")/cc6-host.XXXXXX") || exit 1
{ ln "$program" "$folder/$name" 2>/dev/null || cp "$program" "$folder/$name"; } &&
  cp "$(dirname "$0")/cc6_host.manifest" "$folder/$name.manifest" || { rm -rf "$folder"; exit 1; }
NORMDIALOG_HOST_MANIFEST=cc6 "$(dirname "$0")/../../cmake/run-under-wine.sh" "$loader" "$folder/$name" "$@"
code=$?
rm -rf "$folder"
exit $code
