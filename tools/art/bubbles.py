"""Bubble, special-bubble, wall and item-ball pictures (Bubble/ and Prop/), and the
level-editor tile set built from them."""

import math

import numpy as np
from PIL import Image

import gfx
import style
from gfx import Canvas, hexrgb, lighten, darken, mix
from style import COLOURS, COLOUR_BY_NAME, WHITE, INK

S = 47                 # bubble picture size
R = 22.6               # ball radius inside it
C = S / 2.0
GLASS = hexrgb("#bfe9ff")


def _canvas(w=S, h=S):
    return Canvas(w, h, 4)


# ---------------------------------------------------------------- plain colours

def plain(name):
    base, sym = COLOUR_BY_NAME[name]
    c = _canvas()
    style.glossy_bubble(c, C, C, R, base, sym, sym_scale=0.46)
    return c.image()


def two_colour(a, b):
    ca, sa = COLOUR_BY_NAME[a]
    cb, sb = COLOUR_BY_NAME[b]
    c = _canvas()
    X, Y = gfx.grid(c)
    # a gently tilted seam: colour A on the left, colour B on the right
    seam = (X - C) + (Y - C) * 0.18
    t = np.clip(seam * 1.6 + 0.5, 0, 1)[..., None]
    field = np.array(ca, np.float32) * (1 - t) + np.array(cb, np.float32) * t
    style.sphere_body(c, C, C, R, mix(ca, cb, 0.5), rim=False, field_color=field)
    rim = gfx.ring(c, C, C, R, R - 1.4)
    c.paint(rim, field * 0.45, 0.6)
    # white seam line
    body = gfx.circle(c, C, C, R - 0.8)
    seam_line = np.clip(1 - np.abs(seam) / 0.9, 0, 1)
    c.paint(seam_line * body, WHITE, 0.9)
    style.draw_symbol(c, sa, C - 9.6, C + 1.5, 6.6, ca)
    style.draw_symbol(c, sb, C + 9.8, C + 0.5, 6.6, cb)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


# ---------------------------------------------------------------- glass bubbles

def glass_body(c, cx, cy, r, tint=GLASS, alpha=0.42):
    body = gfx.circle(c, cx, cy, r)
    d = gfx.radial_field(c, cx - 0.3 * r, cy - 0.35 * r, 1.45 * r)
    col = gfx.ramp(d, [(0, lighten(tint, 0.7)), (0.6, tint), (1.0, darken(tint, 0.35))])
    a = np.clip(0.25 + d * 0.45, 0, 0.85) * alpha / 0.42
    c.paint(body * a, col)
    rim = gfx.ring(c, cx, cy, r, r - 1.7)
    c.paint(rim, darken(tint, 0.5), 0.85)
    rim2 = gfx.ring(c, cx, cy, r - 1.7, r - 3.2)
    c.paint(rim2, lighten(tint, 0.6), 0.55)
    return body


