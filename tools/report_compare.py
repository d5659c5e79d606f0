"""The page comparing two report runs (say, before and after a --set): each chart of run A beside
the same chart of run B, and under it the change, B minus A."""
import html
import os
from collections import defaultdict

import matplotlib.pyplot as plt
from matplotlib.ticker import MaxNLocator

import report
import report_charts as rc


def survival_series(run, m, d):
    curve, _ = rc.kaplan_meier(run.games_of(m, d))
    return dict(curve)


def clear_series(run, m, d):
    by = defaultdict(list)
    for r in run.rounds:
        if r["map"] == m and r["difficulty"] == d and r["clear_seconds"] != "":
            by[int(rc.number(r, "round"))].append(rc.number(r, "clear_seconds"))
    return {x: rc.mean(v) for x, v in by.items()}


def points_series(run, m, d):
    start = {g["seed"]: rc.number(g, "points_start") for g in run.games_of(m, d)}
    per = defaultdict(lambda: defaultdict(float))
    for r in run.rounds:
        if r["map"] == m and r["difficulty"] == d:
            per[r["seed"]][int(rc.number(r, "round"))] += rc.number(r, "points_earned")
    if not per:
        return {}
    out = {}
    for x in range(1, max(max(g) for g in per.values()) + 1):
        vals = [start.get(s, 0.0) + sum(v for k, v in g.items() if k <= x) for s, g in per.items() if max(g) >= x]
        out[x] = rc.mean(vals)
    return out


CHANGES = {
    "survival.png": (survival_series, "change in share surviving the round"),
    "clear_time.png": (clear_series, "change in mean seconds to clear"),
    "points_prices.png": (points_series, "change in mean points had"),
}


def change_chart(a, b, series, label, maps, out):
    """B minus A per round, one line per difficulty, on the rounds both runs reached."""
    fig, axes = rc.panels(maps, 3.6)
    for ax, m in zip(axes, maps):
        lines = {}
        for d in rc.DIFFICULTIES:
            sa, sb = series(a, m, d), series(b, m, d)
            xs = sorted(set(sa) & set(sb))
            if xs:
                lines[d] = [(x, sb[x] - sa[x]) for x in xs]
        for d, pts in rc.nudged(lines, 0.08, 0.0).items():
            ax.plot([x for x, _ in pts], [y for _, y in pts], label=d, **rc.style(d))
        ax.axhline(0, color="black", linewidth=0.8)
        ax.set_title("Change, B - A: %s" % m)
        ax.set_xlabel("round")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.set_ylabel(label)
        ax.grid(alpha=0.3)
        if lines:
            ax.legend(fontsize=8)
    rc.finish(fig, out)


def delta(va, vb):
    change = vb - va
    return "%s &rarr; %s (%s%s)" % (report.fmt(va), report.fmt(vb), "+" if change > 0 else "", report.fmt(change))


def figures_table(a, b):
    fa, fb = report.summary_figures(a), report.summary_figures(b)
    keys = [k for k in fa if k in fb]
    if not keys:
        return "<p class='flag'>The runs share no map and difficulty.</p>"
    names = [name for name, _ in fa[keys[0]]]
    t = "<table><tr><th>figure</th>" + "".join("<th>%s %s</th>" % (html.escape(m), d) for m, d in keys) + "</tr>"
    for i, name in enumerate(names):
        t += "<tr><td>%s</td>" % html.escape(name)
        t += "".join("<td>%s</td>" % delta(fa[k][i][1], fb[k][i][1]) for k in keys) + "</tr>"
    return t + "</table>"


def prices_table(a, b):
    pa = {(p["map"], p["station"]): int(rc.number(p, "cost")) for p in a.data["prices.csv"]}
    pb = {(p["map"], p["station"]): int(rc.number(p, "cost")) for p in b.data["prices.csv"]}
    rows = [[m, s, pa.get((m, s), "-"), pb.get((m, s), "-")] for m, s in sorted(set(pa) | set(pb))
            if pa.get((m, s)) != pb.get((m, s))]
    if not rows:
        return "<p>The prices are the same in both runs.</p>"
    return "<p>Prices that differ:</p>" + report.table(rows, ["map", "station", "A", "B"])


def page(a, b, out):
    os.makedirs(out, exist_ok=True)
    maps = [m for m in a.maps if m in b.maps] or sorted(set(a.maps) | set(b.maps))
    charts_a = report.draw_charts(a, out, "a_")
    charts_b = report.draw_charts(b, out, "b_")
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Balance report: A against B</title>"
             "<style>%s</style></head><body><h1>Balance report: A against B</h1>" % report.STYLE,
             "<p>A: %s (%d games). B: %s (%d games). Each figure as A &rarr; B (change).</p>"
             % (html.escape(os.path.abspath(a.directory)), len(a.games), html.escape(os.path.abspath(b.directory)),
                len(b.games)),
             "<h2>Figures</h2>", figures_table(a, b), prices_table(a, b)]
    titles_b = {name[2:]: name for name, _ in charts_b}
    for name_a, title in charts_a:
        base = name_a[2:]
        parts.append("<h2>%s</h2><table class='side'><tr><td><b>A</b><br><img src='%s'></td>"
                     "<td><b>B</b><br>%s</td></tr></table>"
                     % (html.escape(title), name_a,
                        "<img src='%s'>" % titles_b[base] if base in titles_b else "(not in B)"))
        if base in CHANGES:
            series, label = CHANGES[base]
            change = "change_" + base
            change_chart(a, b, series, label, maps, os.path.join(out, change))
            parts.append("<img src='%s' alt='change'>" % change)
        elif base.startswith("deaths_"):
            m = base[len("deaths_"):-len(".png")]
            na = sum(1 for d in a.data["deaths.csv"] if d["map"] == m)
            nb = sum(1 for d in b.data["deaths.csv"] if d["map"] == m)
            parts.append("<p>Deaths on %s: %s</p>" % (html.escape(m), delta(na, nb)))
        elif base == "health_dps.png":
            ga = {(g["map"], g["gun"]): rc.number(g, "dps") for g in a.data["guns.csv"]}
            gb = {(g["map"], g["gun"]): rc.number(g, "dps") for g in b.data["guns.csv"]}
            changed = [k for k in sorted(set(ga) | set(gb)) if ga.get(k) != gb.get(k)]
            parts.append("<p>%s</p>" % ("Guns whose damage per second differs: " +
                                        ", ".join("%s %s" % k for k in changed) if changed else
                                        "The guns are the same in both runs."))
    parts.append("</body></html>")
    path = os.path.join(out, "index.html")
    with open(path, "w") as f:
        f.write("\n".join(parts))
    plt.close("all")
    return path
