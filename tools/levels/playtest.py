#!/usr/bin/python3
# A rough playtest for level design: plays each level many times with a simple greedy player on
# a model of the board (the deal with its 48-bit generator, straight and one-wall aiming, groups,
# falls, specials, the creeping board and the danger line) and prints win rates and shot counts.
# It is an estimate to tune the design table with; the game's own autoplay is the measure.
#
#   /usr/bin/python3 tools/levels/playtest.py --seeds 10            # all levels
#   /usr/bin/python3 tools/levels/playtest.py --only 1-10 --seeds 20 --jobs 8

import argparse
import os
import sys
import tomllib
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import board as B          # noqa: E402
import geometry as G       # noqa: E402
import kinds as K          # noqa: E402
import make_levels as M    # noqa: E402

FRAME = 1.0 / 60.0
JUMP = 0.4                 # the next shot's jump onto the launcher
SWAP = 0.2
RECOIL = 0.05
THINK = 0.15               # a player's aiming time per shot
SHOT_SPEED = 1500.0
MAX_TIME = 600.0
AIM_STEP = 0.25


class Lrand48:
    """The POSIX 48-bit generator (srand48 / lrand48)."""

    def __init__(self, seed):
        self.x = ((seed & 0xFFFFFFFF) << 16) | 0x330E

    def next(self):
        self.x = (0x5DEECE66D * self.x + 0xB) & ((1 << 48) - 1)
        return self.x >> 17


PAIRS = []
_ORDER = [K.BLUE, K.CYAN, K.GREEN, K.ORANGE, K.PURPLE, K.RED, K.YELLOW]
for _a in _ORDER:
    for _b in _ORDER:
        if _a != _b:
            PAIRS.append((_a, _b))


