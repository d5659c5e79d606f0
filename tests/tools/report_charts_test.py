#!/usr/bin/python3
"""The report's survival estimate and label placing, on small hand-made cases.
Usage: report_charts_test.py PATH/TO/tools. Exits 77 (skipped) without python3-matplotlib."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

try:
    import matplotlib  # noqa: F401
except ImportError:
    print("SKIP: python3-matplotlib is not installed")
    sys.exit(77)
sys.path.insert(0, sys.argv.pop(1))
import report_charts as rc  # noqa: E402


def game(round_reached, lost):
    return {"round_reached": str(round_reached), "lost": "1" if lost else "0"}


class KaplanMeier(unittest.TestCase):
    def test_cases(self):
        cases = [
            # Every game lost: the plain share still alive.
            ([game(2, True), game(3, True)], [(0, 1.0), (1, 1.0), (2, 0.5), (3, 0.0)], []),
            # A game stopped at the limit in round 2 leaves the count there, and is not a death.
            ([game(2, False), game(3, True), game(3, True)], [(0, 1.0), (1, 1.0), (2, 1.0), (3, 0.0)], [(2, 1.0)]),
            # Censored before a loss: the loss counts among the games still at risk.
            ([game(1, False), game(2, True), game(4, False)],
             [(0, 1.0), (1, 1.0), (2, 0.5), (3, 0.5), (4, 0.5)], [(1, 1.0), (4, 0.5)]),
            # Nobody lost: the curve stays at one.
            ([game(5, False), game(5, False)], [(r, 1.0) for r in range(6)], [(5, 1.0), (5, 1.0)]),
        ]
        for games, curve, censored in cases:
            with self.subTest(games=games):
                got_curve, got_censored = rc.kaplan_meier(games)
                self.assertEqual([(r, round(s, 9)) for r, s in got_curve], curve)
                self.assertEqual([(r, round(s, 9)) for r, s in got_censored], censored)


class Spread(unittest.TestCase):
    def test_labels_stay_apart_and_inside(self):
        cases = [[0.5, 0.5, 0.5], [0.38, 0.39, 0.40, 0.41, 0.42, 0.43], [0.99, 1.0, 0.98], [0.0, 0.01, 0.5], [0.3]]
        gap = 0.05
        for values in cases:
            with self.subTest(values=values):
                placed = rc.spread(values, gap)
                ordered = sorted(placed)
                self.assertTrue(all(b - a >= gap - 1e-9 for a, b in zip(ordered, ordered[1:])), placed)
                self.assertTrue(all(-1e-9 <= p <= 1 + 1e-9 for p in placed), placed)
                # Labels keep their lines' order.
                self.assertEqual(sorted(range(len(values)), key=lambda i: (values[i], i)),
                                 sorted(range(len(values)), key=lambda i: (placed[i], i)))

    def test_far_apart_labels_stay_at_their_lines(self):
        self.assertEqual(rc.spread([0.1, 0.5, 0.9], 0.05), [0.1, 0.5, 0.9])


class Nudged(unittest.TestCase):
    def test_lines_that_meet_move_apart_and_others_stay(self):
        same = [(1, 1.0), (2, 0.5)]
        lines = {"Easy": same, "Medium": list(same), "Hard": [(1, 0.2), (2, 0.1)]}
        moved = rc.nudged(lines, 0.1, 0.01)
        self.assertNotEqual(moved["Easy"], moved["Medium"])
        self.assertEqual(moved["Hard"], lines["Hard"])
        for d in ("Easy", "Medium"):
            for (x0, y0), (x1, y1) in zip(lines[d], moved[d]):
                self.assertLessEqual(abs(x1 - x0), 0.1 + 1e-9)
                self.assertLessEqual(abs(y1 - y0), 0.01 + 1e-9)


class BadFiles(unittest.TestCase):
    """A report directory's files are checked as they are read: status 2 and the file, line and
    what is wrong, never a traceback or a page drawn from wrong figures."""

    GOOD = {"games.csv": "map,difficulty,seed,round_reached,lost\nMap_v2,Easy,1,3,1\n"}

    def write(self, directory, files):
        for name in rc.FILES:
            data = files.get(name, self.GOOD.get(name, "map\n"))
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())

    def refused(self, call):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), self.assertRaises(SystemExit) as stop:
            call()
        return stop.exception.code, err.getvalue()

    def test_bad_inputs(self):
        games = "map,difficulty,seed,round_reached,lost\n"
        cases = [
            ({"games.csv": ""}, "games.csv has no header line naming its columns"),
            ({"kills.csv": b"\xff\xfe\x00garbage"}, "kills.csv: not a CSV text file"),
            ({"games.csv": games + "Map_v2,Easy\n"}, "games.csv, line 2: 2 fields where the header has 5"),
            ({"games.csv": games + "Map_v2,Easy,1,3,1,9\n"}, "games.csv, line 2: 6 fields where the header has 5"),
            ({"games.csv": games + "Map_v2,Extreme,1,3,1\n"}, "line 2: unknown difficulty 'Extreme'"),
            ({"games.csv": games + "Map_v2,Easy,nan,3,1\n"}, "line 2: the seed 'nan' is not a whole number"),
            ({"games.csv": games}, "no games in"),
        ]
        for files, says in cases:
            with self.subTest(says=says), tempfile.TemporaryDirectory() as d:
                self.write(d, files)
                code, err = self.refused(lambda: rc.Run(d))
                self.assertEqual(code, 2)
                self.assertIn(says, err)
        for v in ["nan", "inf", "-inf", "1e999", "x"]:
            with self.subTest(number=v):
                code, err = self.refused(lambda: rc.number({"round_reached": v}, "round_reached"))
                self.assertEqual((code, "bad number %r in column round_reached" % v in err), (2, True))

    def test_a_page_that_cannot_be_written(self):
        import report
        with tempfile.TemporaryDirectory() as d:
            self.write(d, {})
            taken = os.path.join(d, "games.csv")
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(report.main(["report.py", "--compare", d, d, taken]), 2)
            self.assertIn("cannot write %s" % taken, err.getvalue())


if __name__ == "__main__":
    unittest.main()
