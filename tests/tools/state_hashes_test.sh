#!/usr/bin/env bash
# tools/state_hashes: bad arguments and a runner whose games fail give status 2 and print no end
# state, so two broken trees never diff as the same play.
# Usage: state_hashes_test.sh PATH/TO/tools/state_hashes
set -uo pipefail
tool=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/state-hashes-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0
mkdir -p "$tmp/broken/app" "$tmp/partly/app"
printf '#!/bin/sh\necho "error: broken" >&2\nexit 2\n' >"$tmp/broken/app/zombies-headless"
# Plays every game but the 30 fps ones, and prints a line that is no JSON for those.
printf '#!/bin/sh\ncase "$*" in *"--fps 30"*) echo "half a line"; exit 0 ;; esac\necho "{\\"stateHash\\":\\"1\\"}"\n' \
  >"$tmp/partly/app/zombies-headless"
chmod +x "$tmp/broken/app/zombies-headless" "$tmp/partly/app/zombies-headless"
check() {
  local says=$1; shift
  local out err code
  out=$(JOBS=${JOBS:-2} "$tool" "$@" 2>"$tmp/err"); code=$?
  err=$(cat "$tmp/err")
  if [ "$code" != 2 ] || [[ "$err" != *"$says"* ]] || [ -n "$out" ]; then
    echo "FAIL: state_hashes $* -> status $code, printed '$out', said: $err (wanted: $says)" >&2
    status=1
  fi
}
check "one build directory at most, not 2" "$tmp/broken" extra
check "unknown argument '--frobnicate'" --frobnicate
check "no runner at $tmp/none/app/zombies-headless" "$tmp/none"
check "failed (status 2)" "$tmp/broken"
JOBS=0 check "JOBS must be a whole number from 1 to 99, not '0'" "$tmp/broken"
check "-30fps failed (status 0)" "$tmp/partly"
exit $status
