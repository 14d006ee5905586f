"""The game's shared look: palette, colour symbols, glossy spheres, glossy panels
and outlined display lettering, used by every picture generator."""

import math

import numpy as np

import gfx
from gfx import hexrgb, lighten, darken, mix

# The seven plain colours in kind order, each with its own symbol for colour-blind players.
COLOURS = [
    ("Red", hexrgb("#ec2f3b"), "heart"),
    ("Blue", hexrgb("#2a63f5"), "drop"),
    ("Yellow", hexrgb("#ffd21a"), "star"),
    ("Green", hexrgb("#35c23a"), "leaf"),
    ("Purple", hexrgb("#a246e6"), "gem"),
    ("Cyan", hexrgb("#1cd0e6"), "ring"),
    ("Orange", hexrgb("#ff8417"), "triangle"),
]
COLOUR_BY_NAME = {n: (c, s) for n, c, s in COLOURS}

INK = hexrgb("#1d1340")          # dark outline used by lettering and UI
WHITE = (1.0, 1.0, 1.0)
GOLD = hexrgb("#ffc81e")
UI_BLUE = hexrgb("#3a8bff")
UI_GREEN = hexrgb("#3fce4a")
UI_ORANGE = hexrgb("#ff9a1f")
UI_PINK = hexrgb("#ff4f9a")
UI_PURPLE = hexrgb("#8b52ff")
PANEL_TOP = hexrgb("#5b7cff")
PANEL_BOTTOM = hexrgb("#3140c4")


# ---------------------------------------------------------------- symbols

def symbol_points(name, cx, cy, r):
    """Outline of a colour symbol, unit size r (half the symbol's height)."""
    pts = []
    if name == "heart":
        for t in np.linspace(0, 2 * math.pi, 160, endpoint=False):
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x / 17.0 * r, cy - (y + 2.5) / 15.0 * r))
    elif name == "drop":
        for t in np.linspace(0, 2 * math.pi, 160, endpoint=False):
            x = math.sin(t) * math.sin(t / 2) ** 1.2
            y = -math.cos(t)
            pts.append((cx + x * 0.82 * r, cy + y * r * 1.02 + 0.02 * r))
    elif name == "star":
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r * (1.08 if i % 2 == 0 else 0.46)
            pts.append((cx + rr * math.cos(a), cy + 0.1 * r + rr * math.sin(a)))
    elif name == "leaf":
        # pointed leaf (two parabolic edges) leaning right, with a short stem
        a = math.radians(35)
        prof = []
        for y in np.linspace(-1, 1, 60):
            prof.append((0.6 * (1 - y * y) ** 0.9 + 0.08 * (1 - y * y), y))
        side = prof + [(-x * 0.92, y) for x, y in reversed(prof)]
        for px, py in side:
            px, py = px * r, py * r * 1.02
            pts.append((cx + px * math.cos(a) - py * math.sin(a),
                        cy + px * math.sin(a) + py * math.cos(a)))
    elif name == "gem":
        pts = [(cx - r, cy - 0.28 * r), (cx - 0.52 * r, cy - 0.82 * r),
               (cx + 0.52 * r, cy - 0.82 * r), (cx + r, cy - 0.28 * r), (cx, cy + 0.98 * r)]
    elif name == "triangle":
        for i in range(3):
            a = -math.pi / 2 + i * 2 * math.pi / 3
            pts.append((cx + 1.12 * r * math.cos(a), cy + 0.18 * r + 1.12 * r * math.sin(a)))
    return pts


def symbol_mask(c, name, cx, cy, r):
    if name == "ring":
        return gfx.ring(c, cx, cy, r * 0.92, r * 0.46)
    m = gfx.polygon(c, symbol_points(name, cx, cy, r))
    if name == "triangle":
        m = gfx.grow(gfx.grow(m, -0.12 * r, c.ss), 0.12 * r, c.ss)   # round the corners
    return m


def symbol_detail(c, name, cx, cy, r):
    """Inner lines cut into a symbol (leaf vein, gem facets); None when plain."""
    if name == "leaf":
        a = math.radians(35)
        p0 = (cx + 0.8 * r * math.sin(a), cy - 0.8 * r * math.cos(a))
        p1 = (cx - 0.6 * r * math.sin(a), cy + 0.6 * r * math.cos(a))
        return gfx.lines(c, [p0, p1], max(0.9, 0.14 * r))
    if name == "gem":
        w = max(0.7, 0.1 * r)
        return np.maximum(gfx.lines(c, [(cx - r * 0.9, cy - 0.28 * r), (cx + r * 0.9, cy - 0.28 * r)], w),
                          gfx.lines(c, [(cx - 0.3 * r, cy - 0.28 * r), (cx, cy + 0.8 * r),
                                        (cx + 0.3 * r, cy - 0.28 * r)], w))
    return None


