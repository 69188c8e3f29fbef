#!/usr/bin/env python3
"""Charts the realism report of the simulated ground against real T20 figures.

Runs `cricket-cli realism ... --json` (or reads its saved output) and writes an SVG bar chart: one panel per
main figure (runs, wickets, sixes, fours, extras, dot balls %) and per kind of dismissal (its share of all
dismissals), each with the simulated mean beside the real figure for the first and the second innings.

    python3 tools/realism_plot.py --cli build/release/app/cricket-cli --matches 40 --overs 20 --seed 11 \
        --out docs/realism.svg [--user-side 0]
    python3 tools/realism_plot.py --json saved.json --out docs/realism.svg

With --markdown FILE it also (or only, without --out) writes the table of docs/realism.md's section "Medium,
both ways": the same matches played computer against computer and with side 0 (or --user-side) played by the
user's controls. When FILE already holds the section's markers, only the text between them is replaced; "-"
prints the table.

Standard library only.
"""

import argparse
import json
import math
import subprocess
import sys
from xml.sax.saxutils import escape

# (label in the chart, name of the figure in the report's JSON)
MAIN_FIGURES = [
    ("Runs", "runs"),
    ("Wickets", "wickets"),
    ("Sixes", "sixes"),
    ("Fours", "fours"),
    ("Extras", "extras"),
    ("Dot balls %", "dot balls %"),
]
# Figures of the markdown table beyond those of the chart.
TABLE_FIGURES = MAIN_FIGURES[:1] + [("Run rate", "run rate")] + MAIN_FIGURES[1:] + [("Runs run", "runs run")]

# Simulated bars are solid, the real figures pale, first innings blue and second orange.
COLOURS = {
    (0, "sim"): "#1f5f99",
    (0, "real"): "#a9c8e6",
    (1, "sim"): "#c0561b",
    (1, "real"): "#f2c29f",
}
TABLE_START = "<!-- realism-table:start -->"
TABLE_END = "<!-- realism-table:end -->"


