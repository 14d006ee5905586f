# Where the bubbles of a level sit on the 480 x 720 playing screen when play begins, and which
# cells a shot from the launcher can reach straight or off one side wall. The level generator
# uses it to prove that each level's key is buried and that nothing starts below the danger line.
#
# The model leans to the safe side: the key is taken a little larger than a bubble and every
# other bubble a little smaller, a landing that finds its cell taken lets the shot fly on through
# the bubble it touched, and the board is tried at every height it passes in the opening seconds.

import math

import numpy as np

import board as B
import kinds as K

S = 47.0                     # bubble diameter and column pitch
PITCH = 41.0                 # row pitch
LEFT_X = 38.5                # column 0 of even rows
ROW0_Y = 634.5               # row 0 before the board moves
CEILING_Y = 658.0
FLOOR_Y = 211.0              # the lowest the danger line goes (146 + 65 above the bottom)
LAUNCHER = (240.0, 126.0)
RECOIL = 10.0
MIN_X, MAX_X = 38.5, 441.5   # the shot's centre stays between the walls
CONTACT = S / 2              # a shot touches an inner bubble when the centres are S/2 apart
EDGE_CONTACT = S             # ... and a bubble in an edge column from its wall side at S
AIM_MIN, AIM_MAX = 20.0, 160.0   # directions accepted, degrees from the right (the -160..-20 cone)
SCROLL_SPEED = 240.0
FRAME = 1.0 / 60.0
SWEEP_AHEAD = 50.0           # the contact sweep looks up to two frames ahead, past a wall too

KEY_MARGIN = 1.5             # the key is taken this much larger (whole-unit distances, sampling)
BLOCK_RADIUS = CONTACT + 0.15   # other bubbles: just enough to close the hairline gaps of the
                                # packing, which the whole-unit distances of the game close too


def cell_xy(r, c, offset=0.0):
    return (LEFT_X + S * c + (S / 2 if r % 2 else 0.0), ROW0_Y - PITCH * r + offset)


def danger_line(height):
    """(danger line y, scroll excess) for a map of `height` rows."""
    d = CEILING_Y - S * (height + 2) - S / 2
    if d < FLOOR_Y:
        return FLOOR_Y, FLOOR_Y - d
    return d, 0.0


