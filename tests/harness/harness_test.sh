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

# A run that Wine's X11 driver ended on an X error is made once more, and only such a run: a
# stand-in loader fails as told, counting its runs.
scratch=$(mktemp -d)
mkdir -p "$scratch/prefix"
cat >"$scratch/loader" <<'LOADER'
#!/bin/sh
# loader PROGRAM MODE: MODE x-once (an X error the first time), x-always, or plain (exit 3).
runs=$(cat "$(dirname "$0")/runs" 2>/dev/null || echo 0)
runs=$((runs + 1))
echo "$runs" >"$(dirname "$0")/runs"
echo "[==========] some output"
case $2 in
  x-once) [ "$runs" -gt 1 ] && exit 0 ;;
  plain) echo "a check failed" >&2; exit 3 ;;
esac
echo "X Error of failed request:  BadMatch (invalid parameter attributes)" >&2
exit 1
LOADER
chmod +x "$scratch/loader"
touch "$scratch/program.exe"
runs_after() {
  rm -f "$scratch/runs"
  env WINEPREFIX="$scratch/prefix" "$runner" "$scratch/loader" "$scratch/program.exe" "$1" >/dev/null 2>&1
  echo "code $? runs $(cat "$scratch/runs")"
}
expect_output() {
  local what=$1 wanted=$2 got
  shift 2
  got=$("$@" 2>&1) || got="failed: $got"
  if [ "$got" = "$wanted" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what: gave '$got', wanted '$wanted'"
  fi
}
expect_output "an X error once: run again, and passed" "code 0 runs 2" runs_after x-once
expect_output "an X error every time: failed after the second run" "code 1 runs 2" runs_after x-always
expect_output "a failure of the test itself: run once" "code 3 runs 1" runs_after plain
expect_code "the run again is noted beside the prefix" 0 grep -q "X error, code 1, run again" "$scratch/run-under-wine-retries.log"
rm -rf "$scratch"

session=$root/scripts/lib/wine-session.sh
scratch=$(mktemp -d)
expect_failure "a display without Xvfb" \
  env PATH=/nonexistent /bin/bash -c ". '$session' && start_display '$scratch/xvfb.log'"
expect_failure "a prefix that cannot be made" \
  /bin/bash -c ". '$session' && start_wine_prefix /proc/no-such-prefix '$scratch/prefix.log'"
expect_failure "Wine missing" \
  env PATH=/nonexistent /bin/bash -c ". '$session' && start_wine_prefix '$scratch/prefix' '$scratch/prefix.log'"
rm -rf "$scratch"

# The time a release is dated with, in the kinds of source tree a release is made from.
dating=$root/scripts/lib/source-date.sh
scratch=$(mktemp -d)
mkdir -p "$scratch/tree/src" "$scratch/tree/build"
echo source >"$scratch/tree/src/a.cpp"
echo source >"$scratch/tree/b.txt"
touch -d @1500000000 "$scratch/tree/src/a.cpp" "$scratch/tree/src"
touch -d @1500000900 "$scratch/tree/b.txt"
touch -d @1900000000 "$scratch/tree/build/newer-output"
mkdir -p "$scratch/tree/out" && touch -d @1900000000 "$scratch/tree/out/newer-output"
expect_output "a tree without history: its newest source file" 1500000900 \
  env -u SOURCE_DATE_EPOCH bash -c ". '$dating' && source_date_epoch '$scratch/tree' '$scratch/tree/out'"
expect_output "a build folder of another name is left out when named" 1500000900 \
  env -u SOURCE_DATE_EPOCH bash -c ". '$dating' && source_date_epoch '$scratch/tree' '$scratch/tree/out'"
expect_output "SOURCE_DATE_EPOCH wins" 1234 \
  env SOURCE_DATE_EPOCH=1234 bash -c ". '$dating' && source_date_epoch '$scratch/tree'"
git -C "$scratch/tree" init -q && git -C "$scratch/tree" add src b.txt &&
  GIT_COMMITTER_DATE=@1600000000 git -C "$scratch/tree" -c user.name=t -c user.email=t@t commit -q -m t
# A checkout owned by another account, as a checkout made by one user and built by another (only
# root can give a folder away; as another user the checkout is the user's own).
[ "$(id -u)" -ne 0 ] || chown -R nobody "$scratch/tree"
expect_output "a checkout: its last commit, whoever owns it" 1600000000 \
  env -u SOURCE_DATE_EPOCH bash -c ". '$dating' && source_date_epoch '$scratch/tree'"
rm -rf "$scratch"

# What the release's signing settings make of the environment (the signing itself is tested with
# the release).
signing=$root/scripts/lib/signing.sh
scratch=$(mktemp -d)
touch "$scratch/signer.pfx" "$scratch/password"
certificate=(NORMDIALOG_SIGN_PFX="$scratch/signer.pfx" NORMDIALOG_SIGN_PASSWORD_FILE="$scratch/password")
settings() { env -u NORMDIALOG_SIGN_PFX -u NORMDIALOG_SIGN_PASSWORD_FILE -u NORMDIALOG_SIGN_TIMESTAMP_URL "$@" \
  bash -c ". '$signing' && check_signing_settings && echo \"signing=\$signing\""; }
expect_output "no certificate: nothing signed" \
  "make-packages: NORMDIALOG_SIGN_PFX and NORMDIALOG_SIGN_PASSWORD_FILE are not set: nothing is signed
signing=no" settings
expect_output "a certificate without a time-stamp server says so" \
  "make-packages: NORMDIALOG_SIGN_TIMESTAMP_URL is not set: signing without a time stamp; the signatures stop being valid when the certificate expires
signing=yes" settings "${certificate[@]}"
expect_output "a certificate and a time-stamp server" \
  "make-packages: signing with time stamps from http://127.0.0.1:1/
signing=yes" settings "${certificate[@]}" NORMDIALOG_SIGN_TIMESTAMP_URL=http://127.0.0.1:1/
expect_failure "a time-stamp server without a certificate" settings NORMDIALOG_SIGN_TIMESTAMP_URL=http://127.0.0.1:1/
expect_failure "a certificate without its password file" settings NORMDIALOG_SIGN_PFX="$scratch/signer.pfx"
rm -rf "$scratch"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