def key_shape(c, cx, cy, s, angle=-40):
    """Mask of a key (bow ring, shaft, bit), size s ~ its length."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def P(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)
    bow = gfx.ring(c, *P(-0.3 * s, 0), 0.22 * s, 0.1 * s)
    shaft = gfx.polygon(c, [P(-0.1 * s, -0.06 * s), P(0.5 * s, -0.06 * s), P(0.5 * s, 0.06 * s),
                            P(-0.1 * s, 0.06 * s)])
    bit1 = gfx.polygon(c, [P(0.28 * s, 0.04 * s), P(0.38 * s, 0.04 * s), P(0.38 * s, 0.2 * s),
                           P(0.28 * s, 0.2 * s)])
    bit2 = gfx.polygon(c, [P(0.42 * s, 0.04 * s), P(0.5 * s, 0.04 * s), P(0.5 * s, 0.24 * s),
                           P(0.42 * s, 0.24 * s)])
    return np.maximum.reduce([bow, shaft, bit1, bit2])


def gold_fill(c, mask, y0, y1):
    t = gfx.linear_field(c, 0, y0, 0, y1)
    col = gfx.ramp(t, [(0, hexrgb("#fff6b0")), (0.45, hexrgb("#ffcf2a")), (1, hexrgb("#d07a08"))])
    edge = gfx.grow(mask, 1.0, c.ss)
    style.drop_shadow(c, edge, 0, 1.0, 0.8, 0.45)
    c.paint(edge, hexrgb("#6a3300"))
    c.paint(mask, col)


def key_bubble():
    c = _canvas()
    glass_body(c, C, C, R, hexrgb("#7fd8ff"), alpha=0.6)
    m = key_shape(c, C + 1, C + 1, 36, -40)
    gold_fill(c, m, C - 14, C + 14)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


def coin_disc(c, cx, cy, r):
    m = gfx.circle(c, cx, cy, r)
    edge = gfx.grow(m, 1.0, c.ss)
    style.drop_shadow(c, edge, 0, 1.0, 0.8, 0.45)
    c.paint(edge, hexrgb("#7a3d00"))
    t = gfx.linear_field(c, cx - r, cy - r, cx + r, cy + r)
    c.paint(m, gfx.ramp(t, [(0, hexrgb("#fff3a0")), (0.5, hexrgb("#ffc21f")), (1, hexrgb("#d77c06"))]))
    inner = gfx.ring(c, cx, cy, r * 0.78, r * 0.66)
    c.paint(inner, hexrgb("#c46a00"), 0.8)
    star = gfx.polygon(c, style.symbol_points("star", cx, cy - 0.04 * r, r * 0.48))
    c.paint(gfx.shift(star, 0, 0.5 * c.ss), hexrgb("#a85800"), 0.8)
    c.paint(star, hexrgb("#fff3b8"))


def coin_bubble():
    c = _canvas()
    glass_body(c, C, C, R, hexrgb("#ffe68a"), alpha=0.5)
    coin_disc(c, C, C + 0.5, 13.5)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


def chest(c, cx, cy, w):
    """A small treasure chest centred at (cx, cy), width w."""
    h = w * 0.78
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1 = cy - h / 2, cy + h / 2
    lid_y = y0 + h * 0.42
    whole = gfx.rrect(c, x0, y0, x1, y1, w * 0.14)
    style.drop_shadow(c, gfx.grow(whole, 1, c.ss), 0, 1.0, 0.8, 0.5)
    c.paint(gfx.grow(whole, 1.0, c.ss), hexrgb("#3b1a05"))
    t = gfx.linear_field(c, 0, y0, 0, y1)
    c.paint(whole, gfx.ramp(t, [(0, hexrgb("#c8773a")), (0.42, hexrgb("#8f4a1c")),
                                (0.43, hexrgb("#b5642c")), (1, hexrgb("#6c3412"))]))
    # coins peeking out of the lid gap
    gap = gfx.rrect(c, x0 + 1, lid_y - 1.2, x1 - 1, lid_y + 1.2, 1)
    c.paint(gap, hexrgb("#ffd84a"))
    for fx in (0.12, 0.5, 0.88):
        bx = x0 + w * fx
        band = gfx.rrect(c, bx - w * 0.07, y0, bx + w * 0.07, y1, 1)
        c.paint(band, gfx.ramp(t, [(0, hexrgb("#fff1a0")), (1, hexrgb("#d88a0c"))]))
    lock = gfx.rrect(c, cx - w * 0.11, lid_y - w * 0.08, cx + w * 0.11, lid_y + w * 0.2, 1.5)
    c.paint(gfx.grow(lock, 0.7, c.ss), hexrgb("#5a2a00"))
    c.paint(lock, hexrgb("#ffe066"))
    c.paint(gfx.circle(c, cx, lid_y + w * 0.05, w * 0.035), hexrgb("#5a2a00"))
    hi = gfx.rrect(c, x0 + 2, y0 + 1.2, x1 - 2, y0 + h * 0.16, 2)
    c.paint(hi, WHITE, 0.3)


def box_bubble():
    c = _canvas()
    glass_body(c, C, C, R, hexrgb("#ffcf8a"), alpha=0.5)
    chest(c, C, C + 1.5, 27)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


def dye_bubble(name):
    base, sym = COLOUR_BY_NAME[name]
    c = _canvas()
    glass_body(c, C, C, R, lighten(base, 0.82), alpha=0.8)
    rng = np.random.RandomState(1000 + [n for n, _, _ in COLOURS].index(name))
    body = gfx.circle(c, C, C, R - 2.2)
    # paint splash: a blob with spatters and drips running down
    splash = gfx.circle(c, C, C - 2.5, 11.5)
    for i in range(9):
        a = i * 2 * math.pi / 9 + rng.uniform(-0.2, 0.2)
        d = rng.uniform(9.5, 12.5)
        rr = rng.uniform(2.6, 4.4)
        splash = np.maximum(splash, gfx.circle(c, C + d * math.cos(a), C - 2.5 + d * math.sin(a), rr))
    for i in range(5):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(15, 18)
        splash = np.maximum(splash, gfx.circle(c, C + d * math.cos(a), C - 2 + d * math.sin(a),
                                               rng.uniform(1.2, 2.0)))
    for dx, ln in ((-6.5, 11), (1.5, 15), (8, 8.5)):
        drip = gfx.rrect(c, C + dx - 2.1, C, C + dx + 2.1, C + ln + 2, 2.1)
        splash = np.maximum(splash, drip)
        splash = np.maximum(splash, gfx.circle(c, C + dx, C + ln + 1, 2.9))
    splash = splash * body
    c.paint(gfx.shift(gfx.blur(splash, 2), 0, 3), darken(base, 0.6), 0.35)
    d = gfx.radial_field(c, C - 6, C - 8, 26)
    c.paint(splash, gfx.ramp(d, [(0, lighten(base, 0.35)), (0.5, base), (1, darken(base, 0.35))]))
    style.draw_symbol(c, sym, C, C - 2.5, 6.8, base)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


def split_bubble(name):
    """Three small balls of the colour in a dark shell that is breaking into three arcs:
    a dark field with three bright dots, the opposite of the dye bubble's light field."""
    base, sym = COLOUR_BY_NAME[name]
    c = _canvas()
    body = gfx.circle(c, C, C, R)
    d = gfx.radial_field(c, C - 4, C - 5, R * 1.3)
    c.paint(body, gfx.ramp(d, [(0, darken(base, 0.45)), (1, darken(base, 0.78))]))
    # the shell: three bright arcs with gaps where the Y-shaped split meets the rim
    X, Y = gfx.grid(c)
    ang = np.degrees(np.arctan2(Y - C, X - C))
    gap = np.zeros_like(ang)
    for a in (-90.0, 30.0, 150.0):
        off = np.abs((ang - a + 180.0) % 360.0 - 180.0)
        gap = np.maximum(gap, np.clip((11.0 - off) / 3.0, 0, 1))
    shell = gfx.ring(c, C, C, R, R - 2.6) * (1 - gap)
    c.paint(shell, lighten(base, 0.55))
    # the Y-shaped split between the balls, running out to the gaps in the shell
    split = gfx.lines(c, [(C, C), (C, C - R)], 1.4)
    for a in (30.0, 150.0):
        split = np.maximum(split, gfx.lines(c, [(C, C), (C + R * math.cos(math.radians(a)),
                                                         C + R * math.sin(math.radians(a)))], 1.4))
    c.paint(split * body, darken(base, 0.85), 0.9)
    mr = 8.6
    for a in (-150.0, -30.0, 90.0):
        x = C + 10.6 * math.cos(math.radians(a))
        y = C + 0.6 + 10.6 * math.sin(math.radians(a))
        ball = gfx.circle(c, x, y, mr)
        c.paint(gfx.shift(gfx.blur(ball, c.ss * 0.8), 0, c.ss * 0.9), (0, 0, 0), 0.45)
        style.sphere_body(c, x, y, mr, base)
        style.draw_symbol(c, sym, x, y, mr * 0.52, base)
        style.sphere_gloss(c, x, y, mr, base=base)
    style.sphere_gloss(c, C, C, R, strength=0.45, base=None)
    return c.image()


