#!/usr/bin/python3
"""Turns the CSV files of `zombies-headless --report DIR` into DIR/index.html with PNG charts.
   report.py DIR                        one run's page
   report.py --compare DIR_A DIR_B OUT  one page with both runs side by side and the change in each figure
"""
import html
import os
import sys
from collections import defaultdict

try:
    import matplotlib  # noqa: F401
except ImportError:
    print("report.py: needs python3-matplotlib (tools/setup.sh installs it)", file=sys.stderr)
    sys.exit(3)

import report_charts as rc  # noqa: E402

STYLE = ("body{font-family:sans-serif;margin:2em;max-width:1400px}img{max-width:100%;border:1px solid #ccc}"
         "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:3px 8px;font-size:13px}"
         ".flag{color:#a00;font-weight:bold}.side td{vertical-align:top;border:none;width:50%}")

SPEND_HEADER = ["map", "difficulty", "start", "earned", "bonus"] + rc.SPEND_KINDS + ["left", "unaccounted"]
SPEND_NOTE = ("Every game starts with its <b>start</b> points; <b>earned</b> is what hits and kills paid; "
              "<b>bonus</b> is spendable points that were not earned (the bomb power-up's 400 and the quest's gift); "
              "the kinds are the stations (weapon: a wall gun; ammo: a wall gun's ammunition; box: the weapon box; "
              "upgrade: the upgrade station; perk: the drinks; grenades: the grenade refill; door: a pair of doors); "
              "<b>other</b> is a spend no station counted. start + earned + bonus &minus; spent &minus; left leaves "
              "<b>unaccounted</b>, which is 0 when every point is explained.")


# The purchase counters of games.csv (the spends have "other" too, which no station counts).
BOUGHT_KINDS = [k for k in rc.SPEND_KINDS if k != "other"]


def bought_table(run):
    """Mean purchases per game of each kind, per map and difficulty."""
    rows = [[m, d] + [fmt(v) for name, v in f if name.startswith("bought ")]
            for (m, d), f in summary_figures(run).items()]
    return table(rows, ["map", "difficulty"] + BOUGHT_KINDS)


def table(rows, header, flags=()):
    t = "<table><tr>" + "".join("<th>%s</th>" % html.escape(h) for h in header) + "</tr>"
    for i, r in enumerate(rows):
        cls = " class='flag'" if i in flags else ""
        t += "<tr%s>" % cls + "".join("<td>%s</td>" % html.escape(str(c)) for c in r) + "</tr>"
    return t + "</table>"


def summary_figures(run):
    """(map, difficulty) -> ordered figures of the summary table (numbers, for comparing)."""
    out = {}
    for m in run.maps:
        for d in rc.DIFFICULTIES:
            gs = run.games_of(m, d)
            if not gs:
                continue
            kills = sum(rc.number(g, "kills") for g in gs)
            out[(m, d)] = [
                ("games", len(gs)),
                ("median round", rc.median([rc.number(g, "round_reached") for g in gs])),
                ("mean round", rc.mean([rc.number(g, "round_reached") for g in gs])),
                ("lost %", 100.0 * sum(1 for g in gs if g["lost"] == "1") / len(gs)),
                ("ran out of time", sum(1 for g in gs if g["lost"] != "1")),
                ("stuck rounds", sum(1 for g in gs if rc.number(g, "longest_round_seconds") >= rc.STUCK_SECONDS)),
                ("kills", rc.mean([rc.number(g, "kills") for g in gs])),
                ("headshots %", 100.0 * sum(rc.number(g, "headshots") for g in gs) / kills if kills else 0.0),
                ("damage taken", rc.mean([rc.number(g, "damage_taken") for g in gs])),
                ("revivals chance", rc.mean([rc.number(g, "revivals_chance") for g in gs])),
                ("revivals advert", rc.mean([rc.number(g, "revivals_advert") for g in gs])),
                ("points earned", rc.mean([rc.number(g, "points_earned") for g in gs])),
                ("power-ups taken", rc.mean([rc.number(g, "powerup_instakill") + rc.number(g, "powerup_maxammo") +
                                             rc.number(g, "powerup_nuke") for g in gs])),
            ] + [("spent " + k, rc.mean([rc.number(g, "spent_" + k) for g in gs])) for k in rc.SPEND_KINDS] + [
                ("bought " + k, rc.mean([rc.number(g, "bought_" + k) for g in gs])) for k in BOUGHT_KINDS]
    return out


def fmt(v):
    return "%d" % v if float(v).is_integer() else "%.1f" % v


def summary_table(run):
    figs = summary_figures(run)
    keep = 13  # the spends have a table of their own
    header = ["map", "difficulty"] + [name for name, _ in next(iter(figs.values()))[:keep]]
    return table([[m, d] + [fmt(v) for _, v in f[:keep]] for (m, d), f in figs.items()], header)


