#!/usr/bin/env bash
# A desktop session recorded under Xvfb replays in the headless runner to the same end state: a
# scripted screenshot run (fixed frame times, touches on the HUD at a small window) and a live run
# (real frame times). Without the recorded view the HUD touches land elsewhere and the replay
# reports the mismatch. The desktop echoes warnings and above by default, info lines with --log info.
# Usage: record_replay_test.sh ZOMBIES ZOMBIES-HEADLESS WORKDIR   (exit 77: no xvfb-run)
set -euo pipefail
game=$1 runner=$2 work=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed; skipping" >&2
  exit 77
fi
mkdir -p "$work"
cat >"$work/touches.txt" <<'INPUT'
# walk, and press where the fire and run buttons sit in a 640x360 window
key 1 down W
touch 20 down 0 590 60
touch 50 up 0 590 60
touch 60 down 1 560 120
touch 90 up 1 560 120
INPUT
play() {
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --scene UFPS_SkyCity --width 640 --height 360 --input "$work/touches.txt" "$@"
}
fail() { echo "FAIL: $*" >&2; exit 1; }

# Replays a recording; expects the status, and for 0 the recorded hash in the JSON line.
replay() {
  local file=$1 want=$2 status=0
  "$runner" --replay "$file" --quiet >"$work/replay.json" 2>"$work/replay.err" || status=$?
  [ "$status" = "$want" ] || { cat "$work/replay.err" >&2; fail "replaying $file gave status $status, not $want"; }
  if [ "$want" = 0 ]; then
    local hash
    hash=$(sed -n 's/^# end: frames [0-9]* stateHash \([0-9a-f]*\)$/\1/p' "$file")
    grep -q "\"stateHash\":\"$hash\"" "$work/replay.json" || fail "$file: replay JSON lacks the recorded hash $hash"
  fi
}

play --frames 120 --screenshot "$work/shot.png" --record "$work/shot.rec" 2>"$work/shot.err"
head -1 "$work/shot.rec" | grep -qx '# runner: --scene UFPS_SkyCity --seed 1 --fps 60' || fail "header: $(head -1 "$work/shot.rec")"
grep -q '^view 1 640 360 ' "$work/shot.rec" || fail "no view line in the recording"
replay "$work/shot.rec" 0
grep -v '^view ' "$work/shot.rec" >"$work/noview.rec"
replay "$work/noview.rec" 1
grep -q 'the replay ended in state' "$work/replay.err" || fail "mismatch not reported: $(cat "$work/replay.err")"

play --frames 90 --record "$work/live.rec" 2>"$work/live.err"
replay "$work/live.rec" 0

# The log level: no info line by default, some with --log info.
! grep -q '^\[info\]' "$work/shot.err" || fail "info lines echoed by default"
play --frames 5 --screenshot "$work/info.png" --log info 2>"$work/info.err"
grep -q '^\[info\]' "$work/info.err" || fail "--log info echoed no info line"
echo "desktop recordings replay headless to the same state"
