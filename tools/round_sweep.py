#!/usr/bin/python3
"""Plays seeded bot games on every map and difficulty and counts the games whose round stops
progressing: a span of game time in which neither the round nor the kill count changed.

    tools/round_sweep.py [--runner build/app/zombies-headless] [--seeds 40] [--first-seed 1]
                         [--seconds 1800] [--stall 300] [--jobs 6] [--maps M,M] [--difficulties D,D]
                         [--no-quest]

Each game is `zombies-headless --scene MAP --difficulty D --seed S --seconds T --bot --quest`; its
progress lines (one per simulated minute) give the round and the kills, so spans are measured in
whole minutes. Prints one line per stalled game and a summary per map and difficulty; exits 1 when a
game stalled, 2 on bad arguments or a game that failed to run.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

PROGRESS = re.compile(r"^\[(\d+) s\] round (-?\d+), zombies alive (-?\d+), kills (\d+),")


def fail(text):
    print("round_sweep: " + text, file=sys.stderr)
    sys.exit(2)


def positive_int(text):
    try:
        v = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError("not a whole number: %r" % text)
    if v < 1:
        raise argparse.ArgumentTypeError("must be at least 1: %r" % text)
    return v


def names(text):
    items = [t for t in text.split(",") if t]
    if not items:
        raise argparse.ArgumentTypeError("empty list")
    return items


def longest_stall(lines):
    """Longest span (seconds) between progress lines with the same round and kills, and where it began."""
    points = []
    for line in lines:
        m = PROGRESS.match(line)
        if m:
            points.append((int(m.group(1)), int(m.group(2)), int(m.group(4))))
    best, since = 0, None
    start = None
    for t, rnd, kills in points:
        if start is None or (rnd, kills) != start[1:]:
            start = (t, rnd, kills)
            continue
        if t - start[0] > best:
            best, since = t - start[0], start
    return best, since, len(points)


def play(runner, scene, difficulty, seed, seconds, quest):
    args = [runner, "--scene", scene, "--difficulty", difficulty, "--seed", str(seed), "--seconds", str(seconds),
            "--bot", "--log", "none"]
    if quest:
        args.append("--quest")
    p = subprocess.run(args, capture_output=True, text=True)
    if p.returncode != 0:
        return scene, difficulty, seed, None, "status %d: %s" % (p.returncode, p.stderr.strip()[-300:])
    stall, since, minutes = longest_stall(p.stderr.splitlines())
    return scene, difficulty, seed, (stall, since, minutes, p.stdout.strip()), None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--runner", default="build/app/zombies-headless")
    ap.add_argument("--seeds", type=positive_int, default=40)
    ap.add_argument("--first-seed", type=positive_int, default=1)
    ap.add_argument("--seconds", type=positive_int, default=1800)
    ap.add_argument("--stall", type=positive_int, default=300, help="seconds without a new round or kill that count as stalled")
    ap.add_argument("--jobs", type=positive_int, default=6)
    ap.add_argument("--maps", type=names, default=["UFPS_SkyCity", "Map_v2"])
    ap.add_argument("--difficulties", type=names, default=["Easy", "Medium", "Hard"])
    ap.add_argument("--no-quest", action="store_true")
    o = ap.parse_args()
    if not os.access(o.runner, os.X_OK):
        fail("no runner at %s (build it, or give --runner)" % o.runner)
    for d in o.difficulties:
        if d not in ("Easy", "Medium", "Hard"):
            fail("unknown difficulty %r (Easy, Medium or Hard)" % d)
    for m in o.maps:
        if m not in ("UFPS_SkyCity", "Map_v2"):
            fail("unknown map %r (UFPS_SkyCity or Map_v2)" % m)

    games = [(m, d, s) for m in o.maps for d in o.difficulties for s in range(o.first_seed, o.first_seed + o.seeds)]
    stalled = {}
    played = {}
    longest = (0, None)
    broken = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=o.jobs) as pool:
        futures = [pool.submit(play, o.runner, m, d, s, o.seconds, not o.no_quest) for m, d, s in games]
        for f in concurrent.futures.as_completed(futures):
            m, d, s, result, error = f.result()
            if error:
                broken.append("%s %s seed %d: %s" % (m, d, s, error))
                continue
            played[(m, d)] = played.get((m, d), 0) + 1
            stall, since, minutes, _ = result
            if stall > longest[0]:
                longest = (stall, (m, d, s))
            if stall >= o.stall:
                stalled.setdefault((m, d), []).append((s, stall, since, minutes))

    for (m, d), rows in sorted(stalled.items()):
        for s, stall, since, minutes in sorted(rows):
            print("stalled: %s %s seed %d: round %d, %d kills, unchanged for %d s from %d s (game ran %d min)"
                  % (m, d, s, since[1], since[2], stall, since[0], minutes))
    total = 0
    for m in o.maps:
        for d in o.difficulties:
            n = len(stalled.get((m, d), []))
            total += n
            print("%-13s %-7s %3d of %3d games stalled" % (m, d, n, played.get((m, d), 0)))
    print("total: %d of %d games stalled (%d s or more without a new round or a kill)" % (total, len(games) - len(broken), o.stall))
    if longest[1]:
        print("longest span without a new round or a kill: %d s (%s %s seed %d)" % ((longest[0],) + longest[1]))
    for b in broken:
        print("failed: " + b, file=sys.stderr)
    if broken:
        sys.exit(2)
    sys.exit(1 if total else 0)


if __name__ == "__main__":
    main()
