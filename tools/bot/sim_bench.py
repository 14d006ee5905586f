#!/usr/bin/python3
"""Headless frames per second of orbvolley-sim on a typical level: times the program on scenarios
of a known number of frames and takes off the cost of starting up (a scenario of one frame).
The load is the autoplay bot playing the level over several seeds in one process, as the bot
figures are made: the game's frames and the bot's planning of every shot on copies of the board.
(bench_SimBench splits the two: the cost of one frame, and of one plan.)

usage: sim_bench.py --sim PATH/orbvolley-sim [--level 40] [--runs 5] [--seeds 20]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time


def run(sim, args, runs):
    """Median wall time of `runs` runs, and the standard output of the last."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    times, out = [], ""
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run([sim] + args, capture_output=True, text=True, env=env, check=True).stdout
        times.append(time.perf_counter() - start)
    return statistics.median(times), out


def scenario(sim, body, runs):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(body, f)
        path = f.name
    try:
        wall, out = run(sim, [path], runs)
    finally:
        os.unlink(path)
    report = json.loads(out)
    return wall, report


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", required=True)
    ap.add_argument("--level", type=int, default=40)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seeds", type=int, default=20)
    args = ap.parse_args()
    level = args.level

    startup, _ = scenario(args.sim, {"level": level, "actions": []}, args.runs)
    # The bot playing the level over several seeds in one process (as the bot figures are made).
    wall, out = run(args.sim, ["--autoplay", str(level), "--seeds", "0-%d" % (args.seeds - 1)], args.runs)
    games = [json.loads(line) for line in out.splitlines()]
    frames = sum(g["frame"] for g in games)
    shots = sum(g["autoplay"]["shots"] for g in games)
    print("| Load | Frames | Wall time | Frames per second |")
    print("|---|---:|---:|---:|")
    print("| the autoplay bot, %d games of level %d (%d shots) | %d | %.2f s | %.0f |"
          % (len(games), level, shots, frames, wall, frames / wall))
    print()
    print("Everything counts: starting the program (%.2f s alone), building each game, the frames and the bot's"
          " planning (%.0f ms a shot on average, all included)." % (startup, 1000 * wall / max(1, shots)))

if __name__ == "__main__":
    main()
