#!/usr/bin/python3
"""Plays every level present with the autoplay bot over a number of seeds (orbvolley-sim
--autoplay) and writes the "Bot figures" section of docs/levels.md: win rate, shots to win, score
and stars per level for two hands, the bot's own (perfect aim, no time to think) and a player's
(an unsteady aim and a second to aim each shot), and whether the player's difficulty curve keeps
to its targets (levels 1 to 10 won in at least 95 % of seeds, every level in at least 40 %, no
level more than 25 points below the average of the five before it). The rest of docs/levels.md is
left as it is.

usage: bot_report.py --sim PATH/orbvolley-sim [--seeds 20] [--levels 1-80] [--jobs N]
                     [--assets DIR] [--maps DIR] [--doc docs/levels.md] [--max-shots 400]
                     [--player AIM_ERROR:AIM_FRAMES] [--play stars|key]
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
HEADING = "## Bot figures"
PERFECT = (0.0, 0)


def play(sim, level, seeds, max_shots, hand, play_for, map_path=None):
    """One level over seeds 0..seeds-1 with a hand (aim error, aim frames): a list of
    (result, shots, score, stars)."""
    cmd = [sim, "--autoplay", str(level), "--seeds", "0-%d" % (seeds - 1), "--max-shots", str(max_shots),
           "--play", play_for]
    if map_path:
        cmd += ["--map", map_path]
    if hand[0] > 0:
        cmd += ["--aim-error", "%g" % hand[0]]
    if hand[1] > 0:
        cmd += ["--aim-frames", str(hand[1])]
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


def summary(games):
    won = [g for g in games if g[0] == "won"]
    return {"rate": round(100 * len(won) / len(games)), "shots": median([g[1] for g in won]),
            "score": median([g[2] for g in won]), "stars": median([g[3] for g in won])}


def curve_targets(rates):
    """The levels that miss each target of the difficulty curve."""
    early = [l for l in rates if l <= 10 and rates[l] < 95]
    low = [l for l in rates if rates[l] < 40]
    jumps = []
    for l in sorted(rates):
        before = [rates[k] for k in range(l - 5, l) if k in rates]
        if len(before) == 5 and rates[l] < sum(before) / 5 - 25:
            jumps.append(l)
    return early, low, jumps


def section(rows, seeds, levels_missing, stuck, player, play_for):
    stars = ("It plays for stars: until the score earns three stars or the board comes within four rows of the"
             " danger line, a shot that frees the key counts only as a good shot, and one that scores more comes"
             " first."
             if play_for == "stars" else "It frees the key at the first chance.")
    more = [r["level"] for r in rows if (r["bot"]["stars"] or 0) > 1]
    paragraphs = [
        "The autoplay bot (`orbvolley-sim --autoplay LEVEL --seeds 0-%d`) plays each level once per seed; the seed"
        " decides the deal. It sees what a player sees (the grid, the shot on the launcher and the next one), may"
        " swap, uses no items, and aims with the board's own rules. %s" % (seeds - 1, stars),
        "It plays every level with two hands. Its own aims perfectly and shoots as soon as the shot is on the"
        " launcher, so it finds shots a person would not. A player's hand misses its aim by a random angle"
        " (normally distributed, standard deviation %g°, `--aim-error`) and takes %g s to aim each shot"
        " (`--aim-frames %d`), while the board creeps on; the bot plans for that hand, one shot ahead. Its own"
        " hand, playing for stars, looks two shots ahead: its best first shots are weighed with the best shot"
        " after them (the one beside the launcher, or the one on it after a swap). The targets of the"
        " difficulty curve are judged on the player's hand. Shots, score and stars are medians of the games won."
        % (player[0], player[1] / 60.0, player[1]),
        "Stars are earned against the level's target score, level × 3000 + 18000. Falls score by the order rule,"
        " so three stars take falls of twenty bubbles and more, which even a planner two shots ahead seldom sets up:"
        " most of the bot's wins earn one star%s." % (
            ", and more on the levels whose layouts drop in big pieces (%s)" % compress(more) if more else ""),
        "Remade by `tools/bot/bot_report.sh` (or `cmake --build BUILD --target bot-report`).",
    ]
    lines = [HEADING, ""]
    for text in paragraphs:
        lines += textwrap.wrap(text, width=104, break_on_hyphens=False) + [""]
    lines.append("| Level | Win rate | Shots to win | Score | Stars | Player: win rate | Player: shots | Player: stars |")
    lines.append("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        b, p = r["bot"], r["player"]
        lines.append("| %d | %d %% | %s | %s | %s | %d %% | %s | %s |" % (
            r["level"], b["rate"], fmt(b["shots"]), fmt(b["score"]), fmt(b["stars"]), p["rate"], fmt(p["shots"]), fmt(p["stars"])))
    lines.append("")
    early, low, jumps = curve_targets({r["level"]: r["player"]["rate"] for r in rows})
    def verdict(bad):
        return "met" if not bad else "not met (levels %s)" % ", ".join(str(l) for l in sorted(bad))
    lines.append("Targets, for the player's hand: levels 1 to 10 won in at least 95 %% of seeds: %s; every level in at least"
                 " 40 %%: %s; no level more than 25 points below the average of the five before it: %s."
                 % (verdict(early), verdict(low), verdict(jumps)))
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
            if start == prev:
                out.append(str(start))
            elif prev == start + 1:
                out += [str(start), str(prev)]
            else:
                out.append("%d to %d" % (start, prev))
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
    ap.add_argument("--player", default="1.5:60",
                    help="the player's hand: aim error in degrees and frames spent aiming each shot")
    ap.add_argument("--play", default="stars", choices=("stars", "key"),
                    help="play for stars (the key kept for later) or free the key at the first chance")
    args = ap.parse_args()
    try:
        first, last = (int(x) for x in args.levels.split("-"))
    except ValueError:
        ap.error("--levels wants FIRST-LAST, for example 1-80")
    if not (1 <= first <= last <= 80) or args.seeds < 1:
        ap.error("levels lie in 1 to 80 and at least one seed is needed")
    try:
        error, frames = args.player.split(":")
        player = (float(error), int(frames))
    except ValueError:
        ap.error("--player wants AIM_ERROR:AIM_FRAMES, for example 1.5:60")
    if not (0 <= player[0] <= 20 and 0 <= player[1] <= 600):
        ap.error("--player wants an aim error of 0 to 20 degrees and 0 to 600 frames")
    folder = os.path.abspath(args.maps) if args.maps else os.path.join(args.assets, "Bubble")
    present = [l for l in range(first, last + 1) if os.path.exists(os.path.join(folder, "%d.tmx" % l))]
    missing = [l for l in range(first, last + 1) if l not in present]
    hands = {"bot": PERFECT, "player": player}
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {}
        # The player's games are the longer ones: start them first.
        for name in ("player", "bot"):
            for l in present:
                mp = os.path.join(folder, "%d.tmx" % l) if args.maps else None
                futures[pool.submit(play, args.sim, l, args.seeds, args.max_shots, hands[name], args.play, mp)] = (l, name)
        for fut in concurrent.futures.as_completed(futures):
            level, name = futures[fut]
            try:
                results[(level, name)] = fut.result()
            except RuntimeError as err:
                print("bot_report: %s" % err, file=sys.stderr)
                return 1
            print("level %d (%s) done" % (level, name), file=sys.stderr)
    rows = [{"level": l, "bot": summary(results[(l, "bot")]), "player": summary(results[(l, "player")])} for l in present]
    stuck = {}
    for (l, name), games in results.items():
        n = sum(1 for g in games if g[0] == "stuck")
        if n:
            stuck[l] = stuck.get(l, 0) + n
    text = section(rows, args.seeds, missing, stuck, player, args.play)
    write_doc(args.doc, text)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
