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

# Each game is deterministic from its seed, and the rows go in the order of the games, not of their ends.
"$headless" --report "$tmp/b" "${small[@]}" 2>/dev/null || fail "the second report failed"
for f in games rounds kills deaths prices guns outline; do
  cmp -s "$tmp/a/$f.csv" "$tmp/b/$f.csv" || fail "$f.csv differs between two runs of the same seeds"
done

# Every point is accounted for (start + earned + bonus - spent = left, nothing spent unexplained),
# and the kinds are named as a player names them.
"$python" - "$tmp/a" <<'PY' || status=1
import csv, os, sys
d = sys.argv[1]
bad = 0
for g in csv.DictReader(open(os.path.join(d, "games.csv"))):
    spent = sum(int(v) for k, v in g.items() if k.startswith("spent_"))
    rest = int(g["points_start"]) + int(g["points_earned"]) + int(g["points_bonus"]) - spent - int(g["points_left"])
    if rest != 0 or g["spent_other"] != "0" or g["points_start"] != "500":
        print("FAIL: seed %s: %d points unaccounted, %s spent on 'other', start %s" %
              (g["seed"], rest, g["spent_other"], g["points_start"]), file=sys.stderr)
        bad = 1
kinds = {k["kind"] for k in csv.DictReader(open(os.path.join(d, "kills.csv")))}
if not kinds or not kinds <= {"walker", "runner", "brute", "giant"}:
    print("FAIL: zombie kinds %s" % sorted(kinds), file=sys.stderr)
    bad = 1
sys.exit(bad)
PY

# A what-if run: the price set by name is the map's price in that run, on both maps where it exists.
"$headless" --report "$tmp/s" --games 1 --seconds 2 --difficulty Easy --quiet --set price.box=123 \
  --set price.door.Yard=10 2>/dev/null || fail "the report with --set failed"
grep -qx "UFPS_SkyCity,box,WeaponBox,123" "$tmp/s/prices.csv" || fail "--set price.box did not reach UFPS_SkyCity"
grep -qx "Map_v2,box,WeaponBox,123" "$tmp/s/prices.csv" || fail "--set price.box did not reach Map_v2"
grep -qx "UFPS_SkyCity,door,Door_Yard_North,10" "$tmp/s/prices.csv" || fail "--set price.door.Yard did not reach its doors"
"$headless" --set help | grep -q "^price.door.Workshop .*750" || fail "--set help does not list the hangar's doors"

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
check "--set needs NAME=VALUE, not 'price.box'" --report "$tmp/c" --set price.box
check "--set price.box must be a whole number of points from 0 to 1000000, not '1.5'" --report "$tmp/c" --set price.box=1.5
check "--set spawn.time must be a number of seconds from 0 to 600, not 'soon'" --report "$tmp/c" --set spawn.time=soon
check "--set: no designer value named 'price.door.Workshop' on the report's maps" --report "$tmp/c" \
  --scene UFPS_SkyCity --set price.door.Workshop=5
[ -e "$tmp/c/games.csv" ] && fail "a report with a bad --set wrote games"
touch "$tmp/file"
check "cannot create the directory '$tmp/file/sub'" --report "$tmp/file/sub" --games 1 --seconds 1

# The games' records (a cluster's workers send them back) are checked line by line before any file
# is written: a bad one is an error naming its line, and a record without its game line counts as
# a game that left none.
merge=(--games 2 --seconds 2 --scene Map_v2 --difficulty Easy)
mkdir -p "$tmp/m/parts"
for seed in 1 2; do
  "$headless" --report-game "$tmp/m/parts/Map_v2_Easy_$seed.txt" --scene Map_v2 --difficulty Easy --seed $seed \
    --seconds 2 >/dev/null 2>&1 || fail "the record of seed $seed was not written"
done
record="$tmp/m/parts/Map_v2_Easy_2.txt"
lines=$(wc -l <"$record")
edit_merge() {  # edit_merge STATUS SAYS SED-SCRIPT
  rm -rf "$tmp/e"; cp -r "$tmp/m" "$tmp/e"
  sed -i "$3" "$tmp/e/parts/Map_v2_Easy_2.txt"
  local err code
  err=$("$headless" --report "$tmp/e" "${merge[@]}" --report-merge 2>&1); code=$?
  if [ "$code" != "$1" ] || [[ "$err" != *"$2"* ]]; then fail "merging a record edited by '$3' -> status $code, said: $err (wanted: $2)"; fi
  if [ "$1" = 2 ] && [ -e "$tmp/e/games.csv" ]; then fail "a bad record ('$3') still wrote games.csv"; fi
}
edit_merge 2 "Map_v2_Easy_2.txt', line $((lines + 1)): not a record line" '$a garbage'
edit_merge 2 "line 1: not plain text" '1s/$/\r/'
edit_merge 2 "line 2: expected 4 fields for prices.csv" '2s/$/,7/'
edit_merge 2 "expected 40 fields for games.csv" '/^G,/s/,[^,]*$//'
edit_merge 2 "holds 2 games" '/^G,/p'
edit_merge 1 "1 games left no records" '/^G,/d'
"$headless" --report "$tmp/m" "${merge[@]}" --report-merge 2>/dev/null || fail "the unedited records did not merge"
[ "$(($(wc -l <"$tmp/m/games.csv") - 1))" = 2 ] || fail "the merged games.csv should hold 2 games"
exit $status