def draw_charts(run, directory, prefix=""):
    """Draws every chart of a run into directory; returns [(file, title)]."""
    charts = [("survival.png", "Survival by round", rc.survival),
              ("clear_time.png", "Round-clear time", rc.clear_times),
              ("points_prices.png", "Points had against the prices on the map", rc.points_prices),
              ("health_dps.png", "Zombie health by round beside each gun's damage per second", rc.health_dps)]
    out = []
    for name, title, draw in charts:
        draw(run, os.path.join(directory, prefix + name))
        out.append((prefix + name, title))
    for m in run.maps:
        name = prefix + "deaths_%s.png" % m
        rc.death_map(run, m, os.path.join(directory, name))
        out.append((name, "Deaths on %s" % m))
    return out


def stuck_table(run):
    stuck = rc.stuck_games(run)
    if not stuck:
        return "<p>No game had a round that did not end for %d seconds of game time.</p>" % rc.STUCK_SECONDS
    rows = [[g["map"], g["difficulty"], g["seed"], g["round_reached"], "%.0f" % rc.number(g, "longest_round_seconds"),
             "lost" if g["lost"] == "1" else "ran out of time"] for g in stuck]
    return ("<p class='flag'>%d games had a round that did not end for %d seconds of game time or more "
            "(the bot or the round is stuck; their survival says little):</p>" % (len(stuck), rc.STUCK_SECONDS) +
            table(rows, ["map", "difficulty", "seed", "round reached", "longest round (s)", "end"]))


def page(run, directory):
    charts = draw_charts(run, directory)
    games = run.games
    kinds = defaultdict(int)
    for k in run.data["kills.csv"]:
        kinds[(k["map"], k["difficulty"], k["kind"])] += int(rc.number(k, "kills"))
    quests = defaultdict(int)
    for g in games:
        quests[(g["map"], g["difficulty"], g["quest"])] += 1
    guns = defaultdict(int)
    for r in run.rounds:
        guns[(r["map"], int(rc.number(r, "round")), r["gun"])] += 1
    out_of_time = sum(1 for g in games if g["lost"] != "1")
    spends = rc.spend_rows(run)
    unexplained = [i for i, r in enumerate(spends) if r[-1] != "0" or r[-3] != "0"]
    html_page = [
        "<!doctype html><html><head><meta charset='utf-8'><title>Balance report</title><style>%s</style></head>"
        "<body><h1>Balance report</h1>" % STYLE,
        "<p>%d bot games, longest %.0f simulated seconds; %d ran out of time (stopped at the time limit, not lost: "
        "the survival chart counts them as censored, not dead).</p>"
        % (len(games), max(rc.number(g, "seconds") for g in games), out_of_time),
        "<h2>Summary</h2>", summary_table(run),
        "<h2>Rounds that did not end</h2>", stuck_table(run)]
    for name, title in charts:
        html_page.append("<h2>%s</h2><img src='%s' alt='%s'>" % (html.escape(title), name, html.escape(title)))
    html_page += ["<h2>Points by where they came from and went (mean per game)</h2>", "<p>%s</p>" % SPEND_NOTE,
                  table(spends, SPEND_HEADER, unexplained),
                  "<h2>Purchases by kind (mean per game)</h2>",
                  "<p>How often each station was used: a wall gun bought, its ammunition, a try at the box, an "
                  "upgrade paid for, a drink, a grenade refill, a pair of doors.</p>", bought_table(run),
                  "<h2>Zombies killed by kind</h2>",
                  table([[m, d, k, n] for (m, d, k), n in sorted(kinds.items())], ["map", "difficulty", "kind", "kills"]),
                  "<h2>Quest progress at the end of the game</h2>",
                  table([[m, d, q, n] for (m, d, q), n in sorted(quests.items())],
                        ["map", "difficulty", "stage", "games"]),
                  "<h2>Gun in hand at the end of each round</h2>",
                  table([[m, r, g, n] for (m, r, g), n in sorted(guns.items())], ["map", "round", "gun", "games"]),
                  "</body></html>"]
    with open(os.path.join(directory, "index.html"), "w") as f:
        f.write("\n".join(html_page))
    return os.path.join(directory, "index.html")


def main(argv):
    try:
        if len(argv) == 2 and not argv[1].startswith("-"):
            print("report: %s" % page(rc.Run(argv[1]), argv[1]))
            return 0
        if len(argv) == 5 and argv[1] == "--compare":
            import report_compare
            print("report: %s" % report_compare.page(rc.Run(argv[2]), rc.Run(argv[3]), argv[4]))
            return 0
    except OSError as e:
        # The inputs were read by then: what failed is a chart or the page.
        print("report.py: cannot write %s: %s" % (e.filename, e.strerror), file=sys.stderr)
        return 2
    print("usage: report.py DIR | report.py --compare DIR_A DIR_B OUT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
