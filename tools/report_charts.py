"""The balance report's data and charts: reads the CSV files of `zombies-headless --report DIR` and
draws each chart as a PNG. Used by report.py for one run's page and for the page comparing two."""
import csv
import math
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402
from matplotlib.ticker import FormatStrFormatter, MaxNLocator  # noqa: E402
from mpl_toolkits.axes_grid1 import make_axes_locatable  # noqa: E402

DIFFICULTIES = ["Easy", "Medium", "Hard"]
COLOURS = {"Easy": "#2a9d8f", "Medium": "#b8860b", "Hard": "#d1495b"}
# Each difficulty its own marker and line, so equal lines still tell apart.
STYLES = {"Easy": ("o", "-"), "Medium": ("s", "--"), "Hard": ("^", ":")}
# Where two lines coincide they are nudged apart by this much (rounds, and share or seconds).
NUDGE = {"Easy": -1, "Medium": 0, "Hard": 1}
FILES = ["games.csv", "rounds.csv", "kills.csv", "deaths.csv", "prices.csv", "guns.csv", "outline.csv"]
SPEND_KINDS = ["weapon", "ammo", "box", "upgrade", "perk", "grenades", "door", "other"]
# A round that has not ended after this much game time is flagged as stuck.
STUCK_SECONDS = 300.0
# Outline pieces this far below the floor (the pen the main zombie waits in) or above it (a roof)
# are not part of the map the player walks.
BELOW_MAP = -5.0
ABOVE_HEAD = 8.0
# Square metres from which a block seen from above is ground to walk on rather than a wall or prop.
FLOOR_AREA = 40.0
# Deaths in orange to dark red: they stand out on the pale floor and beside the grey walls.
DEATH_COLOURS = LinearSegmentedColormap.from_list("deaths", ["#ff9f1c", "#e4572e", "#a4161a", "#4a0d0d"])


def fail(text):
    print("report.py: " + text, file=sys.stderr)
    sys.exit(2)


def read(directory, name):
    """A CSV file's rows; a file without its header, a row with another number of fields than the
    header, or a row of a difficulty the report does not play is an error naming its line."""
    path = os.path.join(directory, name)
    try:
        with open(path, newline="", encoding="utf-8") as f:
            reader = csv.DictReader(f)
            rows = list(reader)
            header = reader.fieldnames
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))
    except (UnicodeDecodeError, csv.Error) as e:
        fail("cannot read %s: not a CSV text file (%s)" % (path, e))
    if not header or "map" not in header:
        fail("%s has no header line naming its columns" % path)
    for i, row in enumerate(rows):
        if None in row or None in row.values():
            fail("%s, line %d: %d fields where the header has %d" %
                 (path, i + 2, len(header) + len(row.get(None, [])) - list(row.values()).count(None), len(header)))
        if "difficulty" in row and row["difficulty"] not in DIFFICULTIES:
            fail("%s, line %d: unknown difficulty %r (%s)" % (path, i + 2, row["difficulty"], ", ".join(DIFFICULTIES)))
        if "seed" in row and not (row["seed"].isascii() and row["seed"].isdigit()):
            fail("%s, line %d: the seed %r is not a whole number" % (path, i + 2, row["seed"]))
    return rows


def number(row, key, default=0.0):
    v = row.get(key, "")
    try:
        x = float(v) if v not in ("", None) else default
    except ValueError:
        x = None
    if x is None or not math.isfinite(x):
        fail("bad number %r in column %s" % (v, key))
    return x


def mean(values):
    return sum(values) / len(values) if values else 0.0


def median(values):
    v = sorted(values)
    if not v:
        return 0.0
    mid = len(v) // 2
    return v[mid] if len(v) % 2 else (v[mid - 1] + v[mid]) / 2.0


class Run:
    """One report's CSV files."""

    def __init__(self, directory):
        self.directory = directory
        self.data = {name: read(directory, name) for name in FILES}
        self.games = self.data["games.csv"]
        self.rounds = self.data["rounds.csv"]
        if not self.games:
            fail("no games in %s" % os.path.join(directory, "games.csv"))
        self.maps = sorted({g["map"] for g in self.games})

    def games_of(self, m, d):
        return [g for g in self.games if g["map"] == m and g["difficulty"] == d]