def draw_symbol(c, name, cx, cy, r, base, alpha=1.0):
    """Embossed light symbol with a dark edge in the bubble's own shade."""
    m = symbol_mask(c, name, cx, cy, r)
    edge = gfx.grow(m, max(0.8, r * 0.09), c.ss)
    sh = gfx.shift(gfx.blur(edge, c.ss * 0.6), 0, c.ss * 0.7)
    c.paint(sh, darken(base, 0.6), 0.45 * alpha)
    c.paint(edge, darken(base, 0.5), 0.9 * alpha)
    X, Y = gfx.grid(c)
    t = np.clip((Y - (cy - r)) / (2 * r), 0, 1)
    fill = gfx.ramp(t, [(0, (1, 1, 1)), (1, lighten(base, 0.62))])
    c.paint(m, fill, alpha)
    det = symbol_detail(c, name, cx, cy, r)
    if det is not None:
        c.paint(det * m, lighten(base, 0.15), 0.8 * alpha)


# ---------------------------------------------------------------- spheres

def sphere_body(c, cx, cy, r, base, rim=True, field_color=None):
    """The shaded ball of a bubble (no gloss). field_color overrides the flat base
    with an HxWx3 field of base colours (two-colour and rainbow bubbles)."""
    d = gfx.radial_field(c, cx - 0.32 * r, cy - 0.38 * r, 1.5 * r)
    body = gfx.circle(c, cx, cy, r)
    if field_color is None:
        col = gfx.ramp(d, [(0.0, lighten(base, 0.55)), (0.35, lighten(base, 0.12)),
                           (0.72, base), (1.0, darken(base, 0.42))])
    else:
        k = np.clip(d, 0, 1)[..., None]
        light = field_color + (1 - field_color) * np.clip(0.55 - k * 1.2, 0, 1)
        dark = field_color * (1 - np.clip((k - 0.7) / 0.3, 0, 1) * 0.42)
        col = np.where(k < 0.7, light, dark)
    c.paint(body, col)
    if rim:
        edge = gfx.ring(c, cx, cy, r, r - max(1.0, r * 0.06))
        c.paint(edge, darken(base, 0.55), 0.55)
    return body


def sphere_gloss(c, cx, cy, r, strength=1.0, base=None):
    body = gfx.circle(c, cx, cy, r)
    # soft bounce light at the lower right
    if base is not None:
        cres = np.clip(gfx.circle(c, cx, cy, r * 0.9) - gfx.circle(c, cx - 0.14 * r, cy - 0.16 * r, r * 0.9), 0, 1)
        c.paint(gfx.blur(cres, c.ss * r * 0.05) * body, lighten(base, 0.5), 0.45 * strength)
    # big window highlight
    hl = gfx.ellipse(c, cx - 0.28 * r, cy - 0.5 * r, 0.56 * r, 0.3 * r, angle=math.radians(-28))
    X, Y = gfx.grid(c)
    t = np.clip((Y - (cy - 0.85 * r)) / (0.75 * r), 0, 1)
    a = (1 - t) * 0.85 + 0.08
    c.paint(hl * a * body, WHITE, 0.95 * strength)
    # small sharp spark
    sp = gfx.circle(c, cx - 0.55 * r, cy - 0.18 * r, r * 0.085)
    c.paint(sp * body, WHITE, 0.85 * strength)


def drop_shadow(c, mask, dx=0.0, dy=1.2, radius=1.2, alpha=0.35, color=(0.05, 0.02, 0.15)):
    sh = gfx.shift(gfx.blur(mask, radius * c.ss), dx * c.ss, dy * c.ss)
    c.under(gfx.colorize(sh, color, alpha))


def glossy_bubble(c, cx, cy, r, base, symbol=None, sym_scale=0.5, shadow=True):
    body = sphere_body(c, cx, cy, r, base)
    if symbol:
        draw_symbol(c, symbol, cx, cy + 0.02 * r, r * sym_scale, base)
    sphere_gloss(c, cx, cy, r, base=base)
    return body


# ---------------------------------------------------------------- panels

def glossy_rrect(c, x0, y0, x1, y1, rad, top, bottom, border=None, border_w=2.0,
                 gloss=0.45, inner_light=True, shadow=0.35, shadow_dy=2.0):
    """A raised rounded rectangle: dark border, vertical gradient, glossy upper band."""
    border = border if border is not None else darken(bottom, 0.55)
    outer = gfx.rrect(c, x0, y0, x1, y1, rad)
    if shadow:
        sh = gfx.shift(gfx.blur(outer, 1.5 * c.ss), 0, shadow_dy * c.ss)
        c.paint(sh, (0.05, 0.02, 0.15), shadow)
    c.paint(outer, border)
    bw = border_w
    inner = gfx.rrect(c, x0 + bw, y0 + bw, x1 - bw, y1 - bw, max(0, rad - bw))
    t = gfx.linear_field(c, 0, y0, 0, y1)
    c.paint(inner, gfx.ramp(t, [(0, top), (1, bottom)]))
    h = y1 - y0
    if gloss:
        g = gfx.rrect(c, x0 + bw + 2, y0 + bw + 1.5, x1 - bw - 2, y0 + bw + 1.5 + (h - 2 * bw) * 0.45,
                      max(0, rad - bw - 1))
        tg = gfx.linear_field(c, 0, y0, 0, y0 + h * 0.5)
        c.paint(g * np.clip(1 - tg, 0, 1) * inner, WHITE, gloss)
    if inner_light:
        rim_in = np.clip(inner - gfx.shift(inner, 0, 1.2 * c.ss), 0, 1)
        c.paint(rim_in, WHITE, 0.35)
        rim_lo = np.clip(inner - gfx.shift(inner, 0, -1.5 * c.ss), 0, 1)
        c.paint(rim_lo, darken(bottom, 0.35), 0.5)
    return outer


