#!/usr/bin/python3
"""Turns the CSV files of `zombies-headless --report DIR` into DIR/index.html with PNG charts."""
import csv
import html
import os
import sys
from collections import defaultdict

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Rectangle
    from matplotlib.ticker import MaxNLocator
except ImportError:
    print("report.py: needs python3-matplotlib (tools/setup.sh installs it)", file=sys.stderr)
    sys.exit(3)

DIFFICULTIES = ["Easy", "Medium", "Hard"]
COLOURS = {"Easy": "#2a9d8f", "Medium": "#e9c46a", "Hard": "#e76f51"}
FILES = ["games.csv", "rounds.csv", "kills.csv", "deaths.csv", "prices.csv", "guns.csv", "outline.csv"]


def fail(text):
    print("report.py: " + text, file=sys.stderr)
    sys.exit(2)


def read(directory, name):
    path = os.path.join(directory, name)
    try:
        with open(path, newline="") as f:
            return list(csv.DictReader(f))
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))


def number(row, key, default=0.0):
    v = row.get(key, "")
    try:
        return float(v) if v != "" else default
    except ValueError:
        fail("bad number %r in column %s" % (v, key))


def mean(values):
    return sum(values) / len(values) if values else 0.0


def survival(games, maps, out):
    """Share of games still going at the start of each round, per difficulty."""
    fig, axes = plt.subplots(1, len(maps), figsize=(6 * len(maps), 4), squeeze=False)
    for ax, m in zip(axes[0], maps):
        for d in DIFFICULTIES:
            reached = [int(number(g, "round_reached")) for g in games if g["map"] == m and g["difficulty"] == d]
            if not reached:
                continue
            top = max(reached) + 1
            xs = list(range(1, top + 1))
            # A game that was not lost survived its last round too (it ran out of time).
            alive = [sum(1 for g in games if g["map"] == m and g["difficulty"] == d and
                         (int(number(g, "round_reached")) > r or
                          (int(number(g, "round_reached")) == r and g["lost"] == "0"))) / len(reached) for r in xs]
            ax.step(xs, alive, where="post", color=COLOURS[d], label="%s (%d games)" % (d, len(reached)), linewidth=2)
        ax.set_title("Survival: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("share of games not lost in the round")
        ax.set_ylim(-0.02, 1.05)
        ax.grid(alpha=0.3)
        ax.legend()
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def clear_times(rounds, maps, out):
    fig, axes = plt.subplots(1, len(maps), figsize=(6 * len(maps), 4), squeeze=False)
    for ax, m in zip(axes[0], maps):
        for d in DIFFICULTIES:
            by = defaultdict(list)
            for r in rounds:
                if r["map"] == m and r["difficulty"] == d and r["clear_seconds"] != "":
                    by[int(number(r, "round"))].append(number(r, "clear_seconds"))
            if by:
                xs = sorted(by)
                ax.plot(xs, [mean(by[x]) for x in xs], "o-", color=COLOURS[d], label=d)
        ax.set_title("Round-clear time: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("mean seconds to clear")
        ax.grid(alpha=0.3)
        ax.legend()
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def points_prices(rounds, prices, maps, out):
    """Cumulative points earned by round, with the map's prices as horizontal lines."""
    fig, axes = plt.subplots(1, len(maps), figsize=(6 * len(maps), 4.5), squeeze=False)
    for ax, m in zip(axes[0], maps):
        for d in DIFFICULTIES:
            per = defaultdict(lambda: defaultdict(float))
            for r in rounds:
                if r["map"] == m and r["difficulty"] == d:
                    per[r["seed"]][int(number(r, "round"))] += number(r, "points_earned")
            if not per:
                continue
            top = max(max(g) for g in per.values())
            xs = list(range(1, top + 1))
            totals = []
            for x in xs:
                vals = []
                for g in per.values():
                    if max(g) >= x:
                        vals.append(sum(v for k, v in g.items() if k <= x))
                totals.append(mean(vals))
            ax.plot(xs, totals, "o-", color=COLOURS[d], label="earned, %s" % d)
        kinds_at = defaultdict(set)
        for p in prices:
            if p["map"] == m:
                kinds_at[int(number(p, "cost"))].add(p["kind"])
        costs = sorted(kinds_at)
        for i, cost in enumerate(costs):
            ax.axhline(cost, color="grey", alpha=0.4, linewidth=1)
            # Close prices alternate sides so their labels do not sit on one another.
            ax.text(0.01 if i % 2 == 0 else 0.99, cost, "%d %s" % (cost, "/".join(sorted(kinds_at[cost]))), fontsize=7,
                    va="bottom", ha="left" if i % 2 == 0 else "right", color="#555",
                    transform=ax.get_yaxis_transform())
        if not costs:
            ax.text(0.5, 0.9, "no stations on this map", transform=ax.transAxes, ha="center", color="#a00")
        ax.set_title("Points earned against prices: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("points earned so far (mean)")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def health_dps(rounds, guns, maps, out):
    """Zombie health by round against each gun's damage per second (seconds to kill one zombie)."""
    fig, axes = plt.subplots(1, len(maps), figsize=(6 * len(maps), 4.5), squeeze=False)
    for ax, m in zip(axes[0], maps):
        health = defaultdict(list)
        for r in rounds:
            if r["map"] == m:
                health[int(number(r, "round"))].append(number(r, "health_low"))
        xs = sorted(health)
        ax.plot(xs, [max(health[x]) for x in xs], "k-", linewidth=2.5, label="zombie health")
        for g in guns:
            if g["map"] == m and "Mk II" not in g["gun"]:
                # Health one second of this gun's fire takes off.
                ax.axhline(number(g, "dps"), linestyle="--", linewidth=1, alpha=0.7)
                ax.text(xs[-1] if xs else 1, number(g, "dps"), " " + g["gun"], fontsize=7, va="bottom")
        ax.set_title("Zombie health vs one second of fire: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel("health / damage per second")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def death_map(deaths, outline, m, out):
    fig, ax = plt.subplots(figsize=(6, 6))
    xs, zs = [], []
    for o in outline:
        if o["map"] != m:
            continue
        x0, z0, x1, z1 = (number(o, k) for k in ("x0", "z0", "x1", "z1"))
        # Floors are drawn pale, walls and props dark.
        tall = number(o, "y1") - number(o, "y0") > 1.0
        ax.add_patch(Rectangle((x0, z0), x1 - x0, z1 - z0, facecolor="#555" if tall else "#ddd",
                               edgecolor="none", alpha=0.6 if tall else 0.5))
        xs += [x0, x1]
        zs += [z0, z1]
    dx = [number(d, "x") for d in deaths if d["map"] == m]
    dz = [number(d, "z") for d in deaths if d["map"] == m]
    if dx:
        h = ax.hexbin(dx, dz, gridsize=25, cmap="inferno_r", mincnt=1, alpha=0.85,
                      extent=(min(xs + dx), max(xs + dx), min(zs + dz), max(zs + dz)) if xs else None)
        fig.colorbar(h, ax=ax, label="deaths")
    if xs:
        ax.set_xlim(min(xs + dx), max(xs + dx))
        ax.set_ylim(min(zs + dz), max(zs + dz))
    ax.set_aspect("equal")
    ax.set_title("Where the player died: %s (%d deaths)" % (m, len(dx)))
    ax.set_xlabel("x")
    ax.set_ylabel("z")
    fig.tight_layout()
    fig.savefig(out, dpi=80)
    plt.close(fig)


def table(rows, header):
    t = "<table><tr>" + "".join("<th>%s</th>" % html.escape(h) for h in header) + "</tr>"
    for r in rows:
        t += "<tr>" + "".join("<td>%s</td>" % html.escape(str(c)) for c in r) + "</tr>"
    return t + "</table>"


def main(argv):
    if len(argv) != 2:
        print("usage: report.py DIR", file=sys.stderr)
        return 2
    directory = argv[1]
    data = {name: read(directory, name) for name in FILES}
    games, rounds = data["games.csv"], data["rounds.csv"]
    if not games:
        fail("no games in %s" % os.path.join(directory, "games.csv"))
    maps = sorted({g["map"] for g in games})
    charts = []

    def chart(name, title, draw):
        draw(os.path.join(directory, name))
        charts.append((name, title))

    chart("survival.png", "Survival by round", lambda p: survival(games, maps, p))
    chart("clear_time.png", "Round-clear time", lambda p: clear_times(rounds, maps, p))
    chart("points_prices.png", "Points earned against the prices on the map",
          lambda p: points_prices(rounds, data["prices.csv"], maps, p))
    chart("health_dps.png", "Zombie health by round beside each gun's damage per second",
          lambda p: health_dps(rounds, data["guns.csv"], maps, p))
    for m in maps:
        chart("deaths_%s.png" % m, "Deaths on %s" % m,
              lambda p, m=m: death_map(data["deaths.csv"], data["outline.csv"], m, p))

    summary = []
    for m in maps:
        for d in DIFFICULTIES:
            gs = [g for g in games if g["map"] == m and g["difficulty"] == d]
            if not gs:
                continue
            kills = sum(number(g, "kills") for g in gs)
            summary.append([m, d, len(gs), "%.1f" % mean([number(g, "round_reached") for g in gs]),
                            "%d%%" % round(100 * sum(1 for g in gs if g["lost"] == "1") / len(gs)),
                            "%.0f" % mean([number(g, "kills") for g in gs]),
                            "%.0f%%" % (100 * sum(number(g, "headshots") for g in gs) / kills if kills else 0),
                            "%.0f" % mean([number(g, "damage_taken") for g in gs]),
                            "%.1f / %.1f" % (mean([number(g, "revivals_chance") for g in gs]),
                                             mean([number(g, "revivals_advert") for g in gs])),
                            "%.0f" % mean([number(g, "points_earned") for g in gs]),
                            "%.1f" % mean([number(g, "powerup_instakill") + number(g, "powerup_maxammo") +
                                           number(g, "powerup_nuke") for g in gs])])
    kinds = defaultdict(int)
    for k in data["kills.csv"]:
        kinds[(k["map"], k["difficulty"], k["kind"])] += int(number(k, "kills"))
    spent = []
    for m in maps:
        for d in DIFFICULTIES:
            gs = [g for g in games if g["map"] == m and g["difficulty"] == d]
            if gs:
                spent.append([m, d] + ["%.0f" % mean([number(g, "spent_" + k) for g in gs])
                                       for k in ("weapon", "ammo", "box", "upgrade", "perk", "grenades", "door", "other")])
    quests = defaultdict(int)
    for g in games:
        quests[(g["map"], g["difficulty"], g["quest"])] += 1
    guns = defaultdict(int)
    for r in rounds:
        guns[(r["map"], int(number(r, "round")), r["gun"])] += 1

    page = ["<!doctype html><html><head><meta charset='utf-8'><title>Balance report</title><style>",
            "body{font-family:sans-serif;margin:2em;max-width:1300px}img{max-width:100%;border:1px solid #ccc}",
            "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:3px 8px;font-size:13px}",
            "</style></head><body><h1>Balance report</h1>",
            "<p>%d bot games, longest %.0f simulated seconds.</p>" % (len(games), max(number(g, "seconds") for g in games)),
            "<h2>Summary</h2>",
            table(summary, ["map", "difficulty", "games", "mean round", "lost", "kills", "headshots", "damage taken",
                            "revivals chance/advert", "points earned", "power-ups taken"])]
    for name, title in charts:
        page.append("<h2>%s</h2><img src='%s' alt='%s'>" % (html.escape(title), name, html.escape(title)))
    page.append("<h2>Points spent by kind of purchase (mean per game)</h2>")
    page.append(table(spent, ["map", "difficulty", "weapon", "ammo", "box", "upgrade", "perk", "grenades", "door", "other"]))
    page.append("<h2>Zombies killed by kind</h2>")
    page.append(table([[m, d, k, n] for (m, d, k), n in sorted(kinds.items())], ["map", "difficulty", "kind", "kills"]))
    page.append("<h2>Quest progress at the end of the game</h2>")
    page.append(table([[m, d, q, n] for (m, d, q), n in sorted(quests.items())], ["map", "difficulty", "stage", "games"]))
    page.append("<h2>Gun in hand at the end of each round</h2>")
    page.append(table([[m, r, g, n] for (m, r, g), n in sorted(guns.items())], ["map", "round", "gun", "games"]))
    page.append("</body></html>")
    with open(os.path.join(directory, "index.html"), "w") as f:
        f.write("\n".join(page))
    print("report: %s" % os.path.join(directory, "index.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