def mystery_bubble():
    c = _canvas()
    base = hexrgb("#9aa3c4")
    style.sphere_body(c, C, C, R, base)
    d = gfx.radial_field(c, C, C, R)
    c.paint(gfx.circle(c, C, C, R) * np.clip(1 - d, 0, 1) * 0.5, hexrgb("#e9ecff"))
    f = gfx.font("display", 34 * c.ss)
    q_out = gfx.text_mask(c, "?", f, C + 0.5, C + 2.5, 2.4)
    q = gfx.text_mask(c, "?", f, C + 0.5, C + 2.5, 0)
    c.paint(gfx.shift(gfx.blur(q_out, 2), 0, 4), INK, 0.4)
    c.paint(q_out, hexrgb("#2b2f63"))
    t = gfx.linear_field(c, 0, 8, 0, 40)
    c.paint(q, gfx.ramp(t, [(0, WHITE), (1, hexrgb("#c8cdf0"))]))
    style.sphere_gloss(c, C, C, R, base=base)
    return c.image()


def rainbow_bubble():
    c = _canvas()
    X, Y = gfx.grid(c)
    ang = (np.arctan2(Y - C, X - C) / (2 * math.pi) + 1.0) % 1.0
    hues = [hexrgb(h) for h in ("#ff3b3b", "#ff9a1a", "#ffe21a", "#3ed43b", "#1cc8f0",
                                "#3a5cff", "#b34cff", "#ff3b3b")]
    stops = [(i / 7.0, hues[i]) for i in range(8)]
    field = gfx.ramp(ang, stops)
    rr = np.sqrt((X - C) ** 2 + (Y - C) ** 2) / R
    field = field * (0.55 + 0.45 * np.clip(rr * 1.6, 0, 1))[..., None] + \
        (1 - (0.55 + 0.45 * np.clip(rr * 1.6, 0, 1)))[..., None]
    style.sphere_body(c, C, C, R, hexrgb("#8080c0"), rim=False, field_color=field)
    c.paint(gfx.ring(c, C, C, R, R - 1.3), hexrgb("#3a2a70"), 0.55)
    st = gfx.polygon(c, style.symbol_points("star", C, C, 6.5))
    c.paint(gfx.grow(st, 0.9, c.ss), hexrgb("#6a4aa0"), 0.7)
    c.paint(st, WHITE)
    style.sphere_gloss(c, C, C, R, base=None)
    return c.image()


def steel_ball():
    c = _canvas()
    body = gfx.circle(c, C, C, R)
    X, Y = gfx.grid(c)
    t = (Y - (C - R)) / (2 * R)
    col = gfx.ramp(t, [(0, hexrgb("#f4f8ff")), (0.3, hexrgb("#b9c4d6")), (0.5, hexrgb("#59667c")),
                       (0.56, hexrgb("#3a4558")), (0.75, hexrgb("#8d9ab0")), (1, hexrgb("#d6deea"))])
    c.paint(body, col)
    d = gfx.radial_field(c, C, C, R)
    c.paint(body * np.clip((d - 0.72) / 0.28, 0, 1), hexrgb("#222a38"), 0.8)
    c.paint(gfx.ring(c, C, C, R, R - 1.2), hexrgb("#1a2030"), 0.8)
    style.sphere_gloss(c, C, C, R, strength=1.0, base=None)
    return c.image()