def kaplan_meier(games):
    """Survival by round with games that ran out of time censored: [(round, share)] from round 0,
    and the censored games as (round, share at that round)."""
    if not games:
        return [], []
    top = max(int(number(g, "round_reached")) for g in games)
    share, curve, censored = 1.0, [(0, 1.0)], []
    for r in range(1, top + 1):
        at_risk = [g for g in games if int(number(g, "round_reached")) >= r]
        lost = sum(1 for g in at_risk if int(number(g, "round_reached")) == r and g["lost"] == "1")
        if at_risk:
            share *= 1.0 - lost / len(at_risk)
        curve.append((r, share))
        censored += [(r, share) for g in at_risk if int(number(g, "round_reached")) == r and g["lost"] != "1"]
    return curve, censored


def nudged(lines, dx, dy, near=0.02):
    """Moves each difficulty's line a little when it meets another one: a point at the same round
    within near (a share of the chart's height) of the other's."""
    ys = [y for pts in lines.values() for _, y in pts]
    tol = near * (max(ys) - min(ys)) if ys and max(ys) > min(ys) else 1e-9
    def meets(a, b):
        other = dict(lines[b])
        return any(x in other and abs(y - other[x]) <= tol for x, y in lines[a])
    out = {}
    for d, pts in lines.items():
        k = NUDGE[d] if any(meets(d, o) for o in lines if o != d) else 0
        out[d] = [(x + k * dx, y + k * dy) for x, y in pts]
    return out


def style(d):
    marker, line = STYLES[d]
    return dict(color=COLOURS[d], marker=marker, linestyle=line, linewidth=2, markersize=5)


def panels(maps, height=4.2):
    fig, axes = plt.subplots(1, len(maps), figsize=(6.4 * len(maps), height), squeeze=False)
    return fig, axes[0]


def finish(fig, out):
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def survival(run, out):
    fig, axes = panels(run.maps)
    for ax, m in zip(axes, run.maps):
        curves, marks, labels = {}, {}, {}
        for d in DIFFICULTIES:
            gs = run.games_of(m, d)
            if not gs:
                continue
            curves[d], marks[d] = kaplan_meier(gs)
            labels[d] = "%s (%d games, %d ran out of time)" % (d, len(gs), sum(1 for g in gs if g["lost"] != "1"))
        moved = nudged(curves, 0.06, 0.012)
        for d, pts in moved.items():
            shift = pts[0][0] - curves[d][0][0], pts[0][1] - curves[d][0][1]
            ax.step([x for x, _ in pts], [y for _, y in pts], where="post", label=labels[d], **style(d))
            if marks[d]:
                ax.plot([x + shift[0] for x, _ in marks[d]], [y + shift[1] for _, y in marks[d]], "|",
                        color=COLOURS[d], markersize=16, markeredgewidth=2)
        ax.set_title("Survival (Kaplan-Meier): %s" % m)
        ax.set_xlabel("round (| marks a game stopped at the time limit)")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("share of games surviving the round")
        ax.set_ylim(-0.03, 1.06)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    finish(fig, out)


def clear_times(run, out):
    fig, axes = panels(run.maps)
    for ax, m in zip(axes, run.maps):
        lines = {}
        for d in DIFFICULTIES:
            by = defaultdict(list)
            for r in run.rounds:
                if r["map"] == m and r["difficulty"] == d and r["clear_seconds"] != "":
                    by[int(number(r, "round"))].append(number(r, "clear_seconds"))
            if by:
                lines[d] = [(x, mean(by[x])) for x in sorted(by)]
        for d, pts in nudged(lines, 0.08, 0.0).items():
            ax.plot([x for x, _ in pts], [y for _, y in pts], label=d, **style(d))
        ax.set_title("Round-clear time: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("mean seconds to clear")
        ax.grid(alpha=0.3)
        if lines:
            ax.legend(fontsize=8)
    finish(fig, out)


def spread(values, gap):
    """Label heights (axes fraction) near values (axes fraction), at least gap apart, within 0..1."""
    order = sorted(range(len(values)), key=lambda i: values[i])
    placed = list(values)
    for a, b in zip(order, order[1:]):
        placed[b] = max(placed[b], placed[a] + gap)
    # Pushed past the top: push down from there, keeping the gaps.
    if order and placed[order[-1]] > 1.0:
        placed[order[-1]] = 1.0
        for a, b in zip(order[::-1], order[::-1][1:]):
            placed[b] = min(placed[b], placed[a] - gap)
    if order and placed[order[0]] < 0.0:
        step = 1.0 / max(1, len(order) - 1)
        for rank, i in enumerate(order):
            placed[i] = rank * step
    return placed


def side_labels(ax, items, fontsize=7):
    """Labels for horizontal lines in the right margin, apart from one another, each with a leader
    to its line. items: (value, text, colour)."""
    lo, hi = ax.get_ylim()
    if not items or hi <= lo:
        return
    frac = [(v - lo) / (hi - lo) for v, _, _ in items]
    # One label's height in axes fraction, from the font size and the axes' height in points.
    height = ax.get_window_extent().height * 72.0 / ax.figure.dpi
    gap = 1.35 * fontsize / max(height, 1.0)
    placed = spread(frac, gap)
    for (v, text, colour), f, p in zip(items, frac, placed):
        ax.annotate(text, xy=(1.0, f), xycoords="axes fraction", xytext=(1.04, p), textcoords="axes fraction",
                    fontsize=fontsize, color=colour, va="center", ha="left", annotation_clip=False,
                    arrowprops=dict(arrowstyle="-", color=colour, linewidth=0.6, shrinkA=0, shrinkB=0))


def finish_labelled(fig, ax, ylabel, labels):
    """A round-axis panel with its lines named at the right edge."""
    ax.set_xlabel("round")
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, loc="upper left")
    fig.tight_layout(rect=(0, 0, 0.97, 1))
    side_labels(ax, labels)


