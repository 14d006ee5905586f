#!/usr/bin/python3
"""Plays every level present with the autoplay bot over a number of seeds (orbvolley-sim
--autoplay) and writes the "Bot figures" section of docs/levels.md: win rate, shots to win, score
and stars per level, and whether the difficulty curve keeps to its targets (levels 1 to 10 won in
at least 95 % of seeds, every level in at least 40 %, no level more than 25 points below the
average of the five before it). The rest of docs/levels.md is left as it is.

usage: bot_report.py --sim PATH/orbvolley-sim [--seeds 20] [--levels 1-80] [--jobs N]
                     [--assets DIR] [--maps DIR] [--doc docs/levels.md] [--max-shots 400]
                     [--aim-errors 0,1]
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
HEADING = "## Bot figures"


def play(sim, level, seeds, max_shots, map_path=None, aim_error=0.0):
    """One level over seeds 0..seeds-1: a list of (result, shots, score, stars)."""
    cmd = [sim, "--autoplay", str(level), "--seeds", "0-%d" % (seeds - 1), "--max-shots", str(max_shots)]
    if map_path:
        cmd += ["--map", map_path]
    if aim_error > 0:
        cmd += ["--aim-error", "%g" % aim_error]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    done = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise RuntimeError("level %d: orbvolley-sim exited with %d: %s" % (level, done.returncode, done.stderr.strip()[:300]))
    games = []
    for line in done.stdout.splitlines():
        report = json.loads(line)
        auto = report["autoplay"]
        games.append((auto["result"], auto["shots"], report["totalScore"], auto["stars"]))
    if len(games) != seeds:
        raise RuntimeError("level %d: %d reports for %d seeds" % (level, len(games), seeds))
    return games


def median(values):
    return statistics.median(values) if values else None


def fmt(v):
    if v is None:
        return "-"
    return ("%d" % v) if float(v).is_integer() else ("%.1f" % v)


def section(rows, seeds, levels_missing, stuck, shaky):
    lines = [HEADING, ""]
    lines.append("The autoplay bot (`orbvolley-sim --autoplay LEVEL --seeds 0-%d`) plays each level once per seed; the seed"
                 % (seeds - 1))
    lines.append("decides the deal. It sees what a player sees (the grid, the shot on the launcher and the next one), may")
    lines.append("swap, uses no items, and aims with the board's own rules. Shots, score and stars are medians of the")
    lines.append("games won. Remade by `tools/bot/bot_report.sh` (or `cmake --build BUILD --target bot-report`).")
    if shaky:
        lines.append("")
        lines.append("The bot aims perfectly, so it finds shots a person would not; %s the win rate of a"
                     % ("the last column gives" if len(shaky) == 1 else "the last columns give"))
        lines.append("hand that misses its aim by a random angle (normally distributed, its standard deviation in the")
        lines.append("heading; `--aim-error`), the bot planning for that hand.")
    lines.append("")
    head = "| Level | Win rate | Shots to win | Score | Stars |" + "".join(" Win rate, aim ±%g° |" % e for e in shaky)
    lines.append(head)
    lines.append("|---:|---:|---:|---:|---:|" + "---:|" * len(shaky))
    for r in rows:
        extra = "".join(" %d %% |" % r["shaky"][e] for e in shaky)
        lines.append("| %d | %d %% | %s | %s | %s |%s" % (r["level"], r["rate"], fmt(r["shots"]), fmt(r["score"]), fmt(r["stars"]), extra))
    lines.append("")
    # The targets of the difficulty curve.
    rates = {r["level"]: r["rate"] for r in rows}
    early = [l for l in rates if l <= 10 and rates[l] < 95]
    low = [l for l in rates if rates[l] < 40]
    jumps = []
    for l in sorted(rates):
        before = [rates[k] for k in range(l - 5, l) if k in rates]
        if len(before) == 5 and rates[l] < sum(before) / 5 - 25:
            jumps.append(l)
    def verdict(bad):
        return "met" if not bad else "not met (levels %s)" % ", ".join(str(l) for l in sorted(bad))
    lines.append("Targets: levels 1 to 10 won in at least 95 %% of seeds: %s; every level in at least 40 %%: %s; no level more"
                 " than 25 points below the average of the five before it: %s." % (verdict(early), verdict(low), verdict(jumps)))
    if stuck:
        lines.append("")
        lines.append("Games in which the board stopped dealing shots (nothing left to fire for five seconds; counted as not"
                     " won): %s." % ", ".join("level %d: %d" % (l, n) for l, n in sorted(stuck.items())))
    if levels_missing:
        lines.append("")
        lines.append("Not played (no map yet): levels %s." % compress(levels_missing))
    lines.append("")
    return "\n".join(lines)


def compress(levels):
    """1, 2, 3, 5 -> '1 to 3, 5'."""
    out, start, prev = [], None, None
    for l in sorted(levels) + [None]:
        if start is None:
            start = prev = l
        elif l is not None and l == prev + 1:
            prev = l
        else:
            out.append(str(start) if start == prev else "%d to %d" % (start, prev))
            start = prev = l
    return ", ".join(out)


def write_doc(path, text):
    old = ""
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if HEADING in old:
        head, rest = old.split(HEADING, 1)
        nxt = rest.find("\n## ")
        tail = rest[nxt + 1:] if nxt >= 0 else ""
        new = head + text + ("\n" + tail if tail else "")
    elif old:
        new = old.rstrip("\n") + "\n\n" + text
    else:
        new = "# Levels\n\n" + text
    with open(path, "w") as f:
        f.write(new)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--levels", default="1-80")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--doc", default=os.path.join(ROOT, "docs", "levels.md"))
    ap.add_argument("--max-shots", type=int, default=400)
    ap.add_argument("--maps", default="", help="play the maps N.tmx of this folder instead of the assets' (a draft)")
    ap.add_argument("--aim-errors", default="0,1",
                    help="aim errors (degrees) to play with; the first gives the figures, the others a win-rate column each")
    args = ap.parse_args()
    try:
        first, last = (int(x) for x in args.levels.split("-"))
    except ValueError:
        ap.error("--levels wants FIRST-LAST, for example 1-80")
    if not (1 <= first <= last <= 80) or args.seeds < 1:
        ap.error("levels lie in 1 to 80 and at least one seed is needed")
    folder = os.path.abspath(args.maps) if args.maps else os.path.join(args.assets, "Bubble")
    present = [l for l in range(first, last + 1) if os.path.exists(os.path.join(folder, "%d.tmx" % l))]
    missing = [l for l in range(first, last + 1) if l not in present]
    try:
        errors = [float(x) for x in args.aim_errors.split(",") if x.strip()]
    except ValueError:
        ap.error("--aim-errors wants degrees separated by commas, for example 0,1")
    if not errors or any(e < 0 or e > 20 for e in errors):
        ap.error("--aim-errors wants one or more degrees from 0 to 20")
    rows = []
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {}
        for e in errors:
            for l in present:
                mp = os.path.join(folder, "%d.tmx" % l) if args.maps else None
                futures[pool.submit(play, args.sim, l, args.seeds, args.max_shots, mp, e)] = (l, e)
        for fut in concurrent.futures.as_completed(futures):
            level, e = futures[fut]
            try:
                results[(level, e)] = fut.result()
            except RuntimeError as err:
                print("bot_report: %s" % err, file=sys.stderr)
                return 1
            print("level %d (aim error %g) done" % (level, e), file=sys.stderr)
    def rate(games):
        return round(100 * sum(1 for g in games if g[0] == "won") / len(games))
    main_error, shaky = errors[0], errors[1:]
    for level in present:
        games = results[(level, main_error)]
        won = [g for g in games if g[0] == "won"]
        rows.append({"level": level, "rate": rate(games),
                     "shots": median([g[1] for g in won]), "score": median([g[2] for g in won]),
                     "stars": median([g[3] for g in won]),
                     "shaky": {e: rate(results[(level, e)]) for e in shaky}})
    stuck = {l: sum(1 for g in results[(l, main_error)] if g[0] == "stuck") for l in present}
    text = section(rows, args.seeds, missing, {l: n for l, n in stuck.items() if n}, shaky)
    write_doc(args.doc, text)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