def run_report(cli, matches, overs, seed, difficulty, user_side):
    args = [cli, "realism", "--matches", str(matches), "--overs", str(overs), "--seed", str(seed),
            "--difficulty", difficulty, "--json"]
    if user_side is not None:
        args += ["--user-side", str(user_side)]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The report exits with 1 when a match did not finish; its figures are still worth drawing.
    if done.returncode not in (0, 1) or not done.stdout.strip():
        sys.exit("realism_plot: '%s' failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return json.loads(done.stdout)


def figure_cells(report, name):
    for row in report["figures"]:
        if row["figure"] == name:
            return row["innings"]
    return None


def panels_of(report):
    """(title, [(first sim, first sd, first real), (second ...)], unit) for each panel."""
    panels = []
    for label, name in MAIN_FIGURES:
        cells = figure_cells(report, name)
        if cells is None:
            continue
        panels.append((label, [(c["mean"], c["sd"], c["reference"]) for c in cells], ""))
    for kind in report.get("dismissalShares", {}).get("kinds", []):
        title = kind["kind"].capitalize() + " % of outs"
        panels.append((title, [(share, None, kind["reference"]) for share in kind["innings"]], "%"))
    return panels


def nice_ceiling(value):
    """A round top for an axis at or above `value`, and its tick step."""
    if value <= 0 or not math.isfinite(value):
        return 1.0, 0.25
    magnitude = 10 ** math.floor(math.log10(value))
    for step in (0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 2.5, 5.0, 10.0):
        tick = step * magnitude
        if value / tick <= 5:
            return math.ceil(value / tick - 1e-9) * tick, tick
    return value, value / 5


def number_text(value):
    if value is None:
        return "-"
    if abs(value) >= 100:
        return "%.0f" % value
    return "%.1f" % value


def tick_text(value):
    return ("%g" % round(value, 6)).replace("-0", "0") if value else "0"


def svg_chart(report, source):
    panels = panels_of(report)
    columns = 4
    rows = max(1, math.ceil(len(panels) / columns))
    panel_w, panel_h = 250, 215
    left, top, gap_x, gap_y = 30, 112, 22, 34
    width = left * 2 + columns * panel_w + (columns - 1) * gap_x
    height = top + rows * panel_h + (rows - 1) * gap_y + 40
    out = []
    add = out.append
    add('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
        'font-family="Helvetica, Arial, sans-serif">' % (width, height, width, height))
    add('<rect width="100%" height="100%" fill="#ffffff"/>')
    user = report.get("userSide")
    who = ("side %d played by the user's controls" % user) if user is not None else "computer against computer"
    title = "Simulated T20 innings against real figures"
    subtitle = "%d matches of %d overs on %s, %s, seeds %d to %d" % (
        report["matches"], report["overs"], report["difficulty"], who, report["seed"],
        report["seed"] + report["matches"] - 1)
    add('<text x="%d" y="34" font-size="22" font-weight="bold" fill="#222">%s</text>' % (left, escape(title)))
    add('<text x="%d" y="58" font-size="14" fill="#555">%s</text>' % (left, escape(subtitle)))

    # Legend.
    legend = [((0, "sim"), "1st innings, simulated"), ((0, "real"), "1st innings, real"),
              ((1, "sim"), "2nd innings, simulated"), ((1, "real"), "2nd innings, real")]
    x = left
    for key, text in legend:
        add('<rect x="%d" y="76" width="14" height="14" fill="%s"/>' % (x, COLOURS[key]))
        add('<text x="%d" y="88" font-size="13" fill="#333">%s</text>' % (x + 20, escape(text)))
        x += 40 + 7 * len(text)
    add('<text x="%d" y="88" font-size="13" fill="#333">I = one standard deviation across matches</text>' % x)

    for index, (name, cells, unit) in enumerate(panels):
        px = left + (index % columns) * (panel_w + gap_x)
        py = top + (index // columns) * (panel_h + gap_y)
        plot_x, plot_y = px + 40, py + 28
        plot_w, plot_h = panel_w - 50, panel_h - 62
        values = []
        for mean, sd, real in cells:
            for v in (mean, real, (mean + sd) if (mean is not None and sd is not None) else None):
                if v is not None:
                    values.append(v)
        # Room above the tallest bar for its label.
        axis_top, tick = nice_ceiling(1.15 * max(values) if values else 1.0)
        if unit == "%" and axis_top > 100:
            axis_top, tick = 100.0, 25.0
        add('<rect x="%d" y="%d" width="%d" height="%d" fill="#fafafa" stroke="#e2e2e2"/>' %
            (px, py, panel_w, panel_h))
        add('<text x="%d" y="%d" font-size="14" font-weight="bold" fill="#222">%s</text>' %
            (px + 10, py + 19, escape(name)))
        # Axis and grid.
        steps = int(round(axis_top / tick))
        for s in range(steps + 1):
            value = s * tick
            y = plot_y + plot_h - plot_h * value / axis_top
            add('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="%s" stroke-width="1"/>' %
                (plot_x, y, plot_x + plot_w, y, "#999" if s == 0 else "#e6e6e6"))
            add('<text x="%d" y="%.1f" font-size="10" fill="#666" text-anchor="end">%s</text>' %
                (plot_x - 4, y + 3.5, tick_text(value)))
        add('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#999"/>' %
            (plot_x, plot_y, plot_x, plot_y + plot_h))
        # Bars: per innings a simulated and a real one.
        group_w = plot_w / 2
        bar_w = group_w * 0.32
        for innings, (mean, sd, real) in enumerate(cells[:2]):
            gx = plot_x + innings * group_w
            for slot, (kind, value) in enumerate((("sim", mean), ("real", real))):
                bx = gx + group_w * 0.15 + slot * (bar_w + group_w * 0.06)
                if value is None:
                    add('<text x="%.1f" y="%d" font-size="10" fill="#999" text-anchor="middle">none</text>' %
                        (bx + bar_w / 2, plot_y + plot_h - 4))
                    continue
                h = plot_h * min(value, axis_top) / axis_top
                add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"><title>%s</title></rect>' %
                    (bx, plot_y + plot_h - h, bar_w, h, COLOURS[(innings, kind)],
                     escape("%s, %s innings, %s: %s" % (name, "first" if innings == 0 else "second",
                                                         "simulated" if kind == "sim" else "real",
                                                         number_text(value)))))
                label_y = plot_y + plot_h - h - 4
                if kind == "sim" and sd is not None and sd > 0:
                    top_sd = plot_y + plot_h - plot_h * min(value + sd, axis_top) / axis_top
                    low_sd = plot_y + plot_h - plot_h * max(value - sd, 0.0) / axis_top
                    cx = bx + bar_w / 2
                    add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#333"/>' % (cx, top_sd, cx, low_sd))
                    for y in (top_sd, low_sd):
                        add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#333"/>' %
                            (cx - 4, y, cx + 4, y))
                    label_y = min(label_y, top_sd - 4)
                colour = "#333"
                if label_y < plot_y + 8:
                    # No room above the bar: the figure goes inside its top.
                    label_y, colour = plot_y + plot_h - h + 12, "#fff"
                add('<text x="%.1f" y="%.1f" font-size="10" fill="%s" text-anchor="middle">%s</text>' %
                    (bx + bar_w / 2, label_y, colour, number_text(value)))
            label = "1st innings" if innings == 0 else "2nd innings"
            if user is not None and innings == user:
                label += " (user bats)"
            add('<text x="%.1f" y="%d" font-size="11" fill="#444" text-anchor="middle">%s</text>' %
                (gx + group_w / 2, plot_y + plot_h + 16, escape(label)))
    foot = "Made by tools/realism_plot.py from %s. Real figures: rough men's T20 averages." % source
    add('<text x="%d" y="%d" font-size="11" fill="#777">%s</text>' % (left, height - 14, escape(foot)))
    add("</svg>")
    return "\n".join(out) + "\n"