def bomb():
    W = 56
    c = Canvas(W, W, 4)
    cx = cy = W / 2
    r = 21
    # fuse socket and cord towards the top right (the spark sits 20 px up and right)
    a = math.radians(-45)
    sx, sy = cx + (r - 1) * math.cos(a), cy + (r - 1) * math.sin(a)
    cap = gfx.polygon(c, [(sx + 5 * math.cos(a + 1.57) - 2 * math.cos(a), sy + 5 * math.sin(a + 1.57) - 2 * math.sin(a)),
                          (sx - 5 * math.cos(a + 1.57) - 2 * math.cos(a), sy - 5 * math.sin(a + 1.57) - 2 * math.sin(a)),
                          (sx - 5 * math.cos(a + 1.57) + 5 * math.cos(a), sy - 5 * math.sin(a + 1.57) + 5 * math.sin(a)),
                          (sx + 5 * math.cos(a + 1.57) + 5 * math.cos(a), sy + 5 * math.sin(a + 1.57) + 5 * math.sin(a))])
    base = hexrgb("#2d3350")
    style.sphere_body(c, cx, cy, r, base)
    c.paint(gfx.grow(cap, 0.8, c.ss), hexrgb("#15182a"))
    c.paint(cap, hexrgb("#8c93a8"))
    fuse_pts = [(sx + 4.5 * math.cos(a), sy + 4.5 * math.sin(a)), (cx + 19.5, cy - 23), (cx + 21, cy - 20)]
    c.paint(gfx.lines(c, fuse_pts, 3.4), hexrgb("#3a2410"))
    c.paint(gfx.lines(c, fuse_pts, 2.0), hexrgb("#c79a5a"))
    # spark
    spx, spy = cx + 20, cy - 20
    glow = gfx.blur(gfx.circle(c, spx, spy, 5), 8)
    c.paint(glow, hexrgb("#ffb020"), 0.9)
    st = gfx.polygon(c, style.symbol_points("star", spx, spy, 5.5))
    c.paint(st, hexrgb("#fff1a0"))
    # a red warning mark
    ex = gfx.text_mask(c, "!", gfx.font("display", 26 * c.ss), cx - 1, cy + 2, 0)
    exo = gfx.text_mask(c, "!", gfx.font("display", 26 * c.ss), cx - 1, cy + 2, 1.8)
    c.paint(exo, hexrgb("#7a0c12"))
    c.paint(ex, hexrgb("#ff5a48"))
    style.sphere_gloss(c, cx, cy, r, strength=0.9, base=hexrgb("#5a6aa0"))
    return c.image()


def fireball():
    W = 56
    c = Canvas(W, W, 4)
    cx = cy = W / 2
    X, Y = gfx.grid(c)
    ang = np.arctan2(Y - cy, X - cx)
    rr = np.sqrt((X - cx) ** 2 + (Y - cy) ** 2)
    # flame tongues: radius modulated by angle, curling clockwise (it spins)
    lick = 21 + 5.5 * (0.5 + 0.5 * np.sin(ang * 7 + rr * 0.35)) + 2 * np.sin(ang * 3 + 1)
    outer = np.clip((lick - rr) / 1.2, 0, 1)
    c.paint(gfx.blur(outer, 6), hexrgb("#ff5a00"), 0.55)
    c.paint(outer, gfx.ramp(rr / 28, [(0, hexrgb("#ffd23a")), (0.7, hexrgb("#ff7a10")), (1, hexrgb("#e8300a"))]))
    lick2 = 17 + 4 * (0.5 + 0.5 * np.sin(ang * 7 + rr * 0.35 + 1.2))
    mid = np.clip((lick2 - rr) / 1.2, 0, 1)
    c.paint(mid, hexrgb("#ffb21e"), 0.9)
    style.sphere_body(c, cx, cy, 15.5, hexrgb("#ff9a1a"), rim=False)
    d = gfx.radial_field(c, cx, cy, 15.5)
    c.paint(gfx.circle(c, cx, cy, 15.5) * np.clip(1 - d, 0, 1), hexrgb("#fff7c0"), 0.8)
    style.sphere_gloss(c, cx, cy, 15.5, strength=0.8, base=None)
    return c.image()


def shadow_bubble():
    """A pale, misty ghost bubble with dark eyes: light enough to stand out on the dark
    game background, see-through at its rim."""
    c = _canvas()
    body = gfx.circle(c, C, C, R)
    d = gfx.radial_field(c, C - 5, C - 6, R * 1.35)
    col = gfx.ramp(d, [(0, hexrgb("#f4f0ff")), (0.45, hexrgb("#d6ccf6")), (0.8, hexrgb("#a898dc")),
                       (1, hexrgb("#7a68b8"))])
    edge = np.clip((gfx.radial_field(c, C, C, R) - 0.72) / 0.28, 0, 1)
    c.paint(body * (0.95 - 0.3 * edge), col)
    # wisps of mist drifting across it
    n = gfx.noise(c, 9, 77, 3)
    c.paint(body * np.clip((n - 0.5) * 3.0, 0, 1), WHITE, 0.55)
    c.paint(body * np.clip((0.42 - n) * 3.0, 0, 1), hexrgb("#8c7cc8"), 0.35)
    c.paint(gfx.ring(c, C, C, R, R - 1.4), hexrgb("#5a4a96"), 0.7)
    # two dark eyes with a glint, and a small round mouth: a friendly ghost that pops when touched
    for ex in (C - 6, C + 6):
        c.paint(gfx.ellipse(c, ex, C - 1, 2.9, 3.9), hexrgb("#2a1d52"))
        c.paint(gfx.circle(c, ex - 0.9, C - 2.4, 1.0), WHITE, 0.9)
    c.paint(gfx.ellipse(c, C, C + 6.2, 1.8, 1.5), hexrgb("#2a1d52"), 0.8)
    style.sphere_gloss(c, C, C, R, strength=0.55, base=None)
    return c.image()


