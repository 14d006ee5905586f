"""Vector icons (masks) for buttons and items: play, pause, arrows, note, speaker,
question mark, cart, restart, coin, fire, wave, video."""

import math

import numpy as np

import gfx


def play(c, cx, cy, s):
    return gfx.grow(gfx.polygon(c, [(cx - 0.42 * s, cy - 0.55 * s), (cx + 0.58 * s, cy),
                                    (cx - 0.42 * s, cy + 0.55 * s)]), 0, c.ss)


def pause(c, cx, cy, s):
    return np.maximum(gfx.rrect(c, cx - 0.42 * s, cy - 0.5 * s, cx - 0.12 * s, cy + 0.5 * s, 0.08 * s),
                      gfx.rrect(c, cx + 0.12 * s, cy - 0.5 * s, cx + 0.42 * s, cy + 0.5 * s, 0.08 * s))


def arrow_left(c, cx, cy, s):
    head = gfx.polygon(c, [(cx - 0.6 * s, cy), (cx - 0.02 * s, cy - 0.5 * s), (cx - 0.02 * s, cy + 0.5 * s)])
    shaft = gfx.rrect(c, cx - 0.15 * s, cy - 0.2 * s, cx + 0.58 * s, cy + 0.2 * s, 0.06 * s)
    return np.maximum(head, shaft)


def arrow_right(c, cx, cy, s):
    return _mirror(c, arrow_left, cx, cy, s)


def _mirror(c, fn, cx, cy, s):
    m = fn(c, c.w - cx, cy, s)
    return m[:, ::-1].copy()


def chevrons_right(c, cx, cy, s):
    m = np.zeros((c.H, c.W), np.float32)
    for dx in (-0.28, 0.22):
        x = cx + dx * s
        m = np.maximum(m, gfx.lines(c, [(x - 0.2 * s, cy - 0.4 * s), (x + 0.2 * s, cy), (x - 0.2 * s, cy + 0.4 * s)],
                                    0.2 * s))
    return m


def restart(c, cx, cy, s):
    """Circular arrow."""
    r = 0.42 * s
    w = 0.17 * s
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in np.linspace(math.radians(-60), math.radians(220), 40)]
    arc = gfx.lines(c, pts, w)
    a = math.radians(-60)
    tipx, tipy = cx + r * math.cos(a), cy + r * math.sin(a)
    # arrow head pointing along the arc (clockwise at its start -> points up-right)
    tx, ty = -math.sin(a), math.cos(a)      # tangent (direction of increasing angle)
    tx, ty = -tx, -ty
    nx, ny = math.cos(a), math.sin(a)
    hs = 0.3 * s
    head = gfx.polygon(c, [(tipx + tx * hs, tipy + ty * hs), (tipx + nx * hs * 0.7, tipy + ny * hs * 0.7),
                           (tipx - nx * hs * 0.7, tipy - ny * hs * 0.7)])
    return np.maximum(arc, head)


def note(c, cx, cy, s):
    h1 = gfx.ellipse(c, cx - 0.3 * s, cy + 0.32 * s, 0.17 * s, 0.13 * s, angle=math.radians(-20))
    h2 = gfx.ellipse(c, cx + 0.28 * s, cy + 0.22 * s, 0.17 * s, 0.13 * s, angle=math.radians(-20))
    st1 = gfx.rrect(c, cx - 0.19 * s, cy - 0.42 * s, cx - 0.11 * s, cy + 0.32 * s, 0.02 * s)
    st2 = gfx.rrect(c, cx + 0.39 * s, cy - 0.52 * s, cx + 0.47 * s, cy + 0.22 * s, 0.02 * s)
    beam = gfx.polygon(c, [(cx - 0.19 * s, cy - 0.42 * s), (cx + 0.47 * s, cy - 0.56 * s),
                           (cx + 0.47 * s, cy - 0.38 * s), (cx - 0.19 * s, cy - 0.24 * s)])
    return np.maximum.reduce([h1, h2, st1, st2, beam])


def speaker(c, cx, cy, s, waves=True):
    box = gfx.rrect(c, cx - 0.5 * s, cy - 0.16 * s, cx - 0.22 * s, cy + 0.16 * s, 0.04 * s)
    cone = gfx.polygon(c, [(cx - 0.3 * s, cy - 0.16 * s), (cx + 0.02 * s, cy - 0.45 * s),
                           (cx + 0.02 * s, cy + 0.45 * s), (cx - 0.3 * s, cy + 0.16 * s)])
    m = np.maximum(box, cone)
    if waves:
        for r in (0.22, 0.42):
            pts = [(cx + 0.05 * s + r * s * math.cos(a), cy + r * s * math.sin(a))
                   for a in np.linspace(-0.9, 0.9, 20)]
            m = np.maximum(m, gfx.lines(c, pts, 0.1 * s))
    return m


def slash(c, cx, cy, s):
    return gfx.lines(c, [(cx - 0.5 * s, cy - 0.5 * s), (cx + 0.5 * s, cy + 0.5 * s)], 0.16 * s)


