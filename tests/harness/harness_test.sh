#!/usr/bin/env bash
# The test harness must fail, never pass quietly, when Wine, its prefix or the display is
# missing. Each case runs in a subshell; the script counts its own checks.
root=$(cd "$(dirname "$0")/../.." && pwd)
passed=0
failed=0

expect_code() {
  local what=$1 wanted=$2
  shift 2
  local code=0
  "$@" >/dev/null 2>&1 || code=$?
  if [ "$code" -eq "$wanted" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what: exit code $code, wanted $wanted"
  fi
}

expect_failure() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    failed=$((failed + 1))
    echo "FAILED: $what succeeded"
  else
    passed=$((passed + 1))
  fi
}

runner=$root/cmake/run-under-wine.sh
expect_code "a missing program" 127 env WINEPREFIX=/nonexistent "$runner" /usr/lib/wine/wine /nonexistent/test.exe
expect_code "no Wine prefix set" 125 env -u WINEPREFIX "$runner" /usr/lib/wine/wine "$runner"

session=$root/scripts/lib/wine-session.sh
scratch=$(mktemp -d)
expect_failure "a display without Xvfb" \
  env PATH=/nonexistent /bin/bash -c ". '$session' && start_display '$scratch/xvfb.log'"
expect_failure "a prefix that cannot be made" \
  /bin/bash -c ". '$session' && start_wine_prefix /proc/no-such-prefix '$scratch/prefix.log'"
expect_failure "Wine missing" \
  env PATH=/nonexistent /bin/bash -c ". '$session' && start_wine_prefix '$scratch/prefix' '$scratch/prefix.log'"
rm -rf "$scratch"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
