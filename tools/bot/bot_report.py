#!/usr/bin/python3
"""Plays every level present with the autoplay bot over a number of seeds (orbvolley-sim
--autoplay) and writes the "Bot figures" section of docs/levels.md: win rate, shots to win, score
and stars per level for two hands, the bot's best (perfect aim, no time to think, playing for
stars) and a player's (an unsteady aim and a second to aim each shot, freeing the key at the first
chance), whether the difficulty curve and the star shares keep to their targets, and a plot of
win rate, shots and stars against level (docs/levels-curve.png). The rest of docs/levels.md is
left as it is.

usage: bot_report.py --sim PATH/orbvolley-sim [--seeds 60] [--levels 1-80] [--jobs N]
                     [--assets DIR] [--maps DIR] [--doc docs/levels.md] [--max-shots 400]
                     [--player AIM_ERROR:AIM_FRAMES] [--bot-play stars|key] [--player-play stars|key]
                     [--plot PNG] [--json FILE] [--reuse FILE ...]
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
            "score": median([g[2] for g in won]), "stars": median([g[3] for g in won]),
            "won": len(won), "two": sum(1 for g in won if g[3] >= 2),
            "three": sum(1 for g in won if g[3] >= 3), "games": len(games)}


def share(part, whole):
    return round(100 * part / whole) if whole else 0


def breathers(rates):
    """Levels at least 10 points easier than the mean of the three before them."""
    out = []
    for l in sorted(rates):
        before = [rates[k] for k in range(l - 3, l) if k in rates]
        if len(before) == 3 and rates[l] >= sum(before) / 3 + 10:
            out.append(l)
    return out


def curve_targets(rates, shots):
    """(target, verdict) pairs of the difficulty curve on the player's win rates and median
    shots per level; a verdict is "met" or "not met" with the levels that miss."""
    def verdict(bad, what="levels"):
        return "met" if not bad else "not met (%s %s)" % (what, compress(bad))
    out = []
    out.append(("levels 1 to 5 won in at least 95 % of seeds",
                verdict([l for l in rates if l <= 5 and rates[l] < 95])))
    mid = [rates[l] for l in range(11, 31) if l in rates]
    if mid:
        mean = sum(mid) / len(mid)
        out.append(("levels 11 to 30 average at most 90 %",
                    "met (%.1f %%)" % mean if mean <= 90 else "not met (%.1f %%)" % mean))
    out.append(("levels 71 to 80 between 50 and 70 %",
                verdict([l for l in rates if l >= 71 and not 50 <= rates[l] <= 70])))
    out.append(("no level below 45 %", verdict([l for l in rates if rates[l] < 45])))
    easy = breathers(rates)
    # the first breather may come once three levels lie behind, by level 12 at the latest
    gaps, prev = [], 0
    for l in easy + [max(rates) + 1]:
        if l - prev > 12:
            gaps.append("%d to %d" % (prev + 1, l - 1))
        prev = l
    out.append(("a breather (10 points above the mean of the three before) every 8 to 12 levels",
                ("met" if not gaps else "not met (none in levels %s)" % ", ".join(gaps))
                + "; breathers at %s" % (compress(easy) or "none")))
    drops = []
    for l in sorted(rates):
        before = [rates[k] for k in range(l - 5, l) if k in rates]
        if len(before) == 5 and rates[l] < sum(before) / 5 - 15:
            drops.append(l)
    out.append(("no level more than 15 points below the mean of the five before it", verdict(drops)))
    blocks = []
    for start in range(1, max(rates) + 1, 10):
        values = [shots[l] for l in range(start, start + 10) if shots.get(l) is not None]
        if values:
            blocks.append((start, statistics.median(values)))
    falls = [b[0] for a, b in zip(blocks, blocks[1:]) if b[1] < a[1]]
    out.append(("median shots rise with the level (the median of each block of ten, %s)"
                % ", ".join(fmt(m) for _, m in blocks), verdict(falls, "blocks from")))
    return out


PLAY_WORDS = {
    "stars": "plays for stars (until the score earns three stars or the board comes within four rows of the"
             " danger line, a shot that frees the key counts only as a good shot, and one that scores more"
             " comes first)",
    "key": "frees the key at the first chance",
}


def section(rows, seeds, levels_missing, stuck, player, plays):
    paragraphs = [
        "The autoplay bot (`orbvolley-sim --autoplay LEVEL --seeds 0-%d`) plays each level once per seed; the seed"
        " decides the deal. It sees what a player sees (the grid, the shot on the launcher and the next one), may"
        " swap, uses no items, and aims with the board's own rules." % (seeds - 1),
        "It plays every level with two hands. The best hand aims perfectly, shoots as soon as the shot is on the"
        " launcher and %s (`--play %s`), so it finds shots a person would not. A player's hand misses its aim by"
        " a random angle (normally distributed, standard deviation %g°, `--aim-error`), takes %g s to aim each"
        " shot (`--aim-frames %d`) while the board creeps on, and %s (`--play %s`); the bot plans for that"
        " hand, one shot ahead. The best hand, playing for stars, looks two shots ahead: its best first shots are"
        " weighed with the best shot after them (the one beside the launcher, or the one on it after a swap). The targets of the difficulty curve are judged on the player's hand. Shots, score and stars"
        " are medians of the games won; the star shares count the games won with two stars or more and with"
        " three." % (PLAY_WORDS[plays["bot"]], plays["bot"], player[0], player[1] / 60.0, player[1],
                     PLAY_WORDS[plays["player"]], plays["player"]),
        "Stars are earned against the level's target score, level × 3000 + 18000: more than 55 % of it earns"
        " two, all of it three. Falls score by the order rule (the n-th bubble of one fall scores n - 1"
        " times its base), so the points come from big pieces falling at once.",
        "Remade by `tools/bot/bot_report.sh` (or `cmake --build BUILD --target bot-report`).",
    ]
    lines = [HEADING, ""]
    for text in paragraphs:
        lines += textwrap.wrap(text, width=104, break_on_hyphens=False) + [""]
    lines.append("| Level | Best: win rate | Best: shots | Best: score | Best: three stars | Player: win rate"
                 " | Player: shots | Player: score | Player: 2+ stars | Player: 3 stars |")
    lines.append("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        b, p = r["bot"], r["player"]
        lines.append("| %d | %d %% | %s | %s | %d %% | %d %% | %s | %s | %d %% | %d %% |" % (
            r["level"], b["rate"], fmt(b["shots"]), fmt(b["score"]), share(b["three"], b["games"]),
            p["rate"], fmt(p["shots"]), fmt(p["score"]), share(p["two"], p["won"]), share(p["three"], p["won"])))
    lines.append("")
    lines.append("Targets of the player's hand:")
    lines.append("")
    targets = curve_targets({r["level"]: r["player"]["rate"] for r in rows},
                            {r["level"]: r["player"]["shots"] for r in rows})
    won = sum(r["player"]["won"] for r in rows)
    two = share(sum(r["player"]["two"] for r in rows), won)
    three = share(sum(r["player"]["three"] for r in rows), won)
    targets.append(("of the games won, 35 to 60 % earn two stars or more", ("met" if 35 <= two <= 60 else "not met") + " (%d %%)" % two))
    targets.append(("of the games won, 10 to 25 % earn three stars", ("met" if 10 <= three <= 25 else "not met") + " (%d %%)" % three))
    short = [r["level"] for r in rows if share(r["bot"]["three"], r["bot"]["games"]) < 25]
    targets.append(("the best hand earns three stars in at least a quarter of the seeds of every level",
                    "met" if not short else "not met (levels %s)" % compress(short)))
    for target, verdict in targets:
        lines.append("- %s: %s." % (target, verdict))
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


def plot(rows, path):
    """Three panels against level: win rates, the player's median shots, star shares (python3-pil)."""
    from PIL import Image, ImageDraw, ImageFont
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14)
    except OSError:
        font = ImageFont.load_default()
    levels = [r["level"] for r in rows]
    w, panel, left, right, top = 1200, 260, 60, 20, 30
    img = Image.new("RGB", (w, top + 3 * (panel + 40)), "white")
    d = ImageDraw.Draw(img)
    x_of = lambda l: left + (l - 1) * (w - left - right) / max(1, max(levels) - 1)
    p = lambda r: r["player"]
    b = lambda r: r["bot"]
    panels = [
        ("Win rate, %", 100, [("player", (200, 40, 40), lambda r: p(r)["rate"]),
                              ("best hand", (60, 60, 200), lambda r: b(r)["rate"])]),
        ("Median shots to win", None, [("player", (200, 40, 40), lambda r: p(r)["shots"]),
                                       ("best hand", (60, 60, 200), lambda r: b(r)["shots"])]),
        ("Stars, % of games", 100, [("player: 2+ stars of wins", (230, 150, 0), lambda r: share(p(r)["two"], p(r)["won"])),
                                    ("player: 3 stars of wins", (200, 40, 40), lambda r: share(p(r)["three"], p(r)["won"])),
                                    ("best hand: 3 stars of seeds", (60, 60, 200), lambda r: share(b(r)["three"], b(r)["games"]))]),
    ]
    for i, (title, top_value, series) in enumerate(panels):
        y0 = top + i * (panel + 40)
        values = [f(r) for _, _, f in series for r in rows if f(r) is not None]
        high = top_value or max(10, (int(max(values or [1]) / 10) + 1) * 10)
        y_of = lambda v: y0 + panel - v * panel / high
        d.text((left, y0 - 22), title, fill="black", font=font)
        for k in range(0, 11):
            v = high * k / 10
            d.line([(left, y_of(v)), (w - right, y_of(v))], fill=(225, 225, 225))
            if k % 2 == 0:
                d.text((5, y_of(v) - 8), fmt(v), fill="black", font=font)
        for l in range(10, max(levels) + 1, 10):
            d.line([(x_of(l), y0), (x_of(l), y0 + panel)], fill=(225, 225, 225))
            d.text((x_of(l) - 8, y0 + panel + 2), str(l), fill="black", font=font)
        lx = w - right - 260
        for j, (name, colour, f) in enumerate(series):
            pts = [(x_of(r["level"]), y_of(f(r))) for r in rows if f(r) is not None]
            if len(pts) > 1:
                d.line(pts, fill=colour, width=2)
            for x, y in pts:
                d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=colour)
            d.line([(lx, y0 + 8 + 16 * j), (lx + 20, y0 + 8 + 16 * j)], fill=colour, width=3)
            d.text((lx + 26, y0 + 16 * j), name, fill="black", font=font)
    img.save(path)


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
    ap.add_argument("--seeds", type=int, default=60)
    ap.add_argument("--levels", default="1-80")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--doc", default=os.path.join(ROOT, "docs", "levels.md"))
    ap.add_argument("--max-shots", type=int, default=400)
    ap.add_argument("--maps", default="", help="play the maps N.tmx of this folder instead of the assets' (a draft)")
    ap.add_argument("--player", default="1.5:60",
                    help="the player's hand: aim error in degrees and frames spent aiming each shot")
    ap.add_argument("--bot-play", default="stars", choices=("stars", "key"),
                    help="the best hand: play for stars (the key kept for later) or free the key at the first chance")
    ap.add_argument("--player-play", default="key", choices=("stars", "key"),
                    help="the player's hand: play for stars or free the key at the first chance")
    ap.add_argument("--plot", default=os.path.join(ROOT, "docs", "levels-curve.png"),
                    help="PNG of win rate, shots and stars against level ('' for none)")
    ap.add_argument("--json", default="", help="also save every game's figures to this file")
    ap.add_argument("--reuse", action="append", default=[],
                    help="take the games of a file saved by --json for the levels it holds instead of playing them"
                         " (may be given more than once; the file must hold the same number of seeds)")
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
    plays = {"bot": args.bot_play, "player": args.player_play}
    results = {}
    for path in args.reuse:
        try:
            with open(path) as f:
                saved = json.load(f)
            for key, games in saved.items():
                level, name = key.split()
                if int(level) in present and name in hands and len(games) == args.seeds:
                    results[(int(level), name)] = [tuple(g) for g in games]
        except (OSError, ValueError) as err:
            print("bot_report: %s: %s" % (path, err), file=sys.stderr)
            return 2
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {}
        # The player's games are the longer ones: start them first.
        for name in ("player", "bot"):
            for l in present:
                if (l, name) in results:
                    continue
                mp = os.path.join(folder, "%d.tmx" % l) if args.maps else None
                futures[pool.submit(play, args.sim, l, args.seeds, args.max_shots, hands[name], plays[name], mp)] = (l, name)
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
    text = section(rows, args.seeds, missing, stuck, player, plays)
    write_doc(args.doc, text)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"%d %s" % k: v for k, v in results.items()}, f)
    if args.plot:
        plot(rows, args.plot)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
