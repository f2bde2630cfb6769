#!/usr/bin/env python3
"""The economy report from the runs scripts/economy.sh played: one CSV table of every level of
every run, PNG plots (money, income, levels between upgrades, game time per level; median and
range over the seeds of each style), a short summary per style and the levels where a curve goes
flat or runs away, and whether the styles rank as a designer expects."""

import argparse
import csv
import glob
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

STYLES = ["never+perfect", "cheapest+perfect", "valuable+perfect", "cheapest+careless"]
# cheapest and valuable often run together: one is dashed so that both show.
LINES = {"valuable+perfect": "--"}
COLOURS = {
    "never+perfect": "#7f7f7f",
    "cheapest+perfect": "#1f77b4",
    "valuable+perfect": "#2ca02c",
    "cheapest+careless": "#d62728",
}
# A curve that gains less than this over all the levels after one is flat from there.
FLAT_GAIN = 0.05
# Income growing by more than this from level to level, three times running, explodes.
EXPLODING_GROWTH = 0.5
# From this level on every load is full (7 cars), so growth is the upgrades' alone.
FULL_LOAD_LEVEL = 3

NUMBERS = [
    "seed", "level", "money_before", "upgrades_bought", "upgrade_cost", "body_level",
    "wheels_level", "engine_level", "upgrades_left", "car_price", "cars", "hits", "checkpoints",
    "gates", "restarts", "income", "money_after",
]
DECIMALS = ["damage", "seconds", "game_time"]


def read_runs(folder):
    runs = {}
    for path in sorted(glob.glob(os.path.join(folder, "runs", "*.csv"))):
        with open(path, newline="") as stream:
            rows = list(csv.DictReader(stream))
        name = os.path.basename(path)[:-4]
        style, _, seed = name.rpartition("-")
        for row in rows:
            for key in NUMBERS:
                row[key] = int(row[key])
            for key in DECIMALS:
                row[key] = float(row[key])
        status_path = os.path.join(folder, "runs", name + ".status")
        status = open(status_path).read().strip() if os.path.exists(status_path) else "?"
        seconds_path = os.path.join(folder, "runs", name + ".seconds")
        seconds = float(open(seconds_path).read()) if os.path.exists(seconds_path) else 0.0
        runs.setdefault(style, []).append({"seed": int(seed), "rows": rows, "status": status,
                                           "name": name, "seconds": seconds})
    return runs


def write_table(folder, runs):
    path = os.path.join(folder, "economy.csv")
    header = None
    with open(path, "w", newline="") as stream:
        writer = None
        for style in STYLES:
            for run in runs.get(style, []):
                for row in run["rows"]:
                    if writer is None:
                        header = list(row.keys())
                        writer = csv.DictWriter(stream, fieldnames=header)
                        writer.writeheader()
                    writer.writerow(row)
    return path


def by_level(style_runs, key):
    """{level: [value of each seed that completed the level]}"""
    levels = {}
    for run in style_runs:
        for row in run["rows"]:
            levels.setdefault(row["level"], []).append(row[key])
    return dict(sorted(levels.items()))


def medians(series):
    return {level: statistics.median(values) for level, values in series.items()}


def band_plot(runs, key, title, ylabel, path, log=False):
    figure, axes = plt.subplots(figsize=(8, 4.5), dpi=100)
    for style in STYLES:
        if style not in runs:
            continue
        series = by_level(runs[style], key)
        levels = list(series)
        axes.plot(levels, [statistics.median(v) for v in series.values()], label=style,
                  color=COLOURS[style], linewidth=2, linestyle=LINES.get(style, "-"))
        axes.fill_between(levels, [min(v) for v in series.values()],
                          [max(v) for v in series.values()], color=COLOURS[style], alpha=0.15)
    axes.set_title(title)
    axes.set_xlabel("level")
    axes.set_ylabel(ylabel)
    if log:
        axes.set_yscale("log")
    axes.grid(True, alpha=0.3)
    axes.legend()
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def upgrade_levels(run):
    """The level after which each upgrade of the run was bought, in the order bought."""
    levels = []
    for row in run["rows"]:
        # Bought on the home screen before this level, i.e. after level - 1.
        levels += [row["level"] - 1] * row["upgrades_bought"]
    return levels