def markdown_table(computer, user, command):
    side = user.get("userSide", 0)
    head = ("| figure | real 1st | computer 1st | user side %d, 1st | real 2nd | computer 2nd | "
            "user side %d, 2nd |" % (side, side))
    lines = [head, "|---|---:|---:|---:|---:|---:|---:|"]

    def cell(report, name, innings):
        cells = figure_cells(report, name)
        return cells[innings] if cells else None

    for label, name in TABLE_FIGURES:
        a0, b0 = cell(computer, name, 0), cell(user, name, 0)
        a1, b1 = cell(computer, name, 1), cell(user, name, 1)
        if not a0:
            continue
        lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            label, number_text(a0["reference"]), number_text(a0["mean"]), number_text(b0 and b0["mean"]),
            number_text(a1["reference"]), number_text(a1["mean"]), number_text(b1 and b1["mean"])))

    def kinds(report):
        return {k["kind"]: k for k in report.get("dismissalShares", {}).get("kinds", [])}

    ck, uk = kinds(computer), kinds(user)
    for name, kind in ck.items():
        other = uk.get(name, {"innings": [None, None]})
        lines.append("| %s %% of outs | %s | %s | %s | %s | %s | %s |" % (
            name, number_text(kind["reference"]), number_text(kind["innings"][0]),
            number_text(other["innings"][0]), number_text(kind["reference"]), number_text(kind["innings"][1]),
            number_text(other["innings"][1])))
    outs_c = computer.get("dismissalShares", {}).get("dismissals", [0, 0, 0])
    outs_u = user.get("dismissalShares", {}).get("dismissals", [0, 0, 0])
    lines.append("| (dismissals counted) | | %d | %d | | %d | %d |" % (outs_c[0], outs_u[0], outs_c[1], outs_u[1]))
    note = ("%d matches of %d overs on %s, seeds %d to %d; the user's side batted in innings %s. "
            "Regenerate with:" % (computer["matches"], computer["overs"], computer["difficulty"],
                                  computer["seed"], computer["seed"] + computer["matches"] - 1,
                                  "1" if side == 0 else "2"))
    return "\n".join([note, "", "    " + command, ""] + lines) + "\n"


def write_markdown(path, table):
    if path == "-":
        sys.stdout.write(table)
        return
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        text = None
    if text is not None and TABLE_START in text and TABLE_END in text:
        before, rest = text.split(TABLE_START, 1)
        _, after = rest.split(TABLE_END, 1)
        text = before + TABLE_START + "\n" + table + TABLE_END + after
    else:
        text = TABLE_START + "\n" + table + TABLE_END + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--cli", help="the cricket-cli to run")
    source.add_argument("--json", help="a saved `cricket-cli realism --json` output to draw")
    parser.add_argument("--matches", type=int, default=40)
    parser.add_argument("--overs", type=int, default=20)
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--difficulty", default="medium", choices=["easy", "medium", "hard"])
    parser.add_argument("--user-side", type=int, choices=[0, 1], help="passed on to the report")
    parser.add_argument("--out", help="the SVG to write, e.g. docs/realism.svg")
    parser.add_argument("--markdown", help="write the 'both ways' table here (needs --cli; '-' prints it)")
    args = parser.parse_args()
    if not args.out and not args.markdown:
        parser.error("nothing to write: give --out and/or --markdown")
    if args.markdown and not args.cli:
        parser.error("--markdown plays the matches both ways, so it needs --cli")

    if args.json:
        with open(args.json, encoding="utf-8") as f:
            report = json.load(f)
        where = args.json
    else:
        report = run_report(args.cli, args.matches, args.overs, args.seed, args.difficulty, args.user_side)
        where = "cricket-cli realism --matches %d --overs %d --seed %d --difficulty %s%s" % (
            args.matches, args.overs, args.seed, args.difficulty,
            "" if args.user_side is None else " --user-side %d" % args.user_side)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(svg_chart(report, where))
    if args.markdown:
        side = 0 if args.user_side is None else args.user_side
        computer = report if args.user_side is None else run_report(
            args.cli, args.matches, args.overs, args.seed, args.difficulty, None)
        user = report if args.user_side is not None else run_report(
            args.cli, args.matches, args.overs, args.seed, args.difficulty, side)
        command = ("python3 tools/realism_plot.py --cli %s --matches %d --overs %d --seed %d --difficulty %s "
                   "--user-side %d --markdown %s" % (args.cli, args.matches, args.overs, args.seed,
                                                     args.difficulty, side, args.markdown))
        write_markdown(args.markdown, markdown_table(computer, user, command))


if __name__ == "__main__":
    main()
