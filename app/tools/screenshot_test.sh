#!/usr/bin/env bash
# Renders the showcase scene off screen under Xvfb with Mesa's software GL and checks the picture.
# Usage: screenshot_test.sh ZOMBIES SHOTCHECK OUT.png   (exit 77 = skipped: no xvfb-run)
set -euo pipefail
game=$1 check=$2 out=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed; skipping" >&2
  exit 77
fi
rm -f "$out"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --scene RenderShowcase --frames 30 --width 640 --height 360 --screenshot "$out" --stats
"$check" "$out"