def question(c, cx, cy, s):
    f = gfx.font("display", s * 1.25 * c.ss)
    return gfx.text_mask(c, "?", f, cx, cy + 0.05 * s, 0)


def cart(c, cx, cy, s):
    basket = gfx.polygon(c, [(cx - 0.42 * s, cy - 0.3 * s), (cx + 0.5 * s, cy - 0.3 * s),
                             (cx + 0.36 * s, cy + 0.16 * s), (cx - 0.3 * s, cy + 0.16 * s)])
    handle = gfx.lines(c, [(cx - 0.62 * s, cy - 0.5 * s), (cx - 0.46 * s, cy - 0.5 * s),
                           (cx - 0.3 * s, cy + 0.16 * s), (cx - 0.34 * s, cy + 0.3 * s),
                           (cx + 0.4 * s, cy + 0.3 * s)], 0.09 * s)
    w1 = gfx.circle(c, cx - 0.24 * s, cy + 0.46 * s, 0.1 * s)
    w2 = gfx.circle(c, cx + 0.3 * s, cy + 0.46 * s, 0.1 * s)
    return np.maximum.reduce([basket, handle, w1, w2])


def house(c, cx, cy, s):
    roof = gfx.polygon(c, [(cx - 0.58 * s, cy - 0.02 * s), (cx, cy - 0.55 * s), (cx + 0.58 * s, cy - 0.02 * s)])
    body = gfx.rrect(c, cx - 0.38 * s, cy - 0.1 * s, cx + 0.38 * s, cy + 0.48 * s, 0.04 * s)
    door = gfx.rrect(c, cx - 0.1 * s, cy + 0.14 * s, cx + 0.1 * s, cy + 0.5 * s, 0.03 * s)
    return np.clip(np.maximum(roof, body) - door, 0, 1)


def wave(c, cx, cy, s):
    m = np.zeros((c.H, c.W), np.float32)
    for k, dy in enumerate((-0.25, 0.05, 0.35)):
        pts = [(cx + x * s, cy + dy * s + 0.1 * s * math.sin(x * 7.5 + k)) for x in np.linspace(-0.5, 0.5, 40)]
        m = np.maximum(m, gfx.lines(c, pts, 0.13 * s))
    return m


def video(c, cx, cy, s):
    body = gfx.rrect(c, cx - 0.55 * s, cy - 0.34 * s, cx + 0.55 * s, cy + 0.34 * s, 0.12 * s)
    tri = gfx.polygon(c, [(cx - 0.14 * s, cy - 0.2 * s), (cx + 0.24 * s, cy), (cx - 0.14 * s, cy + 0.2 * s)])
    return np.clip(body - tri, 0, 1)


def close_x(c, cx, cy, s):
    return np.maximum(gfx.lines(c, [(cx - 0.4 * s, cy - 0.4 * s), (cx + 0.4 * s, cy + 0.4 * s)], 0.22 * s),
                      gfx.lines(c, [(cx + 0.4 * s, cy - 0.4 * s), (cx - 0.4 * s, cy + 0.4 * s)], 0.22 * s))


def padlock(c, cx, cy, s):
    shackle = gfx.ring(c, cx, cy - 0.18 * s, 0.3 * s, 0.17 * s)
    shackle = shackle * (gfx.grid(c)[1] < cy - 0.05 * s)
    legs = np.maximum(gfx.rrect(c, cx - 0.3 * s, cy - 0.2 * s, cx - 0.17 * s, cy + 0.05 * s, 0),
                      gfx.rrect(c, cx + 0.17 * s, cy - 0.2 * s, cx + 0.3 * s, cy + 0.05 * s, 0))
    body = gfx.rrect(c, cx - 0.42 * s, cy - 0.02 * s, cx + 0.42 * s, cy + 0.52 * s, 0.1 * s)
    hole = np.maximum(gfx.circle(c, cx, cy + 0.2 * s, 0.08 * s),
                      gfx.rrect(c, cx - 0.035 * s, cy + 0.2 * s, cx + 0.035 * s, cy + 0.36 * s, 0.02 * s))
    return np.maximum.reduce([shackle, legs, body]), hole


def star(c, cx, cy, r, inner=0.47):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    m = gfx.polygon(c, pts)
    return gfx.grow(gfx.grow(m, -r * 0.06, c.ss), r * 0.06, c.ss)


def gear(c, cx, cy, s):
    """A cog with eight teeth and a hole: the options button."""
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        pts = []
        for along, across in ((0.28, -0.11), (0.56, -0.08), (0.56, 0.08), (0.28, 0.11)):
            pts.append((cx + along * s * ca - across * s * sa, cy + along * s * sa + across * s * ca))
        teeth.append(gfx.polygon(c, pts))
    body = gfx.circle(c, cx, cy, 0.4 * s)
    hole = gfx.circle(c, cx, cy, 0.16 * s)
    return np.clip(np.maximum.reduce(teeth + [body]) - hole, 0, 1)