def laser(direction, width=87, core_x=None, beam=True):
    """Laser bubble: a metal ball with a red lens and a barrel pointing `direction`
    ('L' or 'R'); the picture is wider than the cell so the beam stub shows."""
    c = Canvas(width, S, 4)
    if core_x is None:
        core_x = width - C if direction == "L" else C
    sgn = -1 if direction == "L" else 1
    cy = C
    r = R if width > S else 17.5
    # beam stub beyond the barrel
    tip = core_x + sgn * (r + 10)
    if beam:
        end = 0 if direction == "L" else width
        X, Y = gfx.grid(c)
        along = np.clip((X - tip) * sgn / max(1, abs(end - tip)), 0, 1)
        inside = ((X - tip) * sgn >= -1)
        prof = np.exp(-((Y - cy) / 2.6) ** 2)
        glow = np.exp(-((Y - cy) / 6.0) ** 2)
        fade = (1 - along) ** 1.3 * inside
        c.paint(glow * fade, hexrgb("#ff2a6a"), 0.55)
        c.paint(prof * fade, hexrgb("#ffd0e0"), 0.95)
    # barrel
    bx0 = core_x + sgn * (r - 4)
    bx1 = core_x + sgn * (r + 9)
    x0, x1 = min(bx0, bx1), max(bx0, bx1)
    barrel = gfx.rrect(c, x0, cy - 6, x1, cy + 6, 3)
    c.paint(gfx.grow(barrel, 1.0, c.ss), hexrgb("#1c2232"))
    t = gfx.linear_field(c, 0, cy - 6, 0, cy + 6)
    c.paint(barrel, gfx.ramp(t, [(0, hexrgb("#e8eef8")), (0.5, hexrgb("#8a96aa")), (1, hexrgb("#4a5468"))]))
    mx = core_x + sgn * (r + 9)
    muzzle = gfx.rrect(c, mx - 2.2, cy - 7.5, mx + 2.2, cy + 7.5, 2)
    c.paint(gfx.grow(muzzle, 0.8, c.ss), hexrgb("#1c2232"))
    c.paint(muzzle, hexrgb("#ff3a70"))
    # body: dark steel sphere with a glowing lens and an arrow
    base = hexrgb("#4a5878")
    style.sphere_body(c, core_x, cy, r, base)
    lens = gfx.circle(c, core_x, cy, r * 0.62)
    c.paint(gfx.grow(lens, 1.2, c.ss), hexrgb("#1a1428"))
    d = gfx.radial_field(c, core_x, cy, r * 0.62)
    c.paint(lens, gfx.ramp(d, [(0, hexrgb("#ffd6e4")), (0.45, hexrgb("#ff3a78")), (1, hexrgb("#a0083a"))]))
    ax = core_x
    s = r * 0.36
    arrow = [(ax + sgn * 1.15 * s, cy), (ax - sgn * 0.35 * s, cy - 1.05 * s), (ax - sgn * 0.35 * s, cy - 0.45 * s),
             (ax - sgn * 1.05 * s, cy - 0.45 * s), (ax - sgn * 1.05 * s, cy + 0.45 * s),
             (ax - sgn * 0.35 * s, cy + 0.45 * s), (ax - sgn * 0.35 * s, cy + 1.05 * s)]
    am = gfx.polygon(c, arrow)
    c.paint(gfx.grow(am, 0.8, c.ss), hexrgb("#6a0428"), 0.9)
    c.paint(am, WHITE)
    style.sphere_gloss(c, core_x, cy, r, base=base)
    return c.image()


def laser_flame():
    """The beam picture: stretched sideways along the swept row."""
    c = Canvas(52, 40, 4)
    X, Y = gfx.grid(c)
    cy = 20
    glow = np.exp(-((Y - cy) / 9.0) ** 2)
    mid = np.exp(-((Y - cy) / 4.5) ** 2)
    core = np.exp(-((Y - cy) / 2.0) ** 2)
    c.paint(glow, hexrgb("#ff1a5e"), 0.7)
    c.paint(mid, hexrgb("#ff6a9a"), 0.9)
    c.paint(core, WHITE, 1.0)
    return c.image()


# ---------------------------------------------------------------- walls

def block_base(c, top, bottom, border, rad=10.5, inset=1.0):
    x0, y0, x1, y1 = inset, inset, S - inset, S - inset
    outer = gfx.rrect(c, x0, y0, x1, y1, rad)
    c.paint(outer, border)
    inner = gfx.rrect(c, x0 + 1.6, y0 + 1.6, x1 - 1.6, y1 - 1.6, rad - 1.6)
    t = gfx.linear_field(c, x0, y0, x1 * 0.4, y1)
    c.paint(inner, gfx.ramp(t, [(0, top), (1, bottom)]))
    return outer, inner


def bevel(c, inner, light=0.45, dark=0.4, w=2.2):
    hi = np.clip(inner - gfx.shift(inner, w * c.ss * 0.7, w * c.ss), 0, 1)
    lo = np.clip(inner - gfx.shift(inner, -w * c.ss * 0.7, -w * c.ss), 0, 1)
    c.paint(hi, WHITE, light)
    c.paint(lo, (0, 0, 0), dark)


def block_gloss(c, inner, a=0.28):
    g = gfx.ellipse(c, S * 0.36, S * 0.2, S * 0.34, S * 0.13, angle=math.radians(-12))
    c.paint(g * inner, WHITE, a)


def wall_wood():
    c = _canvas()
    outer, inner = block_base(c, hexrgb("#d99452"), hexrgb("#9a5a26"), hexrgb("#4a230b"))
    X, Y = gfx.grid(c)
    n = gfx.noise(c, 6, 11, 2)
    grain = 0.5 + 0.5 * np.sin((Y + n * 6) * 1.3 + np.sin(X * 0.25) * 1.2)
    c.paint(inner * grain * 0.5, hexrgb("#6a3412"), 0.45)
    for y in (S * 0.36, S * 0.66):
        seam = gfx.rrect(c, 3, y - 0.8, S - 3, y + 0.8, 0.5)
        c.paint(seam * inner, hexrgb("#4a230b"), 0.85)
        c.paint(gfx.shift(seam, 0, 1.2 * c.ss) * inner, hexrgb("#f0b070"), 0.5)
    for x, y in ((8, 8), (S - 8, 8), (8, S - 8), (S - 8, S - 8)):
        c.paint(gfx.circle(c, x, y, 2.0), hexrgb("#3a2010"))
        c.paint(gfx.circle(c, x - 0.4, y - 0.4, 1.1), hexrgb("#c0b0a0"))
    bevel(c, inner)
    block_gloss(c, inner, 0.2)
    return c.image()


