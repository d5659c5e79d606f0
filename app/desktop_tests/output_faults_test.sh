#!/usr/bin/env bash
# The desktop's faults from outside, under Xvfb: an output file that fails as it is written is an
# error (status 2, as in the runner), a GL driver that does not work is told in words (status 1),
# and a window far larger than the screen does not take unbounded memory.
# Usage: output_faults_test.sh ZOMBIES WORKDIR   (exit 77: no xvfb-run)
set -uo pipefail
game=$1 work=$2
if ! command -v xvfb-run >/dev/null 2>&1 || [ ! -x /usr/bin/time ]; then
  echo "xvfb-run or /usr/bin/time is not installed; skipping" >&2
  exit 77
fi
mkdir -p "$work"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
# Runs a command under Xvfb and prints its own status, kept apart from xvfb-run's (whose clean-up
# of its temporary folder can fail on its own).
in_x() {
  rm -f "$work/code"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" sh -c '"$@"; echo $? >"$0"' "$work/code" "$@" || true
  cat "$work/code" 2>/dev/null || echo "no status"
}
run() { in_x "$game" --scene RenderShowcase "$@"; }

code=$(run --frames 2 --screenshot /dev/full 2>"$work/full.err")
[ "$code" = 2 ] || fail "--screenshot /dev/full gave status $code"
grep -q "^error: writing '/dev/full' failed" "$work/full.err" || fail "--screenshot /dev/full said: $(cat "$work/full.err")"

code=$(run --frames 2 --screenshot "$work/shot.png" --record /dev/full 2>"$work/record.err")
[ "$code" = 2 ] || fail "--record /dev/full gave status $code"
grep -q "^error: writing record file '/dev/full' failed" "$work/record.err" || fail "--record /dev/full said: $(cat "$work/record.err")"

# A file that fills the space it may take (here the file-size limit) half way: status 2, and no
# half picture or recording is left behind.
limited() { in_x sh -c 'ulimit -f 2; trap "" XFSZ; exec "$0" "$@"' "$game" --scene RenderShowcase "$@"; }
rm -f "$work/half.png" "$work/half.rec"
code=$(limited --frames 2 --screenshot "$work/half.png" 2>"$work/half.err")
[ "$code" = 2 ] && grep -q "^error: writing '$work/half.png' failed" "$work/half.err" ||
  fail "a screenshot past the file-size limit gave status $code, said: $(cat "$work/half.err")"
[ -e "$work/half.png" ] && fail "half a screenshot was left behind"
code=$(limited --width 64 --height 64 --frames 100 --screenshot /dev/null --record "$work/half.rec" 2>"$work/half.err")
[ "$code" = 2 ] && grep -q "^error: writing record file '$work/half.rec' failed" "$work/half.err" ||
  fail "a recording past the file-size limit gave status $code, said: $(cat "$work/half.err")"
[ -e "$work/half.rec" ] && fail "half a recording was left behind"

# A place for a player in a scene without one is an error, not a silent no-op.
code=$(in_x "$game" --scene Menu --frames 2 --place 1,2,3,4 --record "$work/place.rec" 2>"$work/place.err")
[ "$code" = 2 ] && grep -q "^error: --place: scene 'Menu' has no player to place" "$work/place.err" ||
  fail "--place on the menu gave status $code, said: $(cat "$work/place.err")"
[ -e "$work/place.rec" ] && fail "the refused run left an empty recording"

# Indirect GLX is refused by Xvfb's GLX as a driver that cannot make a context would be.
code=$(LIBGL_ALWAYS_INDIRECT=1 run --frames 2 --screenshot "$work/indirect.png" 2>"$work/gl.err")
[ "$code" = 1 ] || fail "a GL context the X server refuses gave status $code"
grep -q "^error: cannot open an OpenGL 3.3 window" "$work/gl.err" || fail "no clear GL error: $(cat "$work/gl.err")"
grep -q "LIBGL_ALWAYS_SOFTWARE=1" "$work/gl.err" || fail "the GL error does not say how to run with software GL"
! grep -q "X Error of failed request" "$work/gl.err" || fail "Xlib's own handler still ends the program"

# A window of 16384 x 16384 on a 1280 x 720 screen draws at most twice the screen.
code=$(in_x /usr/bin/time -f "%M" -o "$work/rss.txt" "$game" --scene RenderShowcase --width 16384 --height 16384 \
  --frames 20 2>"$work/big.err")
[ "$code" = 0 ] || fail "a huge window gave status $code: $(tail -3 "$work/big.err")"
kb=$(tail -1 "$work/rss.txt")
[ "${kb:-999999999}" -lt 1200000 ] || fail "a huge window took ${kb} kB"
echo "huge window: peak ${kb} kB"
exit $status
