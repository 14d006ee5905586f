# Colour fills for the open cells of a level layout: bands, waves, chevrons, stripes, rings,
# blobs, flowers, spirals, quilts and clustered random colours. Each fill gives every cell a
# palette slot; the same name, parameters and seed always give the same colours.

import math
import random

import board as B

ROW_STEP = 41.0 / 47.0      # a row pitch in bubble diameters


def xy(cell):
    """Cell centre in bubble diameters, x measured from column 4 of an even row."""
    r, c = cell
    return c + 0.5 * (r % 2) - 4.0, r * ROW_STEP


def cube(cell):
    r, c = cell
    q = c - (r - (r & 1)) // 2
    return q, r, -q - r


def hex_distance(a, b):
    qa, ra, sa = cube(a)
    qb, rb, sb = cube(b)
    return max(abs(qa - qb), abs(ra - rb), abs(sa - sb))


def mirror(cell):
    """The cell across the board's axis (x 226.5): even rows c <-> 8 - c, odd rows c <-> 7 - c;
    column 8 of an odd row has no partner (None)."""
    r, c = cell
    if r % 2 == 0:
        return (r, 8 - c)
    return (r, 7 - c) if c <= 7 else None


def _num(args, i, default):
    try:
        return float(args[i])
    except (IndexError, ValueError):
        return default


def _cell_arg(args, i, default):
    try:
        r, c = args[i].split(",")
        return int(r), int(c)
    except (IndexError, ValueError):
        return default


def fill(cells, slots, scheme, seed):
    """Palette slot (0 .. slots - 1) for each of `cells` by the fill `scheme`, a string such as
    "bands 2" or "blobs 7 mirror". Returns (dict cell -> slot, error or None)."""
    words = scheme.split()
    if not words:
        return {}, "empty fill"
    name, args = words[0], [w for w in words[1:] if w not in ("mirror", "nomirror")]
    symmetric = "mirror" in words
    rng = random.Random(seed * 7919 + 17)
    cells = sorted(cells)
    out = {}
    if name == "bands":
        k = _num(args, 0, 1)
        shift = _num(args, 1, 0)
        for cell in cells:
            out[cell] = int((cell[0] + shift) // k)
    elif name == "waves":
        k = _num(args, 0, 2)
        amp = _num(args, 1, 0.9)
        freq = _num(args, 2, 0.9)
        for cell in cells:
            x, y = xy(cell)
            out[cell] = int(math.floor((y + amp * math.sin(freq * x)) / (k * ROW_STEP)))
    elif name == "chevrons":
        k = _num(args, 0, 1.5)
        slope = _num(args, 1, 0.8)
        for cell in cells:
            x, y = xy(cell)
            out[cell] = int(math.floor((y + slope * abs(x)) / (k * ROW_STEP)))
    elif name == "stripes":
        k = _num(args, 0, 2)
        lean = _num(args, 1, 1)
        for cell in cells:
            r, c = cell
            x, _ = xy(cell)
            out[cell] = int(math.floor((x - lean * 0.5 * r + 100) / k))
    elif name == "columns":
        k = _num(args, 0, 2)
        for cell in cells:
            x, _ = xy(cell)
            out[cell] = int(math.floor((abs(x) + 0.5) / k))
    elif name == "rings":
        centre = _cell_arg(args, 0, (0, 4))
        k = _num(args, 1, 1)
        for cell in cells:
            out[cell] = int(hex_distance(cell, centre) // k)
    elif name == "quilt":
        kx = _num(args, 0, 3)
        ky = _num(args, 1, 2)
        for cell in cells:
            x, y = xy(cell)
            out[cell] = int(math.floor((x + 100) / kx) + math.floor(y / (ky * ROW_STEP)))
    elif name == "spiral":
        centre = _cell_arg(args, 0, (3, 4))
        k = _num(args, 1, 2)
        cx, cy = xy(centre)
        for cell in cells:
            x, y = xy(cell)
            a = math.atan2(y - cy, x - cx) / (2 * math.pi)
            d = math.hypot(x - cx, y - cy)
            out[cell] = int(math.floor(d / k + a * 2))
    elif name == "flowers":
        # hexagons of seven: centres every (2, 1) steps in cube coordinates
        for cell in cells:
            q, r, _ = cube(cell)
            best = None
            for i in range(-12, 13):
                for j in range(-12, 13):
                    cq, cr = 2 * i + j, -i + 3 * j
                    d = max(abs(q - cq), abs(r - cr), abs((-q - r) - (-cq - cr)))
                    if best is None or d < best[0]:
                        best = (d, i * 3 + j * 5)
            out[cell] = best[1]
    elif name == "blobs":
        n = int(_num(args, 0, 6))
        pool = list(cells)
        seeds = []
        for cell in rng.sample(pool, min(n, len(pool))):
            seeds.append(cell)
            if symmetric and mirror(cell) in set(pool) and mirror(cell) != cell:
                seeds.append(mirror(cell))
        labels = {}
        for cell in cells:
            ds = [(hex_distance(cell, s), i) for i, s in enumerate(seeds)]
            labels[cell] = min(ds)[1]
        out = _colour_regions(labels, slots, rng)
        return _finish(out, cells, slots, symmetric, args, rng), None
    elif name == "random":
        passes = int(_num(args, 0, 2))
        out = {cell: rng.randrange(slots) for cell in cells}
        for _ in range(passes):
            nxt = {}
            for cell in cells:
                votes = [out[n] for n in B.neighbours(*cell) if n in out]
                if votes:
                    top = max(set(votes), key=lambda v: (votes.count(v), v == out[cell], -v))
                    nxt[cell] = top if votes.count(top) >= 3 else out[cell]
                else:
                    nxt[cell] = out[cell]
            out = nxt
        return _finish(out, cells, slots, symmetric, args, rng), None
    else:
        return {}, "unknown fill '%s'" % name
    return _finish({c: v % slots for c, v in out.items()}, cells, slots, symmetric, args, rng), None


def _colour_regions(labels, slots, rng):
    """Slots for labelled regions so that touching regions differ where the palette allows."""
    touching = {}
    for cell, lab in labels.items():
        touching.setdefault(lab, set())
        for n in B.neighbours(*cell):
            if n in labels and labels[n] != lab:
                touching[lab].add(labels[n])
    colour = {}
    start = rng.randrange(slots)
    for i, lab in enumerate(sorted(touching)):
        used = {colour[t] for t in touching[lab] if t in colour}
        choice = None
        for k in range(slots):
            cand = (start + i + k) % slots
            if cand not in used:
                choice = cand
                break
        colour[lab] = choice if choice is not None else (start + i) % slots
    return {cell: colour[lab] for cell, lab in labels.items()}


def _finish(out, cells, slots, symmetric, args, rng):
    if symmetric:
        for cell in cells:
            m = mirror(cell)
            r, c = cell
            left = c < 4 if r % 2 == 0 else c <= 3
            if m is not None and m in out and left:
                out[m] = out[cell]
    return {c: v % slots for c, v in out.items()}