class Game:
    def __init__(self, grid, height, level, seed, log=None):
        self.log = log
        self.rng = Lrand48(seed)
        self.pairs = [PAIRS[self.rng.next() % 42], PAIRS[self.rng.next() % 42]]
        if any(k == K.SHADOW for k in grid.values()):
            self.rng = Lrand48(1000 + seed)   # shadows reseed from the clock
        self.grid = dict(grid)
        self.pair_of = {}
        self.level = level
        self.specials = 0
        self.danger, self.excess = G.danger_line(height)
        self.mid = self.danger + (G.CEILING_Y - self.danger) / 2 + G.S / 2
        self.off = G.opening(grid, height, 0.0)[0]
        self.speed = -9.5 if self.excess > 0 else 0.0
        self.t = 0.0
        self.flags = {"rising": -1.0, "up": -1.0, "down": -1.0}
        self.state = "playing"
        self.shots = 0
        self.coins = 0
        self.removed = 0
        self.current = None
        self.next = None
        self.winner = None
        self.deal()
        self.deal()

    # -- the deal
    def draw(self):
        r = self.rng.next() % 101
        if r <= 85 or self.specials > self.level + 2:
            r2 = self.rng.next() % 101
            if self.level <= 5:
                return self.rng.next() % 7
            if r2 <= 10:
                return K.MYSTERY
            return self.rng.next() % 9
        self.specials += 1
        return 9 + self.rng.next() % 3

    def deal(self):
        self.current = self.next
        k = self.draw()
        entry = 2 * k
        if self.current is not None and self.current[1] == entry:
            entry += 1
        self.next = (k, entry)

    def pair(self, shot):
        return self.pairs[shot[1] - 16] if shot[0] == K.TWO_COLOUR else None

    # -- the board's motion
    def lowest_y(self):
        if not self.grid:
            return None
        r = max(r for r, _ in self.grid)
        return G.cell_xy(r, 0, self.off)[1]

    def advance(self, seconds):
        frames = max(1, int(round(seconds / FRAME)))
        for _ in range(frames):
            if self.state != "playing":
                return
            self.off += self.speed * FRAME
            self.t += FRAME
            y = self.lowest_y()
            if y is None:
                self.state = "won"
                return
            tip = G.CEILING_Y + self.off
            if not (y >= self.mid and tip >= G.CEILING_Y and self.excess <= 0):
                e = int((G.CEILING_Y - int(y)) // G.PITCH)
                if self.flags["rising"] > self.t:
                    v = -100 if e <= 0 else (-9.5 if e <= 5 else 70)
                elif self.flags["up"] > self.t:
                    v = -100 if e <= 0 else (-9.5 if e <= 5 else 150)
                elif self.flags["down"] > self.t:
                    v = -100 if e <= 0 else (-9.5 if e <= 5 else -150)
                else:
                    v = -100 if e <= 5 else -9.5
                self.speed = v
            if y - G.S / 2 < self.danger:
                self.state = "lost"
                return

    # -- rules on a grid (used both to play and to judge a move)
    def collect(self, g, pairs, start, colour, into):
        todo = [start]
        into.add(start)
        while todo:
            cell = todo.pop()
            for n in B.neighbours(*cell):
                if n in into or n not in g:
                    continue
                k = g[n]
                if k == K.TWO_COLOUR:
                    ok = colour in pairs.get(n, ())
                else:
                    ok = K.is_colourful(k) and (k == colour or k == K.RAINBOW)
                if ok:
                    into.add(n)
                    todo.append(n)
        return into

    def group_of(self, g, pairs, cell):
        k = g[cell]
        if k == K.TWO_COLOUR:
            a, b = pairs[cell]
            grp = self.collect(g, pairs, cell, a, set())
            return self.collect(g, pairs, cell, b, grp)
        if k == K.RAINBOW:
            grp = {cell}
            for i in range(9):
                part = set()
                for n in B.neighbours(*cell):
                    if n in g and n not in grp and (g[n] == K.RAINBOW or g[n] == i):
                        self.collect(g, pairs, n, i, part)
                part.discard(cell)
                if len(part) >= 2:
                    grp |= part
            return grp
        if K.is_plain(k):
            return self.collect(g, pairs, cell, k, set())
        return {cell}

    def resolve(self, g, pairs, shot, outcome):
        """Plays one outcome on grid g (changed in place). Returns (result, removed, flags)
        with result "win", "lose" or None."""
        removed = 0
        flags = set()
        result = None
        key = B.key_cells(g)
        key = key[0] if key else None

        def take(cells):
            nonlocal removed, result
            pending = [c for c in cells if c in g]
            while pending:
                for c in pending:
                    if c not in g:
                        continue
                    k = g[c]
                    if k == K.KEY:
                        result = "win"
                    if k == K.RISE:
                        flags.add("up")
                    if k == K.FALL:
                        flags.add("down")
                    del g[c]
                    pairs.pop(c, None)
                    removed += 1
                falling = B.loose(g)
                extra = []
                for c in falling:
                    k = g[c]
                    if k in (K.BOMB, K.FIRE):
                        extra.extend(B.blast_cells(g, c))
                    elif k in (K.LASER_LEFT, K.LASER_RIGHT):
                        extra.extend(B.sweep_cells(g, c))
                pending = list(falling) + [c for c in extra if c not in falling]

        kind = shot[0]
        if outcome.event == "key":
            return "win", 0, flags
        if outcome.popped:
            take(outcome.popped)
            if result:
                return result, removed, flags
        if outcome.event in ("blast", "laser") and outcome.cell not in g and kind != K.BOMB:
            return result, removed, flags
        if outcome.event == "blast":
            cells = B.blast_cells(g, outcome.cell)
            take(cells)
            flags.add("rising")
            return result, removed, flags
        if outcome.event == "laser":
            cells = B.sweep_cells(g, outcome.cell)
            for c in cells:
                if g.get(c) == K.KEY:
                    result = "win"
                if c in g:
                    del g[c]
                    removed += 1
            flags.add("rising")
            return result, removed, flags
        if outcome.event == "ceiling" and kind == K.BOMB:
            cells = B.blast_cells(g, outcome.cell)
            take(cells)
            return result, removed, flags
        if outcome.event not in ("land", "ceiling"):
            return result, removed, flags
        cell = outcome.cell
        if kind in (K.BOMB, K.STEEL):
            return result, removed, flags
        g[cell] = kind
        if kind == K.TWO_COLOUR:
            pairs[cell] = self.pair(shot)
        touched = outcome.touched
        tk = g.get(touched) if touched else None
        if tk == K.DEATH:
            return "lose", removed, flags
        if tk is not None and K.target_colour(tk) is not None:
            colour = K.target_colour(tk)
            for n in B.neighbours(*touched):
                if n in g and K.is_plain(g[n]):
                    g[n] = colour
            g[touched] = colour
            return result, removed, flags
        grp = self.group_of(g, pairs, cell)
        if len(grp) >= 3:
            take(grp)
            flags.add("rising")
        return result, removed, flags

    # -- the player
    def options(self, shot):
        mode = "bomb" if shot[0] == K.BOMB else ("steel" if shot[0] == K.STEEL else "plain")
        flight = G.Flight(self.grid, self.off, mode=mode, block_radius=24.0, key_margin=0.5,
                          retry=SHOT_SPEED * FRAME)
        n = int((G.AIM_MAX - G.AIM_MIN) / AIM_STEP) + 1
        angles = [G.AIM_MIN + i * AIM_STEP for i in range(n)]
        outs, _ = flight.trace(angles)
        seen = {}
        for a, o in zip(angles, outs):
            k = o.key()
            if k not in seen:
                seen[k] = (a, o)
        return list(seen.values())

    def cover(self, g):
        key = B.key_cells(g)
        if not key:
            return 0
        return B.cover_depth(g, key[0])

    def judge(self, shot, outcome):
        g = dict(self.grid)
        pairs = dict(self.pair_of)
        before = self.cover(g)
        result, removed, flags = self.resolve(g, pairs, shot, outcome)
        if result == "win":
            return 1e9
        if result == "lose":
            return -1e9
        if outcome.event == "far" and shot[0] != K.STEEL:
            return -50.0
        score = 12.0 * removed + 30.0 * (before - self.cover(g))
        # a fall wall drops the board about 75 units, a rise wall lifts it about 150
        shift = (-75.0 if "down" in flags else 0.0) + (150.0 if "up" in flags else 0.0)
        score += shift * 0.3
        if g:
            low = max(r for r, _ in g)
            y = G.cell_xy(low, 0, self.off)[1] - G.S / 2 + min(shift, 0.0)
            margin = y - self.danger
            if margin < 0:
                return -1e8
            score -= max(0.0, 90.0 - margin) * 1.5
        if removed == 0 and outcome.event in ("land", "ceiling") and outcome.cell in g:
            k = g[outcome.cell]
            same = sum(1 for n in B.neighbours(*outcome.cell) if g.get(n) == k and K.is_plain(k))
            score += 6.0 * same - 1.5 * outcome.cell[0]
        return score

    def play(self):
        while self.state == "playing" and self.t < MAX_TIME:
            self.advance(JUMP + THINK)
            if self.state != "playing":
                break
            choices = [(False, self.current)]
            if self.next and self.next[0] != self.current[0]:
                choices.append((True, self.next))
            best = None
            for swapped, shot in choices:
                for a, o in self.options(shot):
                    s = self.judge(shot, o) - (1.0 if swapped else 0.0)
                    if best is None or s > best[0]:
                        best = (s, swapped, shot, a, o)
            _, swapped, shot, _a, o = best
            if swapped:
                self.current, self.next = self.next, self.current
                self.advance(SWAP)
                if self.state != "playing":
                    break
            self.advance(RECOIL + o.length / SHOT_SPEED)
            if self.state != "playing":
                break
            self.shots += 1
            result, removed, flags = self.resolve(self.grid, self.pair_of, shot, o)
            self.removed += removed
            if self.log:
                self.log("low %6.1f t %6.2f off %7.1f shot %-10s %s %-7s %-8s touched %-8s removed %3d %s" % (
                    (self.lowest_y() or 0) - G.S / 2 - self.danger, self.t, self.off, K.NAMES[shot[0]], "swap" if swapped else "    ", o.event,
                    o.cell, o.touched, removed, result or ""))
            if "rising" in flags:
                self.flags["rising"] = self.t + 0.35
            if "up" in flags:
                self.flags["up"] = self.t + 1.0
            if "down" in flags:
                self.flags["down"] = self.t + 0.5
            if result == "win":
                self.state = "won"
                self.winner = K.NAMES[shot[0]] if shot[0] > 6 else "colour"
                break
            if result == "lose":
                self.state = "lost"
                break
            self.deal()
        if self.state == "playing":
            self.state = "lost"
        return self.state == "won", self.shots, self.t, self.winner


def _run(job):
    n, grid, height, seed = job
    won, shots, t, winner = Game(grid, height, n, seed).play()
    return n, seed, won, shots, t, winner


def main(argv):
    ap = argparse.ArgumentParser(description="Estimate level difficulty with a simple player.")
    ap.add_argument("--table", default=os.path.join(HERE, "levels.toml"))
    ap.add_argument("--only", default="")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--trace", type=int, default=-1, help="play this seed of one level, shot by shot")
    args = ap.parse_args(argv)
    with open(args.table, "rb") as f:
        table = tomllib.load(f).get("level", [])
    wanted = set()
    for part in filter(None, args.only.split(",")):
        a, _, b = part.partition("-")
        wanted.update(range(int(a), int(b or a) + 1))
    jobs = []
    for entry in sorted(table, key=lambda e: e["n"]):
        if wanted and entry["n"] not in wanted:
            continue
        grid, height = M.build_level(entry)
        for seed in range(args.seeds):
            jobs.append((entry["n"], grid, height, seed))
    if args.trace >= 0:
        n, grid, height, _ = next(j for j in jobs)
        g = Game(grid, height, n, args.trace, log=print)
        print(g.play(), g.state)
        return 0
    results = {}
    with Pool(args.jobs) as pool:
        for n, seed, won, shots, t, winner in pool.imap_unordered(_run, jobs):
            results.setdefault(n, []).append((won, shots, t, winner))
    print("level  win%  shots(won)  time(won)  won by")
    for n in sorted(results):
        rs = results[n]
        wins = [r for r in rs if r[0]]
        rate = 100.0 * len(wins) / len(rs)
        shots = sum(r[1] for r in wins) / len(wins) if wins else 0
        tt = sum(r[2] for r in wins) / len(wins) if wins else 0
        by = {}
        for r in wins:
            by[r[3]] = by.get(r[3], 0) + 1
        print("%5d  %4.0f  %10.1f  %9.1f  %s" % (n, rate, shots, tt,
              " ".join("%s %d" % kv for kv in sorted(by.items(), key=lambda kv: -kv[1]))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