def wall_stone():
    c = _canvas()
    outer, inner = block_base(c, hexrgb("#b9bcc6"), hexrgb("#6e7282"), hexrgb("#2b2d38"), rad=12)
    n = gfx.noise(c, 5, 21, 3)
    c.paint(inner * n, hexrgb("#4c4f5c"), 0.45)
    n2 = gfx.noise(c, 2.5, 22, 2)
    c.paint(inner * np.clip((n2 - 0.6) * 4, 0, 1), hexrgb("#e6e8f0"), 0.35)
    # cracks
    for pts in ([(9, 14), (15, 19), (14, 25), (20, 30)], [(30, 8), (33, 15), (39, 18)],
                [(26, 37), (31, 33), (38, 36)]):
        cr = gfx.lines(c, pts, 1.1)
        c.paint(cr * inner, hexrgb("#2b2d38"), 0.8)
        c.paint(gfx.shift(cr, 0.8 * c.ss, 0.8 * c.ss) * inner, hexrgb("#e6e8f0"), 0.4)
    bevel(c, inner, 0.5, 0.45, 2.6)
    block_gloss(c, inner, 0.18)
    return c.image()


def wall_iron():
    c = _canvas()
    outer, inner = block_base(c, hexrgb("#dfe7f2"), hexrgb("#6c7a92"), hexrgb("#1e2636"), rad=9)
    X, Y = gfx.grid(c)
    brushed = 0.5 + 0.5 * np.sin(Y * 5.1 + np.sin(X * 0.7) * 0.8)
    c.paint(inner * brushed, WHITE, 0.07)
    # recessed centre plate
    plate = gfx.rrect(c, 9, 9, S - 9, S - 9, 5)
    c.paint(gfx.shift(plate, -0.8 * c.ss, -0.8 * c.ss), hexrgb("#2a3346"), 0.55)
    c.paint(gfx.shift(plate, 0.8 * c.ss, 0.8 * c.ss), WHITE, 0.45)
    t = gfx.linear_field(c, 9, 9, S - 9, S - 9)
    c.paint(plate, gfx.ramp(t, [(0, hexrgb("#aebbd0")), (1, hexrgb("#7d8aa2"))]))
    for gy in (17.5, 23.5, 29.5):
        groove = gfx.rrect(c, 14, gy - 1.3, S - 14, gy + 1.3, 1.3)
        c.paint(groove, hexrgb("#3a4458"), 0.85)
        c.paint(gfx.shift(groove, 0, 1.2 * c.ss) * (1 - groove), WHITE, 0.5)
    for x, y in ((5.6, 5.6), (S - 5.6, 5.6), (5.6, S - 5.6), (S - 5.6, S - 5.6)):
        c.paint(gfx.circle(c, x + 0.4, y + 0.5, 2.5), hexrgb("#1e2636"), 0.8)
        c.paint(gfx.circle(c, x, y, 2.2), hexrgb("#c8d2e2"))
        c.paint(gfx.circle(c, x - 0.6, y - 0.6, 0.9), WHITE)
    bevel(c, inner, 0.6, 0.45, 2.0)
    block_gloss(c, inner, 0.3)
    return c.image()


def wall_diamond():
    c = _canvas()
    outer, inner = block_base(c, hexrgb("#e8fbff"), hexrgb("#55b8e8"), hexrgb("#10406a"), rad=9)
    # faceted crystal: triangles of a hexagon-ish gem, each its own brightness
    cx, cy = C, C
    ring = [(cx + 19 * math.cos(a), cy + 19 * math.sin(a)) for a in np.linspace(-math.pi / 2, 1.5 * math.pi, 9)[:-1]]
    inner_r = [(cx + 9 * math.cos(a + math.pi / 8), cy + 9 * math.sin(a + math.pi / 8))
               for a in np.linspace(-math.pi / 2, 1.5 * math.pi, 9)[:-1]]
    tones = [0.95, 0.75, 0.55, 0.4, 0.5, 0.65, 0.85, 1.0]
    for i in range(8):
        j = (i + 1) % 8
        tri = gfx.polygon(c, [ring[i], ring[j], inner_r[i]])
        col = mix(hexrgb("#2a8ed0"), hexrgb("#f0ffff"), tones[i])
        c.paint(tri * inner, col, 0.85)
        tri2 = gfx.polygon(c, [inner_r[i], ring[j], inner_r[j]])
        col2 = mix(hexrgb("#2a8ed0"), hexrgb("#f0ffff"), tones[(i + 3) % 8] * 0.9)
        c.paint(tri2 * inner, col2, 0.85)
    core = gfx.polygon(c, inner_r)
    c.paint(core, hexrgb("#bff0ff"), 0.9)
    edges = np.zeros_like(core)
    for i in range(8):
        j = (i + 1) % 8
        edges = np.maximum(edges, gfx.lines(c, [ring[i], ring[j], inner_r[i], ring[i]], 0.6))
        edges = np.maximum(edges, gfx.lines(c, [inner_r[i], inner_r[j]], 0.6))
    c.paint(edges * inner, WHITE, 0.75)
    for x, y, s in ((14, 12, 4.2), (34, 31, 3.0)):
        sp = gfx.polygon(c, [(x, y - s), (x + s * 0.25, y - s * 0.25), (x + s, y), (x + s * 0.25, y + s * 0.25),
                             (x, y + s), (x - s * 0.25, y + s * 0.25), (x - s, y), (x - s * 0.25, y - s * 0.25)])
        c.paint(sp, WHITE)
    bevel(c, inner, 0.6, 0.3, 2.0)
    block_gloss(c, inner, 0.3)
    return c.image()