def opening(grid, height, seconds=2.0):
    """The board's heights in the first `seconds` of play: a list of offsets (how far the board
    has moved up from its built position), the first being the one at which play begins."""
    danger, excess = danger_line(height)
    mid = danger + (CEILING_Y - danger) / 2 + S / 2
    off = 0.0
    if excess > 0:
        while off < excess:
            off += SCROLL_SPEED * FRAME
    offsets = [off]
    if not grid:
        return offsets
    lowest = max(r for r, _ in grid)
    right = max(c for r, c in grid if r == lowest)
    speed = -9.5 if excess > 0 else 0.0
    for _ in range(int(seconds / FRAME)):
        off += speed * FRAME
        y = cell_xy(lowest, right, off)[1]
        tip = CEILING_Y + off
        if not (y >= mid and tip >= CEILING_Y and excess <= 0):
            depth = int((CEILING_Y - int(y)) // PITCH) if CEILING_Y - int(y) >= 0 else -1
            speed = -100.0 if depth <= 5 else -9.5
        offsets.append(off)
    return offsets


def offsets_to_try(grid, height):
    """A handful of board heights covering the opening, the start first."""
    offs = opening(grid, height)
    start, low = offs[0], min(offs)
    out = [start, start + 3.9]
    step = 6.0
    v = start - step
    while v > low:
        out.append(v)
        v -= step
    out.append(low)
    out.append(low - 10.0)
    return out


# ---------------------------------------------------------------- flights

class Outcome:
    """How one traced shot ends: event is "key", "land" (cell: the landing cell), "ceiling"
    (cell: the ceiling cell), "blast" or "laser" (cell: the bubble that goes off), or "far" (a
    second wall, or off the board). `touched` is the bubble the shot ended against, `popped` the
    bubbles it flew through on the way (or, for a steel ball, burst), `clearance` how near the
    flight came to touching the key (distance between centres minus S/2), `length` the path."""
    __slots__ = ("event", "cell", "touched", "popped", "clearance", "length", "walls")

    def __init__(self, event, cell, touched, popped, clearance, length, walls):
        self.event, self.cell, self.touched = event, cell, touched
        self.popped, self.clearance, self.length = popped, clearance, length
        self.walls = walls

    def key(self):
        return (self.event, self.cell, self.touched, self.popped)


STEEL_QUIET_Y = 510.0      # a steel ball above this height touches without effect


class Flight:
    """Tracer of straight and one-wall flights over one board at one height.

    mode "plain": an ordinary shot; "bomb": a bomb shot, which goes off at the first bubble it
    touches; "steel": a steel ball, which bursts its way through and stops only at a diamond
    wall low on the screen. block_radius and key_margin set how generously contacts count.
    retry: None lets a shot whose landing cell is taken fly on through the bubble it touched
    (the careful reading, for proofs); a length follows it frame by frame instead, the way the
    game looks again from the shot's new position every frame (for play)."""

    def __init__(self, grid, offset, mode="plain", block_radius=BLOCK_RADIUS, key_margin=KEY_MARGIN,
                 retry=None):
        self.retry = retry
        self.grid = grid
        self.offset = offset
        self.mode = mode
        self.tip = CEILING_Y + offset
        self.key_margin = key_margin
        if mode == "steel":
            self.top = self.tip if self.tip < STEEL_QUIET_Y else 720.0
        else:
            self.top = self.tip - S   # the ceiling band
        cells = sorted(grid)
        self.cells = cells
        self.index = {cell: i for i, cell in enumerate(cells)}
        self.bx = np.array([cell_xy(r, c, offset)[0] for r, c in cells])
        self.by = np.array([cell_xy(r, c, offset)[1] for r, c in cells])
        self.kinds = [grid[cell] for cell in cells]
        keys = [i for i, k in enumerate(self.kinds) if k == K.KEY]
        self.key = keys[0] if keys else None
        self.radius = np.full(len(cells), float(block_radius))
        # -1 for column 0 (wall side: left), +1 for column 8, 0 elsewhere
        self.edge_sign = np.array([-1.0 if c == 0 else (1.0 if c == 8 else 0.0) for _, c in cells])
        if self.key is not None:
            self.radius[self.key] = 0.0      # the key is traced on its own
            self.edge_sign[self.key] = 0.0

    def _entries(self, ax, ay, adx, ady, alive):
        """Entry distance of each ray into each bubble's contact region (inf for none): a circle
        of the block radius, and for the edge columns a circle of EDGE_CONTACT on the wall side."""
        fx = ax[:, None] - self.bx[None, :]
        fy = ay[:, None] - self.by[None, :]
        b = fx * adx[:, None] + fy * ady[:, None]
        ff = fx * fx + fy * fy
        out = np.full(fx.shape, np.inf)
        for edge in (False, True):
            r2 = EDGE_CONTACT ** 2 if edge else self.radius[None, :] ** 2
            disc = b * b - (ff - r2)
            with np.errstate(invalid="ignore"):
                sq = np.sqrt(np.where(disc >= 0, disc, np.nan))
            t1, t2 = -b - sq, -b + sq
            ok = (disc >= 0) & (t2 >= 0) & alive
            if not edge:
                ok &= self.radius[None, :] > 0
            lo = np.maximum(t1, 0.0)
            hi = t2
            if edge:
                sign = self.edge_sign[None, :]
                ok &= sign != 0
                # the wall side: sign * (x + t dx - bx) > 0
                a = sign * adx[:, None]
                c0 = sign * fx
                with np.errstate(divide="ignore", invalid="ignore"):
                    cut = -c0 / a
                lo = np.where(a > 0, np.maximum(lo, cut), lo)
                hi = np.where(a < 0, np.minimum(hi, cut), hi)
                ok &= ~((a == 0) & (c0 <= 0))
                ok &= lo <= hi
            out = np.minimum(out, np.where(ok, lo, np.inf))
        return out

    def _key_entry(self, px, py, dx, dy, tmax):
        """First t in [0, tmax] at which the point p + t d touches the key (or None), and the
        closest approach of the centres along the stretch."""
        kx, ky = self.bx[self.key], self.by[self.key]
        fx, fy = px - kx, py - ky
        b = fx * dx + fy * dy
        tc = min(max(-b, 0.0), tmax)
        closest = math.hypot(fx + tc * dx, fy + tc * dy)
        best = None
        t = _circle_entry(fx, fy, dx, dy, CONTACT + self.key_margin)
        if t is not None and t <= tmax:
            best = t
        col = self.cells[self.key][1]
        if col in (0, 8):
            span = _circle_span(fx, fy, dx, dy, EDGE_CONTACT + self.key_margin)
            if span:
                lo, hi = max(span[0], 0.0), min(span[1], tmax)
                sign = -1.0 if col == 0 else 1.0
                a, c0 = sign * dx, sign * fx
                if abs(a) < 1e-12:
                    if c0 <= 0:
                        lo = hi + 1
                elif a > 0:
                    lo = max(lo, -c0 / a)
                else:
                    hi = min(hi, -c0 / a)
                if lo <= hi and (best is None or lo < best):
                    best = lo
        return best, closest

    def trace(self, angles):
        """Traces one shot per aim direction (degrees from the right, 20 to 160). Returns the
        outcomes and, per shot, a signature of the events on its way (to find where
        neighbouring directions part)."""
        n = len(angles)
        rad = np.radians(np.asarray(angles, dtype=float))
        dx, dy = np.cos(rad), np.sin(rad)
        px = LAUNCHER[0] - RECOIL * dx
        py = LAUNCHER[1] - RECOIL * dy
        m = len(self.cells)
        alive = np.ones((n, m), dtype=bool)
        walls = np.zeros(n, dtype=int)
        done = np.zeros(n, dtype=bool)
        length = np.zeros(n)
        out = [None] * n
        popped = [[] for _ in range(n)]
        clearance = np.full(n, np.inf)
        signature = [[] for _ in range(n)]

        def finish(i, event, cell=None, touched=None):
            out[i] = Outcome(event, cell, touched, tuple(popped[i]), float(clearance[i]),
                             float(length[i]), int(walls[i]))
            done[i] = True

        for _ in range(200):
            act = np.nonzero(~done)[0]
            if len(act) == 0:
                break
            ax, ay, adx, ady = px[act], py[act], dx[act], dy[act]
            if m:
                tent = self._entries(ax, ay, adx, ady, alive[act])
                jmin = np.argmin(tent, axis=1)
                tbub = tent[np.arange(len(act)), jmin]
            else:
                jmin = np.zeros(len(act), dtype=int)
                tbub = np.full(len(act), np.inf)
            with np.errstate(divide="ignore", invalid="ignore"):
                twall = np.where(adx < 0, (MIN_X - ax) / adx, np.where(adx > 0, (MAX_X - ax) / adx, np.inf))
                tceil = np.maximum((self.top - ay) / ady, 0.0)
            for idx, i in enumerate(act):
                x, y, ddx, ddy = ax[idx], ay[idx], adx[idx], ady[idx]
                tb, tw, tc = tbub[idx], twall[idx], tceil[idx]
                tend = min(tb, tw, tc)
                if self.key is not None:
                    tk, closest = self._key_entry(x, y, ddx, ddy, tend)
                    clearance[i] = min(clearance[i], closest - CONTACT)
                    if tk is not None:
                        length[i] += tk
                        signature[i].append(("key",))
                        finish(i, "key", self.cells[self.key], self.cells[self.key])
                        continue
                if tw <= tb and tw <= tc:
                    wx, wy = x + tw * ddx, y + tw * ddy
                    length[i] += tw
                    if self.key is not None:
                        # the contact sweep runs ahead of the shot, past the wall
                        tk, _ = self._key_entry(wx, wy, ddx, ddy, SWEEP_AHEAD)
                        if tk is not None:
                            signature[i].append(("key",))
                            finish(i, "key", self.cells[self.key], self.cells[self.key])
                            continue
                    walls[i] += 1
                    signature[i].append(("wall",))
                    if walls[i] >= 2:
                        finish(i, "far")
                        continue
                    px[i], py[i] = (MIN_X if ddx < 0 else MAX_X), wy
                    dx[i] = -ddx
                    continue
                if tc <= tb:
                    cx, cy = x + tc * ddx, y + tc * ddy
                    length[i] += tc
                    if self.key is not None:
                        # ... and ahead of it before the ceiling rule takes it
                        tk, _ = self._key_entry(cx, cy, ddx, ddy, SWEEP_AHEAD)
                        if tk is not None:
                            signature[i].append(("key",))
                            finish(i, "key", self.cells[self.key], self.cells[self.key])
                            continue
                    if self.mode != "plain":
                        signature[i].append(("top",))
                        finish(i, "far")
                        continue
                    cell = self._ceiling_cell(cx)
                    signature[i].append(("ceiling", cell))
                    if cell in self.grid and cell not in popped[i] and self.grid[cell] != K.SHADOW:
                        finish(i, "far")
                    else:
                        finish(i, "ceiling", cell)
                    continue
                j = int(jmin[idx])
                qx, qy = x + tb * ddx, y + tb * ddy
                length[i] += tb
                kind = self.kinds[j]
                cell = self.cells[j]
                signature[i].append(("touch", j))
                if self.mode == "bomb":
                    finish(i, "blast", cell, cell)
                    continue
                if kind in (K.BOMB, K.FIRE):
                    finish(i, "blast", cell, cell)
                    continue
                if self.mode == "steel":
                    quiet = qy > STEEL_QUIET_Y
                    if not quiet and kind in (K.LASER_LEFT, K.LASER_RIGHT):
                        finish(i, "laser", cell, cell)
                        continue
                    if not quiet and kind == K.DIAMOND:
                        finish(i, "far", None, cell)
                        continue
                    if not quiet:
                        popped[i].append(cell)
                    alive[i, j] = False
                    px[i], py[i] = qx, qy
                    continue
                if kind in (K.LASER_LEFT, K.LASER_RIGHT):
                    finish(i, "laser", cell, cell)
                    continue
                if kind in K.PASS_THROUGH:
                    popped[i].append(cell)
                    alive[i, j] = False
                    px[i], py[i] = qx, qy
                    continue
                verdict = self._landing(cell, qx, qy, set(popped[i]))
                if verdict[0] == "land":
                    finish(i, "land", verdict[1], cell)
                    continue
                if verdict[0] == "bounce":
                    dx[i] = -ddx
                    px[i], py[i] = verdict[1], qy
                    alive[i, j] = False
                    continue
                if not self.retry:
                    # the cell is taken: the shot flies on through this bubble
                    alive[i, j] = False
                    px[i], py[i] = qx, qy
                    continue
                # the cell is taken: the shot flies on, and each following frame looks again
                # from wherever it has got to
                res = self._retry(qx, qy, ddx, ddy, int(walls[i]), popped[i], alive[i])
                walls[i] = res[1]
                length[i] += res[2]
                if res[0] == "resume":
                    px[i], py[i], dx[i] = res[3], res[4], res[5]
                    continue
                signature[i].append((res[3],))
                finish(i, res[3], res[4], res[5])
        for i in range(n):
            if out[i] is None:
                finish(i, "far")
        return out, [tuple(s) for s in signature]

    def _retry(self, x, y, dx, dy, walls, popped, alive):
        """Follows a shot whose landing found its cell taken, one frame step at a time, the way
        the contact search of each new frame starts from the shot's own position. Returns
        ("resume", walls, length, x, y, dx) to go on tracing, or ("finish", walls, length,
        event, cell, touched)."""
        step = self.retry
        travelled = 0.0
        for _ in range(80):
            x += step * dx
            y += step * dy
            travelled += step
            if x < MIN_X or x > MAX_X:
                x = MIN_X if x < MIN_X else MAX_X
                dx = -dx
                walls += 1
                if walls >= 2:
                    return ("finish", walls, travelled, "far", None, None)
            if y >= self.top:
                return ("resume", walls, travelled, x, y, dx)
            if self.key is not None:
                kx, ky = self.bx[self.key], self.by[self.key]
                if math.hypot(kx - x, ky - y) <= CONTACT + self.key_margin:
                    return ("finish", walls, travelled, "key", self.cells[self.key], self.cells[self.key])
            d = np.hypot(self.bx - x, self.by - y)
            side = self.edge_sign * (x - self.bx) > 0
            inside = alive & (((d <= self.radius) & (self.radius > 0)) | (side & (d <= EDGE_CONTACT)))
            if not inside.any():
                return ("resume", walls, travelled, x, y, dx)
            js = np.nonzero(inside)[0]
            j = int(min(js, key=lambda t: self.cells[t]))   # the highest row answers
            kind, cell = self.kinds[j], self.cells[j]
            if kind in K.PASS_THROUGH:
                popped.append(cell)
                alive[j] = False
                return ("resume", walls, travelled, x, y, dx)
            if kind in (K.BOMB, K.FIRE):
                return ("finish", walls, travelled, "blast", cell, cell)
            if kind in (K.LASER_LEFT, K.LASER_RIGHT):
                return ("finish", walls, travelled, "laser", cell, cell)
            verdict = self._landing(cell, x, y, set(popped))
            if verdict[0] == "land":
                return ("finish", walls, travelled, "land", verdict[1], cell)
            if verdict[0] == "bounce":
                alive[j] = False
                return ("resume", walls, travelled, verdict[1], y, -dx)
        return ("finish", walls, travelled, "far", None, None)

    def _ceiling_cell(self, x):
        col = min(int((x - LEFT_X + S / 2) // S), 8)
        col = max(col, 0)
        bx = cell_xy(0, col)[0]
        if (0, col) in self.grid and x < bx:
            return (0, col - 1) if col > 0 else (0, 0)
        if (0, col) in self.grid and x > bx:
            col = min(col + 1, 8)
        if col == 8 and (0, 8) in self.grid:
            return (1, 8)
        return (0, col)

    def _landing(self, cell, qx, qy, gone):
        """The landing rule for a shot touching the bubble in `cell` at (qx, qy)."""
        r, c = cell
        xx, xy = self.bx[self.index[cell]], self.by[self.index[cell]]
        dist = math.hypot(xx - qx, xy - qy)
        if dist == 0:
            a = 180.0
        else:
            theta = math.degrees(math.acos(max(-1.0, min(1.0, (xx - qx) / dist))))
            a = 180.0 - theta if qy >= xy else theta - 180.0

        def free(rc):
            return rc not in self.grid or rc in gone

        ll = max(c - 1, 0) if r % 2 == 0 else c
        lr = c if r % 2 == 0 else min(c + 1, 8)
        if 90 <= a <= 120:
            return ("bounce", xx - S / 2)
        if 60 <= a < 90:
            return ("bounce", xx + S / 2)
        if -20 <= a < 60:
            # past the last column counts as free: the target is outside and the shot flies on
            target = (r, c + 1) if (c + 1 > 8 or free((r, c + 1))) else (r + 1, lr)
        elif -90 <= a < -20:
            if free((r + 1, lr)):
                target = (r + 1, lr)
            elif qx < cell_xy(r + 1, lr)[0]:
                target = (r + 1, ll)
            else:
                target = (r, min(c + 1, 8))
        elif -160 <= a < -90:
            if free((r + 1, ll)):
                target = (r + 1, ll)
            elif qx > cell_xy(r + 1, ll)[0]:
                target = (r + 1, lr)
            else:
                target = (r, c - 1)
        else:
            target = (r, c - 1) if (c - 1 < 0 or free((r, c - 1))) else (r + 1, ll)
        tr, tc = target
        if tc < 0 or tc > 8 or tr < 0 or not free(target):
            return ("taken",)
        return ("land", target)


def _circle_span(fx, fy, dx, dy, radius):
    b = fx * dx + fy * dy
    c = fx * fx + fy * fy - radius * radius
    disc = b * b - c
    if disc < 0:
        return None
    s = math.sqrt(disc)
    t1, t2 = -b - s, -b + s
    if t2 < 0:
        return None
    return (t1, t2)


def _circle_entry(fx, fy, dx, dy, radius):
    span = _circle_span(fx, fy, dx, dy, radius)
    if span is None:
        return None
    return max(span[0], 0.0)


def reach(grid, offset, step=0.05, depth=14, mode="plain"):
    """Every outcome of straight and one-wall shots over the aiming cone at one board height,
    as (angle, Outcome) pairs. Rays are laid `step` degrees apart and, wherever two neighbours
    end differently, split further `depth` times, so thin openings are found too."""
    flight = Flight(grid, offset, mode=mode)
    count = int(round((AIM_MAX - AIM_MIN) / step)) + 1
    angles = list(np.linspace(AIM_MIN, AIM_MAX, count))
    outs, sigs = flight.trace(angles)
    results = list(zip(angles, outs))
    spans = [(angles[i], sigs[i], angles[i + 1], sigs[i + 1])
             for i in range(count - 1) if sigs[i] != sigs[i + 1]]
    for _ in range(depth):
        if not spans:
            break
        mids = [(a + b) / 2 for a, _, b, _ in spans]
        mouts, msigs = flight.trace(mids)
        results.extend(zip(mids, mouts))
        nxt = []
        for (a, sa, b, sb), m, sm in zip(spans, mids, msigs):
            if sm != sa:
                nxt.append((a, sa, m, sm))
            if sm != sb:
                nxt.append((m, sm, b, sb))
        spans = nxt[:6000]
    return results


# ---------------------------------------------------------------- verdicts

def one_shot_wins(grid, outcomes):
    """Outcomes of a single plain shot that free the key at once (a colour group or a pop that
    drops it, a touched bomb or laser that takes it). Returns a list of descriptions."""
    keys = B.key_cells(grid)
    if not keys:
        return []
    key = keys[0]
    found = []
    seen = set()
    for _angle, o in outcomes:
        if o.key() in seen:
            continue
        seen.add(o.key())
        g = grid
        if o.popped:
            g, gone = B.remove_and_drop(grid, o.popped)
            if key in gone:
                found.append("popping %s drops the key" % (list(o.popped),))
                continue
        if o.event == "blast":
            _, gone = B.remove_and_drop(g, B.blast_cells(g, o.cell))
            if key in gone:
                found.append("the bomb at %s frees the key" % (o.cell,))
        elif o.event == "laser":
            if key in B.sweep_cells(g, o.cell):
                found.append("the laser at %s sweeps the key" % (o.cell,))
        elif o.event in ("land", "ceiling"):
            for colour in range(7):
                g2 = dict(g)
                g2[o.cell] = colour
                group = B.colour_group(g2, o.cell, colour)
                if len(group) < 3:
                    continue
                _, gone = B.remove_and_drop(g2, group)
                if key in gone:
                    found.append("a %s shot landing at %s drops the key" % (K.NAMES[colour], o.cell))
                    break
    return found


def bomb_reach(grid, offset):
    """Whether a bomb shot (a dealt special, which goes off at the first bubble it touches) can
    free the key at once, straight or off one wall."""
    keys = B.key_cells(grid)
    if not keys:
        return False
    key = keys[0]
    seen = set()
    for _angle, o in reach(grid, offset, step=0.1, depth=6, mode="bomb"):
        if o.event == "key":
            return True
        if o.event != "blast" or o.key() in seen:
            continue
        seen.add(o.key())
        _, gone = B.remove_and_drop(grid, B.blast_cells(grid, o.cell))
        if key in gone:
            return True
    return False


def steel_reach(grid, offset):
    """Whether a steel ball (a dealt special that bursts its way through, stopped only by a
    diamond wall low on the screen) touches the key straight or off one wall."""
    if not B.key_cells(grid):
        return False
    return any(o.event == "key" for _, o in reach(grid, offset, step=0.1, depth=6, mode="steel"))


def check_level(grid, height):
    """The self-check of one level. Returns a dict of findings; "faults" lists what breaks the
    rules a level must keep, the other entries are figures for the design notes."""
    faults = []
    keys = B.key_cells(grid)
    if len(keys) != 1:
        faults.append("%d keys (exactly one wanted)" % len(keys))
    for cell, k in grid.items():
        if k == K.TWO_COLOUR or not (0 <= k <= 39):
            faults.append("cell %s holds kind %d" % (cell, k))
        if not (0 <= cell[1] <= 8 and 0 <= cell[0] < height):
            faults.append("cell %s outside the map" % (cell,))
    # a bubble with no path to the ceiling row hangs from nothing: the board would drop it at the
    # first fall search, and until then a shot could stick to it in mid-air
    for r, c in sorted(B.loose(grid)):
        faults.append("row %d column %d hangs from nothing (no path to the ceiling row)" % (r, c))
    danger, excess = danger_line(height)
    offsets = offsets_to_try(grid, height)
    lowest_gap = None
    for off in opening(grid, height):
        for (r, c) in grid:
            gap = cell_xy(r, c, off)[1] - S / 2 - danger
            lowest_gap = gap if lowest_gap is None else min(lowest_gap, gap)
    if lowest_gap is not None and lowest_gap < 0:
        faults.append("a bubble reaches the danger line in the opening (%.1f below)" % -lowest_gap)
    result = {"faults": faults, "danger": danger, "excess": excess, "offsets": offsets,
              "danger_gap": lowest_gap, "clearance": None, "one_shot": [], "bomb": False,
              "steel": False, "rays": 0}
    if len(keys) != 1:
        return result
    key = keys[0]
    # the key must hang on something other than bubbles a shot pops by flying through
    solid = {c: k for c, k in grid.items() if k not in K.PASS_THROUGH}
    if key not in B.hanging(solid):
        faults.append("the key at %s hangs only by bubbles that pop when touched" % (key,))
    clearance = None
    one_shot = set()
    for off in offsets:
        results = reach(grid, off)
        result["rays"] += len(results)
        touched = [a for a, o in results if o.event == "key"]
        if touched:
            faults.append("a shot aimed at %.3f degrees touches the key (board moved %.1f)"
                          % (-touched[0], off))
            break
        c = min(o.clearance for _, o in results)
        clearance = c if clearance is None else min(clearance, c)
        one_shot.update(one_shot_wins(grid, results))
        if off == offsets[0]:
            result["bomb"] = bomb_reach(grid, off)
            result["steel"] = steel_reach(grid, off)
    for w in sorted(one_shot):
        faults.append("one shot wins: " + w)
    result["clearance"] = clearance
    result["one_shot"] = sorted(one_shot)
    return result
