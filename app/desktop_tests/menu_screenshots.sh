#!/usr/bin/env bash
# Plays the menus under Xvfb with scripted taps and keys and checks each picture: the main menu, the
# map choice after "Play" and a map button, the pause panel after Esc in the first map, and the
# options panel's graphics, controls and sound tabs (each must differ from the one before it), and
# pictures of listed frames of one run (--screenshot-at).
# Usage: menu_screenshots.sh ZOMBIES SHOTCHECK OUTDIR   (exit 77: no xvfb-run)
set -euo pipefail
game=$1 check=$2 dir=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed; skipping" >&2
  exit 77
fi
mkdir -p "$dir"
# 640 x 360 pixels: the canvases draw at half their 720-unit height; taps are from the lower left.
cat >"$dir/levels.txt" <<'INPUT'
touch 3 down 0 320 245
touch 4 up 0 320 245
touch 6 down 0 210 235
touch 7 up 0 210 235
INPUT
cat >"$dir/pause.txt" <<'INPUT'
key 20 down Escape
key 21 up Escape
INPUT
cat "$dir/pause.txt" >"$dir/graphics.txt"
cat >>"$dir/graphics.txt" <<'INPUT'
touch 23 down 0 320 182
touch 24 up 0 320 182
INPUT
cat "$dir/graphics.txt" >"$dir/controls.txt"
cat >>"$dir/controls.txt" <<'INPUT'
touch 26 down 0 228 323
touch 27 up 0 228 323
INPUT
cat "$dir/graphics.txt" >"$dir/sound.txt"
cat >>"$dir/sound.txt" <<'INPUT'
touch 26 down 0 359 323
touch 27 up 0 359 323
INPUT
run() {
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --width 640 --height 360 "$@"
}
run --frames 10 --screenshot "$dir/menu.png"
"$check" "$dir/menu.png"
run --frames 10 --input "$dir/levels.txt" --screenshot "$dir/levels.png"
"$check" "$dir/levels.png" --differs "$dir/menu.png"
run --scene UFPS_SkyCity --frames 30 --screenshot "$dir/play.png"
run --scene UFPS_SkyCity --frames 30 --input "$dir/pause.txt" --screenshot "$dir/pause.png"
"$check" "$dir/pause.png" --differs "$dir/play.png"
run --scene UFPS_SkyCity --frames 30 --input "$dir/graphics.txt" --screenshot "$dir/graphics.png"
"$check" "$dir/graphics.png" --differs "$dir/pause.png"
run --scene UFPS_SkyCity --frames 30 --input "$dir/controls.txt" --screenshot "$dir/controls.png"
"$check" "$dir/controls.png" --differs "$dir/graphics.png"
run --scene UFPS_SkyCity --frames 30 --input "$dir/sound.txt" --screenshot "$dir/sound.png"
"$check" "$dir/sound.png" --differs "$dir/controls.png"
# Pictures at listed frames of one run: before the pause and after it, and the last frame's.
rm -f "$dir/at-10.png" "$dir/at-25.png" "$dir/at.png"
run --scene UFPS_SkyCity --frames 30 --input "$dir/pause.txt" --screenshot-at 10,25 --screenshot "$dir/at.png"
"$check" "$dir/at-10.png"
"$check" "$dir/at-25.png" --differs "$dir/at-10.png"
"$check" "$dir/at.png"