def arrow_mask(c, cx, cy, s, up=True):
    k = -1 if up else 1
    pts = [(cx, cy + k * s), (cx + 0.85 * s, cy + k * 0.05 * s), (cx + 0.38 * s, cy + k * 0.05 * s),
           (cx + 0.38 * s, cy - k * 0.95 * s), (cx - 0.38 * s, cy - k * 0.95 * s),
           (cx - 0.38 * s, cy + k * 0.05 * s), (cx - 0.85 * s, cy + k * 0.05 * s)]
    return gfx.polygon(c, pts)


def wall_move(up):
    c = _canvas()
    if up:
        top, bot, bord, arrow_c, arrow_d = "#d8f0e0", "#5e9a82", "#163a2c", "#5ef07a", "#0e5a22"
    else:
        top, bot, bord, arrow_c, arrow_d = "#f6e0d8", "#a8685a", "#401810", "#ff6a3a", "#7a1606"
    outer, inner = block_base(c, hexrgb(top), hexrgb(bot), hexrgb(bord), rad=9)
    for x, y in ((5.6, 5.6), (S - 5.6, 5.6), (5.6, S - 5.6), (S - 5.6, S - 5.6)):
        c.paint(gfx.circle(c, x, y, 2.0), hexrgb(bord), 0.7)
        c.paint(gfx.circle(c, x - 0.5, y - 0.5, 1.0), WHITE, 0.8)
    # a big arrow pointing the way the board moves
    am = arrow_mask(c, C, C, 14.5, up)
    c.paint(gfx.shift(gfx.blur(gfx.grow(am, 1.6, c.ss), 3), 0, 3), (0, 0, 0), 0.35)
    c.paint(gfx.grow(am, 1.6, c.ss), hexrgb(arrow_d))
    t = gfx.linear_field(c, 0, C - 14, 0, C + 14)
    ac = hexrgb(arrow_c)
    c.paint(am, gfx.ramp(t, [(0, lighten(ac, 0.55)), (1, darken(ac, 0.1))]))
    bevel(c, inner, 0.55, 0.4, 2.0)
    block_gloss(c, inner, 0.28)
    return c.image()


def skull_mask(c, cx, cy, s):
    head = gfx.circle(c, cx, cy - 0.12 * s, 0.5 * s)
    jaw = gfx.rrect(c, cx - 0.3 * s, cy + 0.12 * s, cx + 0.3 * s, cy + 0.52 * s, 0.12 * s)
    m = np.maximum(head, jaw)
    eyes = np.maximum(gfx.ellipse(c, cx - 0.19 * s, cy - 0.08 * s, 0.13 * s, 0.15 * s),
                      gfx.ellipse(c, cx + 0.19 * s, cy - 0.08 * s, 0.13 * s, 0.15 * s))
    nose = gfx.polygon(c, [(cx, cy + 0.07 * s), (cx - 0.06 * s, cy + 0.2 * s), (cx + 0.06 * s, cy + 0.2 * s)])
    teeth = np.zeros_like(m)
    for dx in (-0.1, 0.1):
        teeth = np.maximum(teeth, gfx.rrect(c, cx + dx * s - 0.025 * s, cy + 0.33 * s,
                                            cx + dx * s + 0.025 * s, cy + 0.53 * s, 0.01 * s))
    holes = np.maximum.reduce([eyes, nose, teeth])
    return m, holes


def wall_death():
    c = _canvas()
    outer, inner = block_base(c, hexrgb("#4a3a5a"), hexrgb("#171020"), hexrgb("#ff2a3a"), rad=9)
    c.paint(gfx.blur(np.clip(outer - gfx.grow(inner, 0, c.ss), 0, 1), 3) * inner, hexrgb("#ff2040"), 0.5)
    m, holes = skull_mask(c, C, C + 0.5, 27)
    c.paint(gfx.shift(gfx.blur(m, 3), 0, 3), (0, 0, 0), 0.6)
    t = gfx.linear_field(c, 0, C - 14, 0, C + 14)
    c.paint(m, gfx.ramp(t, [(0, WHITE), (1, hexrgb("#c9c0d6"))]))
    c.paint(holes * m, hexrgb("#1a0a14"))
    eyes_glow = holes * m * gfx.circle(c, C, C - 1, 9)
    c.paint(eyes_glow, hexrgb("#ff2a3a"), 0.55)
    bevel(c, inner, 0.3, 0.4, 2.0)
    block_gloss(c, inner, 0.2)
    return c.image()


def skull_big():
    c = Canvas(100, 100, 4)
    glow = gfx.blur(gfx.circle(c, 50, 52, 40), 24)
    c.paint(glow, hexrgb("#ff1a3a"), 0.7)
    m, holes = skull_mask(c, 50, 50, 82)
    c.paint(gfx.grow(m, 2.2, c.ss), hexrgb("#2a0610"))
    t = gfx.linear_field(c, 0, 12, 0, 92)
    c.paint(m, gfx.ramp(t, [(0, WHITE), (1, hexrgb("#bdb3cc"))]))
    c.paint(holes * m, hexrgb("#1a0a14"))
    c.paint(holes * m * gfx.circle(c, 50, 45, 24), hexrgb("#ff2a3a"), 0.6)
    g = gfx.ellipse(c, 40, 26, 18, 8, angle=math.radians(-15))
    c.paint(g * m, WHITE, 0.5)
    return c.image()