def upgrades_plot(runs, path):
    figure, axes = plt.subplots(figsize=(8, 4.5), dpi=100)
    for style in STYLES:
        if style not in runs or style.startswith("never"):
            continue
        per_upgrade = {}
        for run in runs[style]:
            for number, level in enumerate(upgrade_levels(run), start=1):
                per_upgrade.setdefault(number, []).append(level)
        if not per_upgrade:
            continue
        numbers = sorted(per_upgrade)
        axes.step(numbers, [statistics.median(per_upgrade[n]) for n in numbers], where="mid",
                  label=style, color=COLOURS[style], linewidth=2,
                  linestyle=LINES.get(style, "-"))
        axes.fill_between(numbers, [min(per_upgrade[n]) for n in numbers],
                          [max(per_upgrade[n]) for n in numbers], color=COLOURS[style],
                          alpha=0.15, step="mid")
    axes.set_title("When each upgrade is bought: the steps are the levels between upgrades")
    axes.set_xlabel("upgrade (1st, 2nd, ...; 27 take every station to level 10)")
    axes.set_ylabel("bought after level")
    axes.grid(True, alpha=0.3)
    axes.legend()
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def flat_from(series):
    """The first level from which the curve gains less than FLAT_GAIN, or None."""
    levels = [level for level in series if level >= FULL_LOAD_LEVEL]
    for i, level in enumerate(levels[:-1]):
        rest = [series[later] for later in levels[i + 1:]]
        if series[level] > 0 and max(rest) <= series[level] * (1 + FLAT_GAIN):
            return level
    return None


def exploding_at(series):
    """The first level of three running where the curve grows by more than EXPLODING_GROWTH."""
    levels = [level for level in series if level >= FULL_LOAD_LEVEL]
    running = 0
    for before, level in zip(levels, levels[1:]):
        grew = series[before] > 0 and series[level] > series[before] * (1 + EXPLODING_GROWTH)
        running = running + 1 if grew else 0
        if running == 3:
            return level - 2
    return None


def runaway_from(style_runs):
    """The first level after which the median money would buy every upgrade still to buy."""
    money = medians(by_level(style_runs, "money_after"))
    left = medians(by_level(style_runs, "upgrades_left"))
    for level in money:
        if money[level] >= left.get(level, 0) and level >= 1:
            return level, left.get(level, 0)
    return None, None


def spread(values, digits=0):
    values = sorted(values)
    if not values:
        return "-"
    if digits:
        median = f"{statistics.median(values):.{digits}f}"
        return f"{median} ({values[0]:.{digits}f}-{values[-1]:.{digits}f})"
    return f"{statistics.median(values):,.0f} ({values[0]:,.0f}-{values[-1]:,.0f})"


