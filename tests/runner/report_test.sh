#!/usr/bin/env bash
# A small balance report end to end: the runner writes every CSV, the same seeds give the same
# figures, the generator draws every chart with real content, and bad flags are refused.
# Usage: report_test.sh PATH/TO/zombies-headless PATH/TO/report.py
# Exits 77 (skipped) when python3-matplotlib is missing.
set -uo pipefail
headless=$1
script=$2
python=${PYTHON:-$( [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || command -v python3 )}
if ! "$python" -c "import matplotlib" 2>/dev/null; then
  echo "SKIP: python3-matplotlib is not installed (tools/setup.sh installs it)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

small=(--games 2 --seconds 120 --scene UFPS_SkyCity --difficulty Medium)
"$headless" --report "$tmp/a" "${small[@]}" 2>"$tmp/a.err" || fail "the report failed: $(cat "$tmp/a.err")"
grep -q "games 2/2" "$tmp/a.err" || fail "no progress line with games 2/2: $(cat "$tmp/a.err")"
for f in games rounds kills prices guns outline; do
  rows=$(($(wc -l <"$tmp/a/$f.csv") - 1))
  [ "$rows" -ge 1 ] || fail "$f.csv has no rows"
done
[ -f "$tmp/a/deaths.csv" ] || fail "no deaths.csv"
[ "$(($(wc -l <"$tmp/a/games.csv") - 1))" = 2 ] || fail "games.csv should hold 2 games"
[ -d "$tmp/a/parts" ] && fail "the games' part files were left behind"

# Each game is deterministic from its seed (the order games finish in may differ).
"$headless" --report "$tmp/b" "${small[@]}" 2>/dev/null || fail "the second report failed"
for f in games rounds kills deaths; do
  cmp -s <(sort "$tmp/a/$f.csv") <(sort "$tmp/b/$f.csv") || fail "$f.csv differs between two runs of the same seeds"
done

"$python" "$script" "$tmp/a" >/dev/null || fail "report.py failed"
"$python" - "$tmp/a" <<'PY' || status=1
import os, sys
import matplotlib.image as image
d = sys.argv[1]
page = open(os.path.join(d, "index.html")).read()
charts = ["survival.png", "clear_time.png", "points_prices.png", "health_dps.png", "deaths_UFPS_SkyCity.png"]
bad = 0
for c in charts:
    p = os.path.join(d, c)
    if not os.path.exists(p) or c not in page:
        print("FAIL: chart %s missing or not on the page" % c, file=sys.stderr)
        bad = 1
        continue
    pixels = image.imread(p)
    colours = {tuple(px) for px in (pixels[::3, ::3, :3] * 255).astype(int).reshape(-1, 3).tolist()}
    if os.path.getsize(p) < 5000 or len(colours) < 20:
        print("FAIL: chart %s looks blank (%d bytes, %d colours)" % (c, os.path.getsize(p), len(colours)), file=sys.stderr)
        bad = 1
sys.exit(bad)
PY

# Bad flags: status 2 with a reason.
check() {
  local says=$1; shift
  local err code
  err=$("$headless" "$@" 2>&1 >/dev/null); code=$?
  if [ "$code" != 2 ] || [[ "$err" != *"$says"* ]]; then
    fail "zombies-headless $* -> status $code, said: $err (wanted: $says)"
  fi
}
check "--games must be a whole number from 1 to 10000, not '0'" --report "$tmp/c" --games 0
check "--games must be a whole number from 1 to 10000, not 'x'" --report "$tmp/c" --games x
check "--games needs --report" --games 3
check "--report needs a value" --report
check "--report cannot be combined with --bot" --report "$tmp/c" --bot
check "--scene must be UFPS_SkyCity or Map_v2, not 'Menu'" --report "$tmp/c" --scene Menu
check "--difficulty must be Easy, Medium or Hard, not 'hard'" --report "$tmp/c" --difficulty hard
touch "$tmp/file"
check "cannot create the directory '$tmp/file/sub'" --report "$tmp/file/sub" --games 1 --seconds 1
exit $status