def ribbon(c, cx, cy, w, h):
    """A red ribbon with folded tails, the band behind a popup title; the tails
    hang 12 px below the band and reach 30 px past its ends."""
    body = gfx.rrect(c, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 8)
    tails = []
    for sgn in (-1, 1):
        x0 = cx + sgn * (w / 2 - 6)
        x1 = cx + sgn * (w / 2 + 30)
        tails.append(gfx.polygon(c, [(x0, cy - h / 2 + 12), (x1, cy - h / 2 + 12), (x1 - sgn * 14, cy + 8),
                                     (x1, cy + h / 2 + 10), (x0, cy + h / 2 + 10)]))
    tail = np.maximum(*tails)
    c.paint(gfx.grow(tail, 2.5, c.ss), INK)
    t = gfx.linear_field(c, 0, cy - h / 2, 0, cy + h / 2 + 10)
    c.paint(tail, gfx.ramp(t, [(0, hexrgb("#e0404a")), (1, hexrgb("#8a1020"))]))
    c.paint(gfx.shift(gfx.blur(body, 3), 0, 3 * c.ss), (0, 0, 0), 0.4)
    c.paint(gfx.grow(body, 2.5, c.ss), INK)
    c.paint(body, gfx.ramp(t, [(0, hexrgb("#ff7a80")), (0.5, hexrgb("#ef3a4a")), (1, hexrgb("#b81a2a"))]))
    c.paint(gfx.rrect(c, cx - w / 2 + 6, cy - h / 2 + 4, cx + w / 2 - 6, cy - h / 2 + 7, 1.5), WHITE, 0.45)
    for sgn in (-1, 1):
        st = gfx.lines(c, [(cx - w / 2 + 10, cy + sgn * (h / 2 - 7)), (cx + w / 2 - 10, cy + sgn * (h / 2 - 7))], 1.0)
        c.paint(st * (np.mod(gfx.grid(c)[0], 8) < 4), WHITE, 0.5)


# ---------------------------------------------------------------- lettering

def lettering(c, txt, size, cx, cy, top=(1, 0.95, 0.45), bottom=(1, 0.55, 0.1),
              outline=INK, outline_w=None, shadow=True, kind="display", spacing=0,
              inner_outline=None):
    """Outlined, gradient-filled, glossy display text centred at (cx, cy)."""
    f = gfx.font(kind, size * c.ss)
    ow = outline_w if outline_w is not None else max(2.0, size * 0.09)
    fillm = gfx.text_mask(c, txt, f, cx, cy, 0, spacing=spacing)
    outm = gfx.text_mask(c, txt, f, cx, cy, ow, spacing=spacing)
    if shadow:
        sh = gfx.shift(gfx.blur(outm, 0.6 * c.ss), 0, max(1.5, size * 0.07) * c.ss)
        c.paint(sh, darken(outline, 0.4), 0.75)
    c.paint(outm, outline)
    if inner_outline is not None:
        im = gfx.text_mask(c, txt, f, cx, cy, ow * 0.45, spacing=spacing)
        c.paint(im, inner_outline)
    ys = np.where(fillm.max(axis=1) > 0.5)[0]
    y0 = ys[0] / c.ss if len(ys) else cy - size / 2
    y1 = ys[-1] / c.ss if len(ys) else cy + size / 2
    t = gfx.linear_field(c, 0, y0, 0, y1)
    c.paint(fillm, gfx.ramp(t, [(0, top), (0.5, mix(top, bottom, 0.5)), (1, bottom)]))
    # gloss on the upper half of the letters
    sel = np.clip((0.48 - t) / 0.12, 0, 1)
    c.paint(fillm * sel, WHITE, 0.38)
    return outm


def bubble_sprite(diameter, base, symbol=None, ss=4):
    """A glossy bubble as its own small picture, for scattering over big pictures."""
    d = int(math.ceil(diameter)) + 2
    c = gfx.Canvas(d, d, ss)
    r = diameter / 2.0
    glossy_bubble(c, d / 2.0, d / 2.0, r, base, symbol, sym_scale=0.46)
    return c.image()