def summary(runs, levels):
    lines = []
    totals = {}
    for style in STYLES:
        style_runs = runs.get(style, [])
        if not style_runs:
            lines.append(f"{style}: no runs")
            continue
        reached = [len(run["rows"]) for run in style_runs]
        final = [run["rows"][-1]["money_after"] for run in style_runs if run["rows"]]
        income = [sum(row["income"] for row in run["rows"]) for run in style_runs]
        bought = [sum(row["upgrades_bought"] for row in run["rows"]) for run in style_runs]
        first = [next((row["level"] - 1 for row in run["rows"] if row["upgrades_bought"]), None)
                 for run in style_runs]
        maxed = [next((row["level"] for row in run["rows"] if row["upgrades_left"] == 0), None)
                 for run in style_runs]
        rows = [row for run in style_runs for row in run["rows"]]
        totals[style] = {"income": statistics.median(income), "money": statistics.median(final)}
        lines.append(f"{style} ({len(style_runs)} seeds)")
        failed = [run for run in style_runs if run["status"] != "0"]
        lines.append(f"  levels reached   {spread(reached)} of {levels}"
                     + (f"; {len(failed)} run(s) gave up: " + ", ".join(
                         f"{run['name']} (exit {run['status']})" for run in failed)
                        if failed else ""))
        lines.append(f"  money at the end {spread(final)}")
        lines.append(f"  income, all      {spread(income)}")
        firsts = [f for f in first if f is not None]
        lines.append(f"  upgrades bought  {spread(bought)}"
                     + (f"; the first after level {spread(firsts)}" if firsts else ""))
        done = [m for m in maxed if m is not None]
        lines.append("  every station at its top level from level "
                     + (spread(done) if len(done) == len(maxed) else
                        f"{spread(done)} in {len(done)} of {len(maxed)} runs" if done else
                        "- (never)"))
        hits = statistics.mean(row["hits"] for row in rows)
        taken = sum(row["checkpoints"] for row in rows)
        gates = sum(row["gates"] * (1 + row["restarts"]) for row in rows)
        lines.append(f"  per level        hits {hits:.2f}, damage at the sale "
                     f"{statistics.mean(row['damage'] for row in rows):.2f}, checkpoints "
                     f"{taken}/{gates}, restarts {sum(row['restarts'] for row in rows)} in all, "
                     f"game seconds {spread([row['seconds'] for row in rows], 1)}")
        income_curve = medians(by_level(style_runs, "income"))
        findings = []
        flat = flat_from(income_curve)
        if flat is not None:
            findings.append(f"income flat from level {flat} (median {income_curve[flat]:,.0f} "
                            f"a level, at most +{FLAT_GAIN:.0%} after)")
        boom = exploding_at(income_curve)
        if boom is not None:
            findings.append(f"income explodes from level {boom} (over "
                            f"+{EXPLODING_GROWTH:.0%} a level three levels running)")
        runaway, left = runaway_from(style_runs)
        if runaway is not None:
            money = medians(by_level(style_runs, "money_after"))
            last = max(money)
            what = ("nothing is left to buy" if left == 0 else
                    f"the money would buy every upgrade left ({left:,.0f})")
            findings.append(f"money runs away from level {runaway}: {what}; it ends "
                            f"{money[last] / max(1, money[runaway]):,.1f}x higher at level {last}")
        for finding in findings:
            lines.append(f"  FINDING: {finding}")
    return lines, totals


def expectations(totals):
    """Upgrading earns more than never upgrading, perfect driving more than careless, and ends
    with more money: each pair is compared on the income of all levels and the money at the end."""
    lines = ["Designer's expectations (medians over the seeds):"]
    for better, worse in [("cheapest+perfect", "never+perfect"),
                          ("valuable+perfect", "never+perfect"),
                          ("cheapest+perfect", "cheapest+careless")]:
        if better not in totals or worse not in totals:
            continue
        for what in ("income", "money"):
            a, b = totals[better][what], totals[worse][what]
            verdict = "as expected" if a > b else "NOT AS EXPECTED"
            lines.append(f"  {what:6} {better} {a:,.0f} vs {worse} {b:,.0f}: "
                         f"x{a / max(1, b):.2f}, {verdict}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--levels", type=int, required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--seconds", type=float, default=0.0)
    parser.add_argument("--jobs", type=int, default=0)
    options = parser.parse_args()
    runs = read_runs(options.folder)
    if not runs:
        print("economy: no runs were written", file=sys.stderr)
        return 1
    table = write_table(options.folder, runs)
    folder = options.folder
    band_plot(runs, "money_after", "Money after each level (median and range over the seeds)",
              "money", os.path.join(folder, "economy_money.png"), log=True)
    band_plot(runs, "income", "Income of each level's sale (median and range over the seeds)",
              "income", os.path.join(folder, "economy_income.png"), log=True)
    upgrades_plot(runs, os.path.join(folder, "economy_upgrades.png"))
    band_plot(runs, "seconds", "Game seconds each level took (median and range)", "seconds",
              os.path.join(folder, "economy_time.png"))
    lines, totals = summary(runs, options.levels)
    lines += expectations(totals)
    played = sum(len(run["rows"]) for style_runs in runs.values() for run in style_runs)
    game_seconds = sum(row["seconds"] for style_runs in runs.values() for run in style_runs
                       for row in run["rows"])
    lasted = sorted(run["seconds"] for style_runs in runs.values() for run in style_runs)
    lines.append(f"Played {played} levels ({game_seconds / 3600:.1f} hours of game time) in "
                 f"{options.seconds:.1f} s with {options.jobs} runs at a time (a run took "
                 f"{lasted[0]:.1f}-{lasted[-1]:.1f} s); table {table}")
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(folder, "summary.txt"), "w") as stream:
        stream.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
