#!/usr/bin/env bash
# ./soak's argument errors: one clear "soak:" line and status 2, never a shell message.
# Usage: soak_args_test.sh PATH/TO/soak BUILD_DIR   (BUILD_DIR holds app/zombies-headless)
set -uo pipefail
soak=$1
build=$2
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
# The same, for a message that ends in a list of what the build knows.
check_start() {
  local says=$1; shift
  local err code
  err=$("$soak" "$@" 2>&1 >/dev/null); code=$?
  if [ "$code" != 2 ] || [ "${err#"soak: $says"}" = "$err" ]; then
    echo "FAIL: soak $* -> status $code, said: $err (wanted it to start: soak: $says)" >&2
    status=1
  fi
}
check "--minutes needs a value" --minutes
check "--minutes needs a value" --minutes --no-build
check "--build needs a value" --build
check "--seed needs a value" --seed
check "--minutes must be a whole number from 0 to 16666, not 'ten'" --minutes ten
check "--minutes must be at least 1" --minutes 0
check "--minutes must be a whole number from 0 to 16666, not '99999999999999999999'" --minutes 99999999999999999999
check "--minutes must be a whole number from 0 to 16666, not '16667'" --minutes 16667
check "--minutes must be a whole number from 0 to 16666 without leading zeros, not '010'" --minutes 010
check "--minutes must be a whole number from 0 to 16666, not '-5'" --minutes -5
check "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'" --seed 18446744073709551616
check "--margin-mb must be a whole number from 0 to 1048576, not '1.5'" --margin-mb 1.5
check "--margin-mb must be a whole number from 0 to 1048576, not '99999999999999999999'" --margin-mb 99999999999999999999
check "--difficulties takes Easy, Medium and Hard, not 'easy'" --difficulties easy
check "--difficulties needs at least one of Easy, Medium and Hard" --difficulties " "
# The scene is judged by the runner before the first long run, not after it.
check_start "the runner refuses --scene 'Nowhere': unknown scene 'Nowhere' (known: Menu " \
  --build "$build" --no-build --scene Nowhere
check "unknown argument '--fast'" --fast
check "no runner at '/nonexistent/soak-build/app/zombies-headless': build it (ninja -C /nonexistent/soak-build zombies-headless) or leave out --no-build" \
  --build /nonexistent/soak-build --no-build
exit $status
