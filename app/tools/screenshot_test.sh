#!/usr/bin/env bash
# Renders a scene off screen under Xvfb with Mesa's software GL and checks the picture, then renders
# it again with a scripted input that turns and walks the player and checks the view changed.
# Usage: screenshot_test.sh ZOMBIES SHOTCHECK OUT.png [SCENE [FRAMES]]   (exit 77: no xvfb-run)
set -euo pipefail
game=$1 check=$2 out=$3 scene=${4:-RenderShowcase} frames=${5:-30}
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed; skipping" >&2
  exit 77
fi
moved=${out%.png}-input.png
script=${out%.png}-input.txt
rm -f "$out" "$moved"
cat >"$script" <<'INPUT'
# turn right and walk forward from the first frame on
key 1 down E
key 1 down W
INPUT
run() {
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --scene "$scene" --frames "$frames" --width 640 --height 360 --stats "$@"
}
run --screenshot "$out"
"$check" "$out"
run --input "$script" --screenshot "$moved"
"$check" "$moved" --differs "$out"
