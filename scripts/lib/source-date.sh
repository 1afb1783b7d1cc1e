# shellcheck shell=bash
# source_date_epoch ROOT [BUILD]: the time every file of a release made from the source tree ROOT
# is dated with, in seconds since 1970, so the same sources give the same bytes:
# - SOURCE_DATE_EPOCH, when it is set;
# - else the last commit's time, also in a checkout another user owns (git refuses to read one
#   unless told that its folder is safe, as when a checkout made by one account is built by
#   another);
# - else, in a tree without its history (a source archive, a copy), the time of its newest file,
#   leaving out .git and the build folders (ROOT/build and BUILD). git archive dates every file
#   with the commit's time, so an archive of a commit gives that commit's time here too.
# Fails only when ROOT holds no file at all.
source_date_epoch() {
  local root=$1 build=${2:-$1/build} epoch
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
    return 0
  fi
  if epoch=$(git -c safe.directory="$root" -C "$root" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
    echo "$epoch"
    return 0
  fi
  epoch=$(find "$root" \( -path "$root/.git" -o -path "$root/build" -o -path "$build" \) -prune \
    -o -type f -printf '%T@\n' | sort -n | tail -n 1)
  [ -n "$epoch" ] || return 1
  echo "${epoch%.*}"
}
