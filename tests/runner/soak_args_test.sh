#!/usr/bin/env bash
# ./soak's argument errors: one clear "soak:" line and status 2, never a shell message.
# Usage: soak_args_test.sh PATH/TO/soak
set -uo pipefail
soak=$1
status=0
check() {
  local says=$1; shift
  local err code
  err=$("$soak" "$@" 2>&1 >/dev/null); code=$?
  if [ "$code" != 2 ] || [ "$err" != "soak: $says" ]; then
    echo "FAIL: soak $* -> status $code, said: $err (wanted: soak: $says)" >&2
    status=1
  fi
}
check "--minutes needs a value" --minutes
check "--minutes needs a value" --minutes --no-build
check "--build needs a value" --build
check "--seed needs a value" --seed
check "--minutes must be a whole number, not 'ten'" --minutes ten
check "--minutes must be at least 1" --minutes 0
check "--margin-mb must be a whole number, not '1.5'" --margin-mb 1.5
check "--difficulties takes Easy, Medium and Hard, not 'easy'" --difficulties easy
check "unknown argument '--fast'" --fast
check "no runner at '/nonexistent/soak-build/app/zombies-headless': build it (ninja -C /nonexistent/soak-build zombies-headless) or leave out --no-build" \
  --build /nonexistent/soak-build --no-build
exit $status