def save_labelled(fig, run, out):
    # Room on the right for the side labels.
    fig.subplots_adjust(right=0.86 if len(run.maps) == 1 else 0.9, wspace=0.45)
    fig.savefig(out, dpi=80)
    plt.close(fig)


def points_prices(run, out):
    """Points the player had by the end of each round (the start's and every round's earnings)
    beside the map's prices."""
    fig, axes = panels(run.maps, 4.8)
    for ax, m in zip(axes, run.maps):
        start = {(g["difficulty"], g["seed"]): number(g, "points_start") for g in run.games if g["map"] == m}
        lines = {}
        for d in DIFFICULTIES:
            per = defaultdict(lambda: defaultdict(float))
            for r in run.rounds:
                if r["map"] == m and r["difficulty"] == d:
                    per[r["seed"]][int(number(r, "round"))] += number(r, "points_earned")
            if not per:
                continue
            top = max(max(g) for g in per.values())
            pts = []
            for x in range(1, top + 1):
                vals = [start.get((d, s), 0.0) + sum(v for k, v in g.items() if k <= x)
                        for s, g in per.items() if max(g) >= x]
                pts.append((x, mean(vals)))
            lines[d] = pts
        for d, pts in nudged(lines, 0.08, 0.0).items():
            ax.plot([x for x, _ in pts], [y for _, y in pts], label="points had, %s" % d, **style(d))
        kinds_at = defaultdict(set)
        for p in run.data["prices.csv"]:
            if p["map"] == m:
                kinds_at[int(number(p, "cost"))].add(p["kind"])
        costs = sorted(kinds_at)
        for cost in costs:
            ax.axhline(cost, color="grey", alpha=0.45, linewidth=1)
        if not costs:
            ax.text(0.5, 0.9, "no stations on this map", transform=ax.transAxes, ha="center", color="#a00")
        ax.set_title("Points had against prices: %s" % m)
        finish_labelled(fig, ax, "mean points by the round's end (start + earned)",
                        [(c, "%d %s" % (c, "/".join(sorted(kinds_at[c]))), "#444") for c in costs])
    save_labelled(fig, run, out)


def health_dps(run, out):
    """Zombie health by round against each gun's damage per second (seconds to kill one zombie)."""
    fig, axes = panels(run.maps, 4.8)
    palette = plt.get_cmap("tab10")
    for ax, m in zip(axes, run.maps):
        health = defaultdict(list)
        for r in run.rounds:
            if r["map"] == m:
                health[int(number(r, "round"))].append(number(r, "health_low"))
        xs = sorted(health)
        ax.plot(xs, [max(health[x]) for x in xs], "k-", linewidth=2.5, label="walker's health")
        guns = sorted((number(g, "dps"), g["gun"]) for g in run.data["guns.csv"]
                      if g["map"] == m and "Mk II" not in g["gun"])
        items = []
        for i, (dps, name) in enumerate(guns):
            colour = palette(i % 10)
            # Health one second of this gun's fire takes off.
            ax.axhline(dps, linestyle="--", linewidth=1, color=colour, alpha=0.8)
            items.append((dps, "%s %.0f" % (name, dps), colour))
        ax.set_title("Zombie health vs one second of fire: %s" % m)
        finish_labelled(fig, ax, "health / damage per second", items)
    save_labelled(fig, run, out)


