#!/usr/bin/env bash
# The bench programs' command lines: a bad flag or value is "PROGRAM: error: ..." and status 2
# before anything runs (it used to run every benchmark, or loop for ever on a bad minimum time).
# Usage: bench_args_test.sh BENCH_DIR
set -uo pipefail
dir=$1
status=0
check() {
  local says=$1 program=$2; shift 2
  local err code
  err=$(timeout 60 "$dir/$program" "$@" 2>&1 >/dev/null); code=$?
  if [ "$code" != 2 ] || [[ "$err" != *"$says"* ]]; then
    echo "FAIL: $program $* -> status $code, said: $err (wanted: $says)" >&2
    status=1
  fi
}
check "game_bench: error: --steps must be a whole number from 1 to 100000000, not '-1'" game_bench --steps -1
check "--steps must be a whole number from 1 to 100000000, not '3000x'" game_bench --steps 3000x
check "--zombies must be a whole number from 0 to 200, not '1e5'" game_bench --steps 1 --zombies 1e5
check "--games must be a whole number from 1 to 64, not '0'" game_bench --steps 1 --games 0
check "--zombies and --games need --steps" game_bench --zombies 12
check "--steps is given twice" game_bench --steps 1 --steps 2
check "--steps needs a value" game_bench --steps
check "unknown argument '--bogus'" game_bench --bogus
check "load_bench: error: --loads needs --scene" load_bench --loads 3
check "render_bench: error: --scene and --frames go together" render_bench --scene Menu
check "ui_bench: error: --frames must be a whole number from 1 to 100000000, not 'many'" ui_bench --frames many
check "core_bench: error: bad value in '--benchmark_min_time=nan'" core_bench --benchmark_min_time=nan
check "unrecognized command-line flag: --benchmark_nonsense" core_bench --benchmark_nonsense=1
check "core_bench: error: no benchmark ran" core_bench --benchmark_filter=NoSuchBenchmark
exit $status