# ---------------------------------------------------------------- catalogue

def pair_names():
    names = [n for n, _, _ in COLOURS]
    return [(a, b) for a in names for b in names if a != b]


def build(out):
    """Render every bubble-like picture; returns {asset path: PIL image}."""
    pics = {}
    for name, _, _ in COLOURS:
        pics["Bubble/Bubble_%s.png" % name] = plain(name)
        pics["Bubble/Bubble_Dye_%s.png" % name] = dye_bubble(name)
        pics["Bubble/Bubble_Split_%s.png" % name] = split_bubble(name)
    for a, b in pair_names():
        pics["Bubble/Bubble_%s_%s.png" % (a, b)] = two_colour(a, b)
    pics["Bubble/Bubble_Key.png"] = key_bubble()
    pics["Prop/Bubble_Key.png"] = pics["Bubble/Bubble_Key.png"]
    pics["Bubble/Bubble_Coin.png"] = coin_bubble()
    pics["Bubble/Bubble_Box.png"] = box_bubble()
    pics["Bubble/Bubble_Mystery.png"] = mystery_bubble()
    pics["Bubble/Bubble_Rainbow.png"] = rainbow_bubble()
    pics["Prop/Bubble_Rainbow.png"] = pics["Bubble/Bubble_Rainbow.png"]
    pics["Bubble/Bubble_Shadow.png"] = shadow_bubble()
    pics["Bubble/Bubble_Laser_L.png"] = laser("L")
    pics["Bubble/Bubble_Laser_R.png"] = laser("R")
    pics["Prop/Bubble_Bomb.png"] = bomb()
    pics["Prop/Bubble_Steel.png"] = steel_ball()
    pics["Prop/Bubble_Fire.png"] = fireball()
    pics["Bubble/Wall_Wood.png"] = wall_wood()
    pics["Bubble/Wall_Stone.png"] = wall_stone()
    pics["Bubble/Wall_Iron.png"] = wall_iron()
    pics["Bubble/Wall_Diamond.png"] = wall_diamond()
    pics["Bubble/Wall_Rise.png"] = wall_move(True)
    pics["Bubble/Wall_Fall.png"] = wall_move(False)
    pics["Bubble/Wall_Death.png"] = wall_death()
    pics["GameMain_Skull.png"] = skull_big()
    pics["laser.png"] = laser_flame()
    return pics


KIND_PICTURES = [
    "Bubble/Bubble_Red.png", "Bubble/Bubble_Blue.png", "Bubble/Bubble_Yellow.png",
    "Bubble/Bubble_Green.png", "Bubble/Bubble_Purple.png", "Bubble/Bubble_Cyan.png",
    "Bubble/Bubble_Orange.png", "Bubble/Bubble_Mystery.png", "Bubble/Bubble_Red_Yellow.png",
    "Prop/Bubble_Rainbow.png", "Prop/Bubble_Bomb.png", "Prop/Bubble_Steel.png",
    "LASER_L", "LASER_R", "Bubble/Wall_Wood.png", "Bubble/Bubble_Shadow.png",
    "Bubble/Wall_Stone.png", "Bubble/Bubble_Coin.png", "Bubble/Bubble_Box.png",
    "Bubble/Wall_Rise.png", "Bubble/Wall_Fall.png", "Bubble/Wall_Death.png",
    "Bubble/Wall_Iron.png", "Bubble/Wall_Diamond.png",
    "Bubble/Bubble_Split_Blue.png", "Bubble/Bubble_Split_Cyan.png", "Bubble/Bubble_Split_Green.png",
    "Bubble/Bubble_Split_Orange.png", "Bubble/Bubble_Split_Purple.png", "Bubble/Bubble_Split_Red.png",
    "Bubble/Bubble_Split_Yellow.png",
    "Bubble/Bubble_Dye_Blue.png", "Bubble/Bubble_Dye_Cyan.png", "Bubble/Bubble_Dye_Green.png",
    "Bubble/Bubble_Dye_Orange.png", "Bubble/Bubble_Dye_Purple.png", "Bubble/Bubble_Dye_Red.png",
    "Bubble/Bubble_Dye_Yellow.png", "Prop/Bubble_Fire.png", "Bubble/Bubble_Key.png",
]
TILE_COLUMNS = 8


def tileset(pics):
    """The 40 kinds as 47x47 tiles in kind order, 8 per row."""
    rows = (len(KIND_PICTURES) + TILE_COLUMNS - 1) // TILE_COLUMNS
    sheet = Image.new("RGBA", (TILE_COLUMNS * S, rows * S), (0, 0, 0, 0))
    for k, path in enumerate(KIND_PICTURES):
        if path == "LASER_L":
            im = laser("L", width=S, core_x=C + 5.5, beam=False)
        elif path == "LASER_R":
            im = laser("R", width=S, core_x=C - 5.5, beam=False)
        else:
            im = pics[path]
            if im.size != (S, S):
                im = im.resize((S, S), Image.LANCZOS)
        sheet.alpha_composite(im, ((k % TILE_COLUMNS) * S, (k // TILE_COLUMNS) * S))
    return sheet


def tileset_tsx(image_name, width, height):
    count = len(KIND_PICTURES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.10" tiledversion="1.10.2" name="bubbles" tilewidth="%d" '
            'tileheight="%d" tilecount="%d" columns="%d">\n'
            ' <image source="%s" width="%d" height="%d"/>\n'
            '</tileset>\n') % (S, S, count, TILE_COLUMNS, image_name, width, height)