def map_pieces(run, m):
    """The outline's rectangles of the map the player walks (no zombie pen below, no roof above)."""
    pieces = []
    for o in run.data["outline.csv"]:
        if o["map"] != m:
            continue
        y0, y1 = number(o, "y0"), number(o, "y1")
        if y1 < BELOW_MAP or y0 > ABOVE_HEAD:
            continue
        x0, z0, x1, z1 = number(o, "x0"), number(o, "z0"), number(o, "x1"), number(o, "z1")
        # A wide block is ground to walk on (a deck, a mezzanine) however thick; a tall narrow one a wall or prop.
        wide = (x1 - x0) * (z1 - z0) >= FLOOR_AREA
        pieces.append((x0, z0, x1, z1, "wall" if y1 - y0 > 1.0 and not wide else "raised" if y1 > 1.0 else "floor"))
    return pieces


def death_map(run, m, out):
    pieces = map_pieces(run, m)
    dx = [number(d, "x") for d in run.data["deaths.csv"] if d["map"] == m]
    dz = [number(d, "z") for d in run.data["deaths.csv"] if d["map"] == m]
    if pieces:
        x0, x1 = min(p[0] for p in pieces), max(p[2] for p in pieces)
        z0, z1 = min(p[1] for p in pieces), max(p[3] for p in pieces)
    elif dx:
        x0, x1, z0, z1 = min(dx) - 1, max(dx) + 1, min(dz) - 1, max(dz) + 1
    else:
        x0, x1, z0, z1 = -1, 1, -1, 1
    width, depth = max(x1 - x0, 1.0), max(z1 - z0, 1.0)
    # The figure takes the map's own proportions (the colour bar beside it).
    fig_w = 8.0
    fig, ax = plt.subplots(figsize=(fig_w, max(3.0, fig_w * 0.82 * depth / width + 1.0)))
    # Ground first, then raised floors, then walls over both.
    shade = {"floor": "#f0f0f0", "raised": "#d9d9d9", "wall": "#7a7a7a"}
    for kind in ("floor", "raised", "wall"):
        for px0, pz0, px1, pz1, k in pieces:
            if k == kind:
                ax.add_patch(Rectangle((px0, pz0), px1 - px0, pz1 - pz0, facecolor=shade[k], edgecolor="none"))
    if dx:
        cells = max(6, int(round(width / 4.0)))  # hexagons about 4 m across
        h = ax.hexbin(dx, dz, gridsize=cells, cmap=DEATH_COLOURS, mincnt=1, edgecolors="black", linewidths=0.4, alpha=0.88,
                      extent=(x0, x1, z0, z1))
        top = int(max(h.get_array())) if len(h.get_array()) else 1
        h.set_clim(0.5, top + 0.5)
        # The bar as tall as the map, whatever its proportions.
        cax = make_axes_locatable(ax).append_axes("right", size="3%", pad=0.12)
        bar = fig.colorbar(h, cax=cax, label="deaths", ticks=MaxNLocator(integer=True, min_n_ticks=1))
        bar.ax.yaxis.set_major_formatter(FormatStrFormatter("%d"))
    ax.set_xlim(x0, x1)
    ax.set_ylim(z0, z1)
    ax.set_aspect("equal")
    ax.set_title("Where the player died: %s (%d deaths)" % (m, len(dx)))
    ax.set_xlabel("x (m)")
    ax.set_ylabel("z (m)")
    finish(fig, out)


def spend_rows(run):
    """Mean points per game: start, earned, bonus, spent by kind, left, and what is unaccounted."""
    rows = []
    for m in run.maps:
        for d in DIFFICULTIES:
            gs = run.games_of(m, d)
            if not gs:
                continue
            spent = {k: mean([number(g, "spent_" + k) for g in gs]) for k in SPEND_KINDS}
            start, earned = mean([number(g, "points_start") for g in gs]), mean([number(g, "points_earned") for g in gs])
            bonus, left = mean([number(g, "points_bonus") for g in gs]), mean([number(g, "points_left") for g in gs])
            rest = start + earned + bonus - sum(spent.values()) - left
            rows.append([m, d, "%.0f" % start, "%.0f" % earned, "%.0f" % bonus] +
                        ["%.0f" % spent[k] for k in SPEND_KINDS] + ["%.0f" % left, "%.0f" % rest])
    return rows


def stuck_games(run):
    return [g for g in run.games if number(g, "longest_round_seconds") >= STUCK_SECONDS]
