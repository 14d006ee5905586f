"""Buttons, panels, bars, HUD pieces and backgrounds of every screen."""

import math

import numpy as np
from PIL import Image

import bubbles
import gfx
import icons
import style
from gfx import Canvas, hexrgb, lighten, darken, mix
from style import INK, WHITE

SS = 4

BTN_COLOURS = {
    "green": (hexrgb("#8af060"), hexrgb("#22a032")),
    "blue": (hexrgb("#7cc4ff"), hexrgb("#2a5ee8")),
    "orange": (hexrgb("#ffd060"), hexrgb("#f06a10")),
    "purple": (hexrgb("#d09aff"), hexrgb("#7434d8")),
    "cyan": (hexrgb("#8af4ff"), hexrgb("#1296c8")),
    "pink": (hexrgb("#ff9ac8"), hexrgb("#e02a72")),
    "red": (hexrgb("#ff8a80"), hexrgb("#d81e2a")),
    "grey": (hexrgb("#d6dae6"), hexrgb("#6c7488")),
    "gold": (hexrgb("#fff2a0"), hexrgb("#f0a010")),
}

FRAME_LIGHT = hexrgb("#7d5cff")
FRAME_MID = hexrgb("#4b2fb8")
FRAME_DARK = hexrgb("#24145e")
TRIM = hexrgb("#ffc933")


def paint_icon(c, mask, color=WHITE, outline=None, ow=2.0, shadow=True):
    outline = outline if outline is not None else INK
    om = gfx.grow(mask, ow, c.ss)
    if shadow:
        c.paint(gfx.shift(gfx.blur(om, 2), 0, 2.2 * c.ss), (0, 0, 0), 0.35)
    c.paint(om, outline)
    t = gfx.linear_field(c, 0, 0, 0, c.h)
    if isinstance(color, tuple) and len(color) == 2 and isinstance(color[0], tuple):
        c.paint(mask, gfx.ramp(t, [(0, color[0]), (1, color[1])]))
    else:
        c.paint(mask, color)


# ---------------------------------------------------------------- round buttons

def round_button(size, colour, icon_fn=None, word=None, dim=False, icon_scale=0.42,
                 word_size=None, icon_dy=None):
    c = Canvas(size, size, SS)
    cx = cy = size / 2.0
    R = size / 2.0 - 3
    top, bot = BTN_COLOURS[colour]
    if dim:
        top, bot = mix(top, (0.75, 0.76, 0.8), 0.7), mix(bot, (0.4, 0.42, 0.5), 0.7)
    outer = gfx.circle(c, cx, cy, R)
    c.paint(gfx.shift(gfx.blur(outer, 4), 0, 2.5 * SS), (0.05, 0.02, 0.15), 0.45)
    c.paint(outer, INK)
    ring_r = R - max(2.0, size * 0.025)
    c.paint(gfx.circle(c, cx, cy, ring_r), gfx.ramp(gfx.linear_field(c, 0, cy - R, 0, cy + R),
                                                    [(0, WHITE), (1, hexrgb("#b9c2e0"))]))
    body_r = ring_r - max(3.0, size * 0.05)
    c.paint(gfx.circle(c, cx, cy, body_r + 1.2), darken(bot, 0.5))
    d = gfx.radial_field(c, cx - 0.25 * body_r, cy - 0.4 * body_r, 1.45 * body_r)
    c.paint(gfx.circle(c, cx, cy, body_r), gfx.ramp(d, [(0, top), (0.55, mix(top, bot, 0.6)), (1, darken(bot, 0.15))]))
    # inner bottom shade and top gloss
    hl = gfx.ellipse(c, cx, cy - 0.52 * body_r, 0.74 * body_r, 0.4 * body_r)
    tg = gfx.linear_field(c, 0, cy - 0.92 * body_r, 0, cy - 0.1 * body_r)
    c.paint(hl * np.clip(1 - tg, 0, 1) * gfx.circle(c, cx, cy, body_r - 1), WHITE, 0.55)
    iy = cy - (0.12 * size if word else 0) if icon_dy is None else cy + icon_dy
    if icon_fn is not None:
        m = icon_fn(c, cx, iy, size * icon_scale)
        paint_icon(c, m, WHITE, INK, max(2.0, size * 0.022))
    if word:
        ws = word_size or size * 0.19
        style.lettering(c, word, ws, cx, cy + 0.25 * size, top=WHITE, bottom=hexrgb("#dfe6ff"),
                        outline=INK, outline_w=max(2.0, ws * 0.14))
    return c.image()


def pill_button(w, h, colour, word, icon_fn=None, word_size=None, dim=False, icon_left=True,
                extra=None):
    c = Canvas(w, h, SS)
    top, bot = BTN_COLOURS[colour]
    if dim:
        top, bot = mix(top, (0.78, 0.79, 0.82), 0.75), mix(bot, (0.42, 0.44, 0.5), 0.75)
    r = h / 2.0 - 2
    outer = gfx.rrect(c, 2, 2, w - 2, h - 3, r)
    c.paint(gfx.shift(gfx.blur(outer, 3), 0, 2 * SS), (0.05, 0.02, 0.15), 0.4)
    c.paint(outer, INK)
    c.paint(gfx.rrect(c, 4, 4, w - 4, h - 5, r - 2), WHITE)
    inner = gfx.rrect(c, 6.5, 6.5, w - 6.5, h - 7.5, r - 4.5)
    t = gfx.linear_field(c, 0, 6.5, 0, h - 7.5)
    c.paint(inner, gfx.ramp(t, [(0, top), (1, bot)]))
    g = gfx.rrect(c, 10, 8, w - 10, 8 + (h - 16) * 0.45, (h - 16) * 0.22)
    c.paint(g * inner, WHITE, 0.4)
    ws = word_size or h * 0.42
    cx = w / 2.0
    if icon_fn is not None:
        isz = h * 0.5
        ix = (8 + r) if icon_left else (w - 8 - r)
        m = icon_fn(c, ix, h / 2.0 - 1, isz)
        paint_icon(c, m, WHITE, INK, 2.0)
        cx = (ix + isz * 0.6 + w - 10) / 2.0 if icon_left else (10 + ix - isz * 0.6) / 2.0
    if extra is not None:
        extra(c)
    style.lettering(c, word, ws, cx, h / 2.0 - 1.5, top=WHITE, bottom=hexrgb("#e4e9ff"),
                    outline=INK, outline_w=max(2.0, ws * 0.13))
    return c.image()


def buttons():
    B = 118
    p = {}
    p["buttom/Btn_Play.png"] = round_button(200, "green", icons.play, "Play", icon_scale=0.44,
                                            word_size=44)
    p["buttom/Btn_Help.png"] = round_button(B, "blue", icons.question, "Help", icon_scale=0.4)
    p["buttom/Btn_Shop.png"] = round_button(B, "orange", icons.cart, "Shop", icon_scale=0.42)
    p["buttom/Btn_Resume.png"] = round_button(B, "green", icons.play, "Resume", icon_scale=0.4,
                                              word_size=21)
    p["buttom/Btn_Back.png"] = round_button(B, "pink", icons.house, "Back", icon_scale=0.42)
    p["buttom/Btn_Next.png"] = round_button(B, "green", icons.chevrons_right, "Next", icon_scale=0.42)
    p["buttom/Btn_Restart.png"] = round_button(B, "cyan", icons.restart, "Restart", icon_scale=0.42,
                                               word_size=21)

    p["buttom/Btn_Music_On.png"] = round_button(B, "purple", icons.note, "On", icon_scale=0.42)
    p["buttom/Btn_Sound_On.png"] = round_button(B, "purple", icons.speaker, "On", icon_scale=0.42)
    for key, fn in (("Music", icons.note), ("Sound", lambda c, x, y, s: icons.speaker(c, x, y, s, False))):
        im = round_button(B, "grey", fn, "Off", icon_scale=0.42)
        # red slash over the icon
        c = Canvas(B, B, SS)
        c.px = np.asarray(im, np.float32).repeat(SS, 0).repeat(SS, 1) / 255.0
        c.px[..., :3] *= c.px[..., 3:4]
        m = icons.slash(c, B / 2, B / 2 - 0.12 * B, B * 0.42)
        c.paint(gfx.grow(m, 2.2, SS), INK)
        c.paint(m, hexrgb("#ff3a3a"))
        p["buttom/Btn_%s_Off.png" % key] = c.image()
    p["Btn_Pause.png"] = round_button(52, "blue", icons.pause, None, icon_scale=0.42)
    p["SelectLevel/Btn_Back.png"] = pill_button(132, 58, "pink", "Back", icons.arrow_left, word_size=26)
    # The result popups' "watch the best game of this level": a replay, so the play sign.
    p["buttom/Btn_Watch_Best.png"] = pill_button(210, 58, "purple", "Best game", icons.play, word_size=24)
    return p


# ---------------------------------------------------------------- panels

def panel(w, h, rad=26, top=style.PANEL_TOP, bottom=style.PANEL_BOTTOM, header=None):
    c = Canvas(w, h, SS)
    outer = gfx.rrect(c, 3, 3, w - 3, h - 4, rad)
    c.paint(gfx.shift(gfx.blur(outer, 5), 0, 3 * SS), (0.03, 0.01, 0.12), 0.5)
    c.paint(outer, INK)
    c.paint(gfx.rrect(c, 6, 6, w - 6, h - 7, rad - 3), gfx.ramp(gfx.linear_field(c, 0, 6, 0, h),
                                                                  [(0, hexrgb("#ffe680")), (1, hexrgb("#f0a020"))]))
    inner = gfx.rrect(c, 11, 11, w - 11, h - 12, rad - 8)
    c.paint(inner, darken(bottom, 0.5))
    body = gfx.rrect(c, 13, 13, w - 13, h - 14, rad - 10)
    t = gfx.linear_field(c, 0, 13, 0, h - 14)
    c.paint(body, gfx.ramp(t, [(0, top), (1, bottom)]))
    # soft diagonal sheen and a subtle dot pattern
    X, Y = gfx.grid(c)
    dots = (np.sin(X * 0.45) * np.sin(Y * 0.45) > 0.82).astype(np.float32)
    c.paint(gfx.blur(dots, 2) * body, WHITE, 0.08)
    if header is not None:
        hb = gfx.rrect(c, 13, 13, w - 13, 13 + header, rad - 10)
        c.paint(hb * body, gfx.ramp(gfx.linear_field(c, 0, 13, 0, 13 + header),
                                    [(0, lighten(top, 0.35)), (1, lighten(top, 0.1))]))
        line = gfx.rrect(c, 13, 13 + header - 2, w - 13, 13 + header + 1, 0)
        c.paint(line * body, darken(bottom, 0.3), 0.8)
        c.paint(gfx.shift(line, 0, 3 * SS) * body, WHITE, 0.25)
    g = gfx.rrect(c, 18, 16, w - 18, 16 + min(60, h * 0.18), 20)
    c.paint(g * np.clip(1 - gfx.linear_field(c, 0, 16, 0, 16 + min(60, h * 0.18)), 0, 1) * body, WHITE, 0.35)
    return c.image()


def popup_panel(w=440, h=530):
    """Popup background: its centre is the popup's origin. The popups stretch it to the
    screen height but keep their titles a fixed distance below the screen's top, so the
    red ribbon belongs to the title pictures (texts.py) and the panel's top stays plain,
    with room above it for the ribbon to overlap on a 480 x 720 screen."""
    body = panel(w, 465, rad=26)          # spans 225 above to 240 below the origin
    c = Canvas(w + 40, h, SS)
    gfx.paste(c, body, (w + 40) / 2.0, h / 2.0 - 225 + 465 / 2.0)
    return c.image()


def banner(w=456, h=62):
    """Help row background; it is stretched vertically, so keep it plain vertically."""
    c = Canvas(w, h, SS)
    rad = 12
    outer = gfx.rrect(c, 1, 1, w - 1, h - 2, rad)
    c.paint(outer, INK, 0.9)
    body = gfx.rrect(c, 3, 3, w - 3, h - 4, rad - 2)
    t = gfx.linear_field(c, 0, 3, 0, h - 4)
    c.paint(body, gfx.ramp(t, [(0, hexrgb("#5f86ff")), (0.5, hexrgb("#4763e6")), (1, hexrgb("#3446c8"))]))
    c.paint(np.clip(body - gfx.shift(body, 0, 1.5 * SS), 0, 1), WHITE, 0.45)
    # faint dots along the right end
    X, Y = gfx.grid(c)
    dots = (np.sin(X * 0.5) * np.sin(Y * 0.5) > 0.85).astype(np.float32)
    c.paint(gfx.blur(dots, 2) * body * np.clip((X - w * 0.55) / (w * 0.45), 0, 1), WHITE, 0.12)
    return c.image()


def shade(w=474, h=16):
    c = Canvas(w, h, SS)
    bar = gfx.rrect(c, 1, 2, w - 1, h - 2, (h - 4) / 2)
    c.paint(gfx.shift(gfx.blur(bar, 2), 0, 1.5 * SS), (0, 0, 0), 0.4)
    c.paint(bar, INK)
    inner = gfx.rrect(c, 3, 4, w - 3, h - 4, (h - 8) / 2)
    t = gfx.linear_field(c, 0, 4, 0, h - 4)
    c.paint(inner, gfx.ramp(t, [(0, hexrgb("#fff4b0")), (0.5, hexrgb("#ffc62a")), (1, hexrgb("#d07a08"))]))
    c.paint(gfx.rrect(c, 8, 4.6, w - 8, 6.4, 1) * inner, WHITE, 0.7)
    return c.image()


def star_pic(lit, size=84):
    c = Canvas(size, size, SS)
    cx, cy = size / 2.0, size / 2.0 + 2
    r = size * 0.46
    m = icons.star(c, cx, cy, r)
    om = gfx.grow(m, 3.0, SS)
    c.paint(gfx.shift(gfx.blur(om, 3), 0, 2.5 * SS), (0, 0, 0), 0.35)
    c.paint(om, INK if lit else hexrgb("#1c2250"))
    t = gfx.linear_field(c, 0, cy - r, 0, cy + r)
    if lit:
        c.paint(m, gfx.ramp(t, [(0, hexrgb("#fffbd0")), (0.35, hexrgb("#ffd83a")), (1, hexrgb("#f08a0a"))]))
        inner = icons.star(c, cx, cy + 1, r * 0.62)
        c.paint(np.clip(inner - gfx.shift(inner, 0, 1.5 * SS), 0, 1), hexrgb("#fff6c0"), 0.7)
        c.paint(np.clip(gfx.shift(inner, 0, 1.5 * SS) - inner, 0, 1), hexrgb("#c06000"), 0.5)
        g = gfx.ellipse(c, cx - r * 0.18, cy - r * 0.32, r * 0.42, r * 0.2, angle=math.radians(-20))
        c.paint(g * m, WHITE, 0.55)
    else:
        c.paint(m, gfx.ramp(t, [(0, hexrgb("#6f7bb8")), (1, hexrgb("#3a4288"))]))
        inner = icons.star(c, cx, cy + 1, r * 0.62)
        c.paint(np.clip(gfx.shift(inner, 0, 1.5 * SS) - inner, 0, 1), WHITE, 0.18)
    return c.image()


# ---------------------------------------------------------------- level rows

ROW_W, ROW_H = 460, 99


def level_row(kind):
    """Level select row; drawn in y-down pixels. y_up = 99 - y."""
    c = Canvas(ROW_W, ROW_H, SS)
    Y = lambda yu: ROW_H - yu        # noqa: E731  (convert from row coordinates, y up)
    if kind == "done":
        top, bot = hexrgb("#6a92ff"), hexrgb("#3448cc")
    elif kind == "play":
        top, bot = hexrgb("#ffd25a"), hexrgb("#f07a18")
    else:
        top, bot = hexrgb("#98a0bc"), hexrgb("#5a6280")
    y0, y1 = Y(80), Y(3)
    style.glossy_rrect(c, 4, y0, ROW_W - 4, y1, 20, top, bot, border=INK, border_w=2.5,
                       gloss=0.35, shadow=0.4, shadow_dy=2.0)
    if kind == "play":
        glow = gfx.rrect(c, 7, y0 + 3, ROW_W - 7, y1 - 3, 17)
        c.paint(np.clip(glow - gfx.grow(glow, -3, SS), 0, 1), WHITE, 0.6)
    # level badge
    bx, by, br = 62.5, Y(52), 29
    badge_col = {"done": (hexrgb("#ffe070"), hexrgb("#f09a12")), "play": (hexrgb("#8af060"), hexrgb("#1e9a30")),
                 "lock": (hexrgb("#c2c8d8"), hexrgb("#6c748c"))}[kind]
    bm = gfx.circle(c, bx, by, br)
    c.paint(gfx.shift(gfx.blur(bm, 3), 0, 2 * SS), (0, 0, 0), 0.35)
    c.paint(bm, INK)
    c.paint(gfx.circle(c, bx, by, br - 2.5), WHITE)
    inner = gfx.circle(c, bx, by, br - 5)
    d = gfx.radial_field(c, bx - 8, by - 10, br * 1.4)
    c.paint(inner, gfx.ramp(d, [(0, lighten(badge_col[0], 0.4)), (0.5, badge_col[0]), (1, badge_col[1])]))
    hl = gfx.ellipse(c, bx, by - 11, 16, 8)
    c.paint(hl * inner, WHITE, 0.45)
    if kind == "lock":
        body, hole = icons.padlock(c, bx, by - 1, 36)
        paint_icon(c, body, (hexrgb("#fff0a0"), hexrgb("#e0a020")), INK, 2.0)
        c.paint(hole * body, INK)
    # score fields: each holds eight 12 px glyphs ("1234,567") centred on its x with room
    # to spare; the best-score field stops short of the left star (centre x 338, 21 px
    # half-width at half size), its top corner rounded off under the star's arm
    for cx, x0, x1, cap in ((155.5, 101.5, 209.5, "Score"), (275.5, 221.5, 324, "Best")):
        slot = gfx.rrect(c, x0, Y(53), x1, Y(24), 12)
        c.paint(slot, darken(bot, 0.55), 0.75)
        c.paint(np.clip(gfx.shift(slot, 0, 1.5 * SS) - slot, 0, 1), WHITE, 0.35)
        style.lettering(c, cap, 14, cx, Y(66), top=WHITE, bottom=lighten(top, 0.5),
                        outline=darken(bot, 0.6), outline_w=2.2, shadow=False)
    if kind == "lock":
        c.paint(gfx.rrect(c, 4, y0, ROW_W - 4, y1, 20), hexrgb("#20243a"), 0.12)
    return c.image()


def coin_plate(w=150, h=40):
    c = Canvas(w, h, SS)
    style.glossy_rrect(c, 2, 3, w - 2, h - 3, (h - 6) / 2, hexrgb("#4a3aa8"), hexrgb("#24186a"),
                       border=INK, border_w=2.5, gloss=0.3, shadow=0.35)
    return c.image()


# ---------------------------------------------------------------- game screen

def game_bg(w=480, h=720):
    c = Canvas(w, h, 2)
    t = gfx.linear_field(c, 0, 0, 0, h)
    c.paint(np.ones((c.H, c.W), np.float32), gfx.ramp(t, [(0, hexrgb("#1a1f5e")), (0.5, hexrgb("#2a2f86")),
                                                        (1, hexrgb("#3c2a8c"))]))
    # soft hexagon pattern like the bubble grid
    X, Y = gfx.grid(c)
    rng = np.random.RandomState(5)
    from PIL import ImageDraw
    pim = Image.new("L", (c.W, c.H), 0)
    dr = ImageDraw.Draw(pim)
    for row in range(20):
        for col in range(11):
            x = (col * 47 + (23.5 if row % 2 else 0) - 10) * c.ss
            y = (row * 41 + 10) * c.ss
            v = int(255 * (0.5 + 0.5 * rng.rand()))
            dr.ellipse([x - 21 * c.ss, y - 21 * c.ss, x + 21 * c.ss, y + 21 * c.ss], outline=v,
                       width=int(1.5 * c.ss))
    pat = np.asarray(pim, np.float32) / 255.0
    c.paint(pat, hexrgb("#8a9aff"), 0.06)
    # bokeh
    for i in range(22):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(8, 40)
        m = gfx.circle(c, x, y, r)
        c.paint(gfx.blur(m, r * 0.3), hexrgb("#9fb4ff"), rng.uniform(0.03, 0.09))
    # light from above and a vignette
    glow = np.exp(-((X - w / 2) / 260.0) ** 2 - ((Y - h * 0.4) / 380.0) ** 2)
    c.paint(glow, hexrgb("#6a7cff"), 0.22)
    vig = np.clip((np.abs(X - w / 2) / (w / 2)) ** 3, 0, 1)
    c.paint(vig, hexrgb("#0a0a30"), 0.35)
    return c.image()


def paint_rails(c, w, h, limit=None):
    """The two side walls (15 units wide); limit masks where they are drawn."""
    for x0, x1 in ((0, 15), (w - 15, w)):
        X, _ = gfx.grid(c)
        m = gfx.rrect(c, x0, -5, x1, h + 5, 0)
        if limit is not None:
            m = m * limit
        u = (X - x0) / 15.0
        col = gfx.ramp(u, [(0, hexrgb("#1a0e48")), (0.15, FRAME_DARK), (0.45, FRAME_LIGHT),
                           (0.6, lighten(FRAME_LIGHT, 0.3)), (0.85, FRAME_MID), (1, hexrgb("#140a3a"))])
        c.paint(m, col)
        inner_edge = x1 - 2 if x0 == 0 else x0
        t = gfx.rrect(c, inner_edge, -5, inner_edge + 2, h + 5, 0)
        c.paint(t if limit is None else t * limit, TRIM)


def frame_side(w=480, h=16):
    c = Canvas(w, h, SS)
    paint_rails(c, w, h)
    return c.image()


CEILING = 62          # the ceiling line lies this far below the screen's top


def glass_pill(c, x0, y0, x1, y1, tint=hexrgb("#1c0f52"), opacity=0.62):
    """A compact see-through plate for a HUD number: the bubbles show faintly through
    its tinted body, a light rim and a gloss band make it read as glass."""
    rad = (y1 - y0) / 2.0
    outer = gfx.rrect(c, x0, y0, x1, y1, rad)
    body = gfx.rrect(c, x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, rad - 1.5)
    edge = np.clip(outer - body, 0, 1)
    # a soft shadow outside the pill only, a dark edge with a light inner line, the tinted glass
    c.paint(gfx.shift(gfx.blur(outer, 1.5), 0, 1.5 * SS) * (1 - outer), (0.02, 0.0, 0.1), 0.22)
    c.paint(edge, INK, 0.85)
    c.paint(edge, lighten(FRAME_LIGHT, 0.45), 0.35)
    t = gfx.linear_field(c, 0, y0, 0, y1)
    c.paint(body, gfx.ramp(t, [(0, lighten(tint, 0.22)), (0.5, tint), (1, darken(tint, 0.25))]), opacity)
    gloss = gfx.rrect(c, x0 + rad * 0.45, y0 + 2.5, x1 - rad * 0.45, y0 + 2.5 + (y1 - y0) * 0.34, rad * 0.5)
    c.paint(gloss * np.clip(1.15 - t * 2.4, 0, 1) * body, WHITE, 0.3)
    c.paint(np.clip(body - gfx.shift(body, 0, -1.2 * SS), 0, 1), lighten(FRAME_LIGHT, 0.3), 0.4)
    return outer


def top_bar(w=480, h=142):
    """The game screen's top bar, drawn over the board. Only the band above the
    ceiling line is solid; below it the board stays visible: the walls carry on down
    the sides and the level, coin and score numbers sit on small glass pills, placed
    where the game writes them (picture y = screen top - screen y)."""
    c = Canvas(w, h, SS)
    X, Y = gfx.grid(c)
    below = np.clip((Y - (CEILING - 1)) * 1.0, 0, 1)
    paint_rails(c, w, h, below)
    # the band: a faint shadow on the top row of bubbles, then the solid band
    band = gfx.rrect(c, -20, -20, w + 20, CEILING, 0)
    fall = np.clip(1 - (Y - CEILING) / 6.0, 0, 1) * (Y >= CEILING)
    c.paint(fall * (X > 15) * (X < w - 15), (0.02, 0.0, 0.1), 0.3)
    t = gfx.linear_field(c, 0, 0, 0, CEILING)
    c.paint(band, gfx.ramp(t, [(0, hexrgb("#24145e")), (0.55, FRAME_MID), (0.85, FRAME_LIGHT), (1, FRAME_MID)]))
    # gold beam along the ceiling line, like the ceiling strip that follows the board down
    beam = gfx.rrect(c, -4, CEILING - 7, w + 4, CEILING, 0)
    c.paint(gfx.rrect(c, -4, CEILING - 8, w + 4, CEILING - 7, 0), hexrgb("#8a4a00"))
    c.paint(beam, gfx.ramp(gfx.linear_field(c, 0, CEILING - 7, 0, CEILING),
                           [(0, hexrgb("#fff0a0")), (0.45, TRIM), (1, hexrgb("#b86a00"))]))
    c.paint(gfx.rrect(c, -4, CEILING - 1, w + 4, CEILING, 0), hexrgb("#6a3400"))
    for i in range(16):
        x = 15 + i * 30
        c.paint(gfx.circle(c, x, CEILING - 3.5, 1.7), hexrgb("#8a4a00"))
        c.paint(gfx.circle(c, x - 0.4, CEILING - 3.9, 0.8), hexrgb("#fff4c8"))
    # little lamps along the upper edge and the game's name
    for i in range(12):
        x = 20 + i * 40
        c.paint(gfx.blur(gfx.circle(c, x, 7, 4.5), 5), hexrgb("#ffd75a"), 0.35)
        c.paint(gfx.circle(c, x, 7, 2.3), hexrgb("#fff3c0"))
    style.lettering(c, "Orb Volley", 28, w / 2, 31, top=hexrgb("#fff6b0"), bottom=hexrgb("#ffa41a"),
                    outline=INK, outline_w=3.0)
    # the glass plates under the numbers are pictures of their own (top_plates), so that the
    # game can fade one while the key lies under it
    return c.image()


# Where the top bar's plates lie, in top-bar picture units (y from the screen's top): level
# at x 59, coins at x 144 (both written at 0.8 size), score at x 240, one row lower.
PLATES = {
    "GameMain_Plate_Level.png": (15, 87, 88, 115),
    "GameMain_Plate_Coin.png": (100, 87, 190, 115),
    "GameMain_Plate_Score.png": (184, 98, 296, 132),
}
PLATE_MARGIN = 4      # room around a plate for its shadow; the game centres the picture on it


def top_plates():
    """The glass plates of the top bar, one picture each, each the plate's box plus a margin
    of PLATE_MARGIN: the level plate with its "Lv", the coin plate with its coin, the score's."""
    out = {}
    for name, (x0, y0, x1, y1) in PLATES.items():
        m = PLATE_MARGIN
        c = Canvas(int(x1 - x0 + 2 * m), int(y1 - y0 + 2 * m), SS)
        glass_pill(c, m, m, x1 - x0 + m, y1 - y0 + m)
        if name.endswith("Level.png"):
            style.lettering(c, "Lv", 13, 30 - x0 + m, 100.5 - y0 + m, top=WHITE, bottom=hexrgb("#d8ccff"),
                            outline=INK, outline_w=2.0, shadow=False)
        elif name.endswith("Coin.png"):
            bubbles.coin_disc(c, 101 - x0 + m, 101 - y0 + m, 11)
        out[name] = c.image()
    return out


def bottom_bar(w=480, h=160):
    """The console under the launcher; on the right a sloping shoulder carries the
    track of the progress bar (centre (393, 120) on screen, tilted up by 15 degrees)."""
    c = Canvas(w, h, SS)
    X, Y = gfx.grid(c)
    base = 78.0                                     # console height, screen units
    slope = math.tan(math.radians(15))
    line = 120 + (X - 393) * slope + 22             # shoulder edge above the track
    k = 14.0
    edge = np.log(np.exp(base / k) + np.exp(np.clip(line, 0, 400) / k)) * k   # smooth max
    edge = np.minimum(edge, h - 2)
    shape = np.clip((Y - (h - edge)) * SS / 2, 0, 1)
    paint_rails(c, w, h, 1 - shape)                 # the side walls run down to the console
    c.paint(gfx.shift(gfx.blur(shape, 4), 0, -2 * SS), (0, 0, 0), 0.5)
    c.paint(gfx.grow(shape, 1.5, SS), hexrgb("#8a4a00"))
    c.paint(shape, TRIM)
    inner = gfx.grow(shape, -3.5, SS)
    t = gfx.linear_field(c, 0, h - base, 0, h)
    c.paint(inner, gfx.ramp(t, [(0, FRAME_LIGHT), (0.25, FRAME_MID), (1, hexrgb("#1a0e48"))]))
    c.paint(np.clip(inner - gfx.shift(inner, 0, 2 * SS), 0, 1), WHITE, 0.4)
    # faint honeycomb of the bubble grid pressed into the console
    from PIL import ImageDraw
    pim = Image.new("L", (c.W, c.H), 0)
    dr = ImageDraw.Draw(pim)
    for row in range(6):
        for col in range(12):
            x = (col * 47 + (23.5 if row % 2 else 0) - 8) * SS
            y = (h - 12 - row * 41) * SS
            dr.ellipse([x - 20 * SS, y - 20 * SS, x + 20 * SS, y + 20 * SS], outline=255, width=int(1.5 * SS))
    hexes = np.asarray(pim, np.float32) / 255.0
    c.paint(hexes * gfx.grow(inner, -3, SS), WHITE, 0.06)
    # progress track
    px, py = 393, h - 120
    ang = math.radians(-15)
    ca, sa = math.cos(ang), math.sin(ang)

    def rot(x, y):
        return (px + x * ca - y * sa, py + x * sa + y * ca)
    track = gfx.polygon(c, [rot(-62, -10), rot(62, -10), rot(62, 10), rot(-62, 10)])
    track = gfx.grow(gfx.grow(track, -4, SS), 4, SS)
    c.paint(gfx.grow(track, 2.0, SS), INK)
    c.paint(track, hexrgb("#0e0830"))
    c.paint(np.clip(track - gfx.shift(track, 0, 2 * SS), 0, 1), (0, 0, 0), 0.5)
    # small finish flag at the top end
    fx, fy = rot(71, -2)
    pole = gfx.rrect(c, fx - 1, fy - 12, fx + 1, fy + 9, 1)
    flag = gfx.polygon(c, [(fx + 1, fy - 12), (fx + 13, fy - 8), (fx + 1, fy - 3)])
    m = np.maximum(pole, flag)
    c.paint(gfx.grow(m, 1.3, SS), INK)
    c.paint(pole, WHITE)
    c.paint(flag, hexrgb("#ff4a5a"))
    return c.image()


def ceiling_strip(w=480, h=40):
    c = Canvas(w, h, SS)
    X, Y = gfx.grid(c)
    fade = np.clip((Y - 0) / (h - 14), 0, 1) ** 1.5
    c.paint(fade * (Y < h - 12), hexrgb("#0c0830"), 0.55)
    beam = gfx.rrect(c, -4, h - 14, w + 4, h - 1, 0)
    t = gfx.linear_field(c, 0, h - 14, 0, h - 1)
    c.paint(gfx.grow(beam, 1, SS), INK)
    c.paint(beam, gfx.ramp(t, [(0, hexrgb("#fff0a0")), (0.45, TRIM), (1, hexrgb("#b86a00"))]))
    for i in range(16):
        x = 15 + i * 30
        c.paint(gfx.circle(c, x, h - 7.5, 2.4), hexrgb("#8a4a00"))
        c.paint(gfx.circle(c, x - 0.5, h - 8, 1.2), hexrgb("#fff4c8"))
    return c.image()


def launcher(w=84, h=84):
    c = Canvas(w, h, SS)
    cx, cy = w / 2, h / 2
    # mount ring around the waiting shot, with a pointer on top
    ptr = gfx.polygon(c, [(cx - 11, cy - 30), (cx, cy - 41), (cx + 11, cy - 30)])
    ring = gfx.ring(c, cx, cy, 33, 25.5)
    shape = np.maximum(ring, ptr)
    c.paint(gfx.shift(gfx.blur(shape, 3), 0, 2 * SS), (0, 0, 0), 0.45)
    c.paint(gfx.grow(shape, 1.6, SS), INK)
    d = gfx.linear_field(c, 0, cy - 40, 0, cy + 34)
    c.paint(shape, gfx.ramp(d, [(0, hexrgb("#fff2a8")), (0.4, TRIM), (1, hexrgb("#c06a00"))]))
    inner = gfx.ring(c, cx, cy, 30.5, 28)
    c.paint(inner, WHITE, 0.35)
    for a in range(0, 360, 45):
        x = cx + 29.2 * math.cos(math.radians(a + 22.5))
        y = cy + 29.2 * math.sin(math.radians(a + 22.5))
        c.paint(gfx.circle(c, x, y, 1.7), hexrgb("#8a4a00"))
    return c.image()


def tower(w=136, h=110):
    """Gold-rimmed arch behind the launcher; its foot hides behind the console."""
    c = Canvas(w, h, SS)
    cx, cy = w / 2, 73                     # centre 96 units above the screen bottom
    dome = gfx.circle(c, cx, cy, 60)
    c.paint(gfx.shift(gfx.blur(dome, 4), 0, 2 * SS), (0, 0, 0), 0.45)
    c.paint(gfx.grow(dome, 1.5, SS), INK)
    c.paint(dome, gfx.ramp(gfx.linear_field(c, 0, cy - 60, 0, cy + 20),
                           [(0, hexrgb("#fff2a8")), (0.5, TRIM), (1, hexrgb("#b86a00"))]))
    inner = gfx.circle(c, cx, cy, 54)
    c.paint(inner, INK)
    d = gfx.radial_field(c, cx, cy - 10, 56)
    c.paint(gfx.circle(c, cx, cy, 52.5), gfx.ramp(d, [(0, FRAME_LIGHT), (0.7, FRAME_MID), (1, FRAME_DARK)]))
    for a in range(200, 341, 20):
        x = cx + 57 * math.cos(math.radians(a))
        y = cy + 57 * math.sin(math.radians(a))
        c.paint(gfx.circle(c, x, y, 1.8), hexrgb("#8a4a00"))
        c.paint(gfx.circle(c, x - 0.4, y - 0.4, 0.9), hexrgb("#fff4c8"))
    return c.image()


def aim_arrow(w=28, h=190):
    """Dotted guide with an arrow head; drawn light so the game can tint it."""
    c = Canvas(w, h, SS)
    cx = w / 2
    n = 9
    for i in range(n):
        y = h - 8 - i * 17.5
        r = 4.4 - i * 0.22
        a = 1.0 - i * 0.05
        m = gfx.circle(c, cx, y, r)
        c.paint(gfx.grow(m, 1.3, SS), hexrgb("#202040"), 0.55 * a)
        c.paint(m, WHITE, a)
    head = gfx.polygon(c, [(cx, 2), (cx + 12, 22), (cx, 17), (cx - 12, 22)])
    c.paint(gfx.grow(head, 1.3, SS), hexrgb("#202040"), 0.6)
    c.paint(head, WHITE)
    return c.image()


def danger_line(w=480, h=12):
    c = Canvas(w, h, SS)
    X, Y = gfx.grid(c)
    cy = h / 2
    glow = np.exp(-((Y - cy) / 3.5) ** 2)
    c.paint(glow, hexrgb("#ff2040"), 0.5)
    dash = (np.mod(X, 20) < 12).astype(np.float32)
    core = gfx.rrect(c, 0, cy - 1.6, w, cy + 1.6, 1.6)
    c.paint(core * dash, hexrgb("#ffd0d8"))
    c.paint(core * (1 - dash), hexrgb("#ff3050"), 0.9)
    return c.image()


def danger_end(right, w=40, h=30):
    """Warning arrow at a wall end of the danger line; the outer 15 px hide under the wall."""
    c = Canvas(w, h, SS)
    cy = h / 2
    pts = [(17, cy - 11), (w - 3, cy), (17, cy + 11)]
    m = gfx.polygon(c, pts)
    m = gfx.grow(gfx.grow(m, -1.5, SS), 1.5, SS)
    c.paint(gfx.blur(m, 4), hexrgb("#ff2040"), 0.6)
    c.paint(gfx.grow(m, 1.5, SS), INK)
    c.paint(m, gfx.ramp(gfx.linear_field(c, 0, cy - 11, 0, cy + 11), [(0, hexrgb("#ff8a90")), (1, hexrgb("#d01028"))]))
    c.paint(gfx.rrect(c, 0, cy - 4, 18, cy + 4, 2), hexrgb("#ff3050"), 0.9)
    im = c.image()
    return im.transpose(Image.FLIP_LEFT_RIGHT) if right else im


def star_base(w=94, h=22):
    """Track of the star bar in the top bar: a glass pill like the HUD plates, with a
    thin gold rim, so the bubbles behind it stay visible."""
    c = Canvas(w, h, SS)
    m = gfx.rrect(c, 1, 1, w - 1, h - 1, (h - 2) / 2)
    body = gfx.rrect(c, 4, 4, w - 4, h - 4, (h - 8) / 2)
    c.paint(gfx.shift(gfx.blur(m, 1.5), 0, 1.2 * SS) * (1 - m), (0.02, 0.0, 0.1), 0.22)
    c.paint(np.clip(m - body, 0, 1), INK, 0.85)
    rim = np.clip(gfx.rrect(c, 2.5, 2.5, w - 2.5, h - 2.5, (h - 5) / 2) - body, 0, 1)
    c.paint(rim, TRIM, 0.9)
    t = gfx.linear_field(c, 0, 4, 0, h - 4)
    tint = hexrgb("#1c0f52")
    c.paint(body, gfx.ramp(t, [(0, lighten(tint, 0.2)), (1, darken(tint, 0.25))]), 0.6)
    c.paint(gfx.rrect(c, 9, 5, w - 9, 8, 1.5) * body, WHITE, 0.25)
    return c.image()


def bar_fill(w, h, top, bottom):
    c = Canvas(w, h, SS)
    m = gfx.rrect(c, 0, 0, w, h, h / 2)
    t = gfx.linear_field(c, 0, 0, 0, h)
    c.paint(m, gfx.ramp(t, [(0, lighten(top, 0.4)), (0.45, top), (1, bottom)]))
    c.paint(gfx.rrect(c, 3, 1.5, w - 3, h * 0.42, h * 0.2) * m, WHITE, 0.5)
    X, _ = gfx.grid(c)
    stripes = (np.mod(X + gfx.grid(c)[1], 12) < 5).astype(np.float32)
    c.paint(stripes * m, WHITE, 0.12)
    return c.image()


def item_button(kind, size=54):
    c = Canvas(size, size, SS)
    cx = cy = size / 2
    R = size / 2 - 2
    col = BTN_COLOURS["blue"] if kind == "wave" else BTN_COLOURS["red"]
    outer = gfx.circle(c, cx, cy, R)
    c.paint(gfx.shift(gfx.blur(outer, 3), 0, 2 * SS), (0, 0, 0), 0.45)
    c.paint(outer, INK)
    c.paint(gfx.circle(c, cx, cy, R - 2), gfx.ramp(gfx.linear_field(c, 0, 0, 0, size),
                                                   [(0, hexrgb("#fff2a8")), (1, hexrgb("#d08a10"))]))
    body_r = R - 5
    d = gfx.radial_field(c, cx - 6, cy - 9, body_r * 1.5)
    c.paint(gfx.circle(c, cx, cy, body_r), gfx.ramp(d, [(0, col[0]), (1, col[1])]))
    if kind == "wave":
        m = icons.wave(c, cx, cy + 1, size * 0.5)
        paint_icon(c, m, WHITE, INK, 1.8)
    else:
        fb = bubbles.fireball().resize((int(size * 0.78), int(size * 0.78)), Image.LANCZOS)
        im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        im.alpha_composite(fb, ((size - fb.size[0]) // 2, (size - fb.size[1]) // 2))
        arr = np.asarray(im.resize((size * SS, size * SS), Image.BICUBIC), np.float32) / 255.0
        arr[..., :3] *= arr[..., 3:4]
        c.over(arr)
    hl = gfx.ellipse(c, cx, cy - body_r * 0.5, body_r * 0.7, body_r * 0.35)
    c.paint(hl * gfx.circle(c, cx, cy, body_r), WHITE, 0.35)
    return c.image()


def swap_socket(size=70):
    c = Canvas(size, size, SS)
    cx = cy = size / 2
    ring = gfx.ring(c, cx, cy, 33, 26.5)
    c.paint(gfx.shift(gfx.blur(ring, 3), 0, 2 * SS), (0, 0, 0), 0.4)
    c.paint(gfx.grow(ring, 1.3, SS), INK)
    c.paint(ring, gfx.ramp(gfx.linear_field(c, 0, 0, 0, size), [(0, hexrgb("#9ad8ff")), (1, hexrgb("#2a62e0"))]))
    # two curved arrows around the ring
    for a0 in (200, 20):
        pts = [(cx + 29.7 * math.cos(math.radians(a)), cy + 29.7 * math.sin(math.radians(a)))
               for a in np.linspace(a0, a0 + 110, 20)]
        arc = gfx.lines(c, pts, 3.4)
        a = math.radians(a0 + 118)
        tx, ty = cx + 29.7 * math.cos(a), cy + 29.7 * math.sin(a)
        dx, dy = -math.sin(a), math.cos(a)
        nx, ny = math.cos(a), math.sin(a)
        head = gfx.polygon(c, [(tx + dx * 6, ty + dy * 6), (tx - dx * 3 + nx * 6, ty - dy * 3 + ny * 6),
                               (tx - dx * 3 - nx * 6, ty - dy * 3 - ny * 6)])
        m = np.maximum(arc, head)
        c.paint(gfx.grow(m, 1.2, SS), INK)
        c.paint(m, WHITE)
    c.paint(gfx.circle(c, cx, cy, 25), hexrgb("#0e0830"), 0.35)
    return c.image()


def control_picture(size=80):
    c = Canvas(size, size, SS)
    # launcher with a bubble, a dotted aim line that bounces, and a touching finger
    bx, by = 26, 64
    c.paint(gfx.ring(c, bx, by, 14, 10.5), TRIM)
    c.paint(gfx.grow(gfx.ring(c, bx, by, 14, 10.5), 1, SS) - gfx.ring(c, bx, by, 14, 10.5), INK)
    sub = bubbles.plain("Blue").resize((22, 22), Image.LANCZOS)
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    im.alpha_composite(sub, (bx - 11, by - 11))
    arr = np.asarray(im.resize((size * SS, size * SS), Image.BICUBIC), np.float32) / 255.0
    arr[..., :3] *= arr[..., 3:4]
    c.over(arr)
    path = [(bx + 4, by - 14), (72, 30), (44, 4)]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        L = math.hypot(x1 - x0, y1 - y0)
        n = int(L / 7)
        for i in range(n):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            m = gfx.circle(c, x, y, 2.1)
            c.paint(gfx.grow(m, 1, SS), INK, 0.7)
            c.paint(m, WHITE)
    # finger (touch point) with ripples
    fx, fy = 54, 50
    for r, a in ((13, 0.35), (8.5, 0.6)):
        c.paint(gfx.ring(c, fx, fy, r, r - 1.6), WHITE, a)
    finger = gfx.rrect(c, fx - 5, fy - 3, fx + 5, fy + 26, 5)
    palm = gfx.rrect(c, fx - 3, fy + 12, fx + 20, fy + 34, 8)
    hand = np.maximum(finger, palm)
    paint_icon(c, hand, (hexrgb("#fff0e0"), hexrgb("#f0b890")), INK, 1.6)
    c.paint(gfx.rrect(c, fx - 3, fy - 1, fx + 3, fy + 4, 2.5), hexrgb("#ffd8e0"))
    return c.image()


# ---------------------------------------------------------------- main menu

def menu_bg(w=480, h=720):
    c = Canvas(w, h, 2)
    X, Y = gfx.grid(c)
    t = gfx.linear_field(c, 0, 0, 0, h)
    c.paint(np.ones((c.H, c.W), np.float32), gfx.ramp(t, [(0, hexrgb("#2fb4ff")), (0.45, hexrgb("#4a7cff")),
                                                        (1, hexrgb("#7a3cd8"))]))
    # sun rays from the logo area
    ang = np.arctan2(Y - 170, X - w / 2)
    rays = (np.sin(ang * 14) > 0.3).astype(np.float32) * np.clip(1 - np.sqrt((X - w / 2) ** 2 + (Y - 170) ** 2) / 650, 0, 1)
    c.paint(gfx.blur(rays, 2), WHITE, 0.1)
    glow = np.exp(-((X - w / 2) / 220.0) ** 2 - ((Y - 180) / 200.0) ** 2)
    c.paint(glow, hexrgb("#bfe8ff"), 0.35)
    rng = np.random.RandomState(9)
    for i in range(26):
        x, y, r = rng.uniform(-20, w + 20), rng.uniform(0, h), rng.uniform(6, 34)
        m = gfx.circle(c, x, y, r)
        c.paint(gfx.blur(m, max(1, r * 0.2)), WHITE, rng.uniform(0.05, 0.14))
    # glossy bubbles drifting near the edges (big, soft, out of the way of buttons)
    names = [n for n, _, _ in style.COLOURS]
    spots = [(30, 120, 26), (455, 80, 22), (448, 520, 30), (28, 470, 20), (60, 640, 34), (430, 690, 26),
             (250, 700, 18), (140, 40, 14), (350, 30, 16)]
    for i, (x, y, r) in enumerate(spots):
        base, sym = style.COLOUR_BY_NAME[names[i % 7]]
        gfx.paste(c, style.bubble_sprite(2 * r, base), x, y)
    # deeper colour towards the bottom
    vig = np.clip((Y - h * 0.7) / (h * 0.3), 0, 1)
    c.paint(vig, hexrgb("#3a1a8a"), 0.35)
    return c.image()


def logo(w=440, h=230):
    c = Canvas(w, h, SS)
    # a ring of bubbles behind the lettering
    names = [n for n, _, _ in style.COLOURS]
    pos = [(52, 70, 30), (392, 66, 32), (120, 28, 20), (330, 22, 18), (34, 160, 22), (412, 168, 24),
           (225, 206, 20)]
    for i, (x, y, r) in enumerate(pos):
        base, sym = style.COLOUR_BY_NAME[names[i]]
        gfx.paste(c, style.bubble_sprite(2 * r, base, sym), x, y)
    style.lettering(c, "ORB", 104, w / 2, 78, top=hexrgb("#fff7b8"), bottom=hexrgb("#ff9a10"),
                    outline=INK, outline_w=8, spacing=2, inner_outline=hexrgb("#ffffff"))
    style.lettering(c, "VOLLEY", 70, w / 2, 160, top=hexrgb("#b8f4ff"), bottom=hexrgb("#2a8cff"),
                    outline=INK, outline_w=7, spacing=1, inner_outline=hexrgb("#ffffff"))
    return c.image()


# ---------------------------------------------------------------- shop

def shop_top(w=480, h=72):
    c = Canvas(w, h, SS)
    X, Y = gfx.grid(c)
    edge = h - 10 + 4 * np.abs(np.sin((X - w / 2) / w * math.pi * 8))
    body = np.clip((edge - Y) * SS / 2, 0, 1)
    c.paint(gfx.shift(gfx.blur(body, 4), 0, 3 * SS), (0, 0, 0), 0.45)
    # striped awning
    stripes = (np.mod(X + 15, 60) < 30).astype(np.float32)
    t = gfx.linear_field(c, 0, 0, 0, h)
    c.paint(body, gfx.ramp(t, [(0, hexrgb("#ff7aa8")), (1, hexrgb("#d81e62"))]))
    c.paint(body * stripes, gfx.ramp(t, [(0, WHITE), (1, hexrgb("#ffd6e4"))]))
    trim = np.clip(body - np.clip((edge - 4 - Y) * SS / 2, 0, 1), 0, 1)
    c.paint(trim, TRIM)
    c.paint(np.clip(body - np.clip((edge - 1.2 - Y) * SS / 2, 0, 1), 0, 1), INK)
    g = np.clip(1 - t * 3, 0, 1)
    c.paint(body * g, WHITE, 0.25)
    return c.image()


def shop_coin(size=48):
    c = Canvas(size, size, SS)
    bubbles.coin_disc(c, size / 2, size / 2, size / 2 - 3)
    return c.image()


def shop_fire(size=52):
    im = bubbles.fireball()
    return im.resize((size, size), Image.LANCZOS)


def shop_wave(size=52):
    c = Canvas(size, size, SS)
    cx = cy = size / 2
    R = size / 2 - 2
    base = hexrgb("#2a8cff")
    style.sphere_body(c, cx, cy, R, base)
    m = icons.wave(c, cx, cy + 1, size * 0.52)
    paint_icon(c, m, WHITE, INK, 1.6, shadow=False)
    style.sphere_gloss(c, cx, cy, R, base=base)
    return c.image()


def shop_banner(w=440, h=80):
    c = Canvas(w, h, SS)
    style.glossy_rrect(c, 3, 3, w - 3, h - 5, 18, hexrgb("#6a92ff"), hexrgb("#3448cc"), border=INK,
                       border_w=2.5, gloss=0.3, shadow=0.4)
    # the well holds the item icon and its quantity ("x10" at 0.55 hangs below the icon's middle)
    well = gfx.rrect(c, 12, 8, 172, h - 9, 16)
    c.paint(well, hexrgb("#1a2388"), 0.5)
    c.paint(np.clip(gfx.shift(well, 0, 1.5 * SS) - well, 0, 1), WHITE, 0.3)
    return c.image()


def _price_overlay(price, w, h):
    c = Canvas(w, h, SS)
    top, bot = BTN_COLOURS["green"]
    r = h / 2.0 - 2
    outer = gfx.rrect(c, 2, 2, w - 2, h - 3, r)
    c.paint(gfx.shift(gfx.blur(outer, 3), 0, 2 * SS), (0.05, 0.02, 0.15), 0.4)
    c.paint(outer, INK)
    c.paint(gfx.rrect(c, 4, 4, w - 4, h - 5, r - 2), WHITE)
    inner = gfx.rrect(c, 6.5, 6.5, w - 6.5, h - 7.5, r - 4.5)
    t = gfx.linear_field(c, 0, 6.5, 0, h - 7.5)
    c.paint(inner, gfx.ramp(t, [(0, top), (1, bot)]))
    g = gfx.rrect(c, 10, 8, w - 10, 8 + (h - 16) * 0.45, (h - 16) * 0.22)
    c.paint(g * inner, WHITE, 0.4)
    bubbles.coin_disc(c, 30, h / 2 - 1, 13)
    style.lettering(c, str(price), 30, (46 + w - 10) / 2, h / 2 - 1.5, top=WHITE, bottom=hexrgb("#fff2b0"),
                    outline=INK, outline_w=3.4)
    return c.image()


def free_button(available, w=170, h=62):
    def vid(c, cx, cy, s):
        return icons.video(c, cx, cy, s)
    return pill_button(w, h, "orange" if available else "grey", "Free" if available else "No video",
                       vid, word_size=27 if available else 21, dim=not available)


def pay_bg(w=390, h=350):
    im = panel(w, h, rad=24, header=58)
    c = Canvas(w, h, SS)
    arr = np.asarray(im.resize((w * SS, h * SS), Image.BICUBIC), np.float32) / 255.0
    arr[..., :3] *= arr[..., 3:4]
    c.over(arr)
    style.lettering(c, "Free Coins", 30, w / 2, 42, top=hexrgb("#fff6b0"), bottom=hexrgb("#ffa41a"),
                    outline=INK, outline_w=3.6)
    for x in (62, w - 62):
        bubbles.coin_disc(c, x, 42, 13)
    return c.image()


def cancel_button(size=54):
    c = Canvas(size, size, SS)
    cx = cy = size / 2
    R = size / 2 - 2
    m = gfx.circle(c, cx, cy, R)
    c.paint(gfx.shift(gfx.blur(m, 3), 0, 2 * SS), (0, 0, 0), 0.4)
    c.paint(m, INK)
    c.paint(gfx.circle(c, cx, cy, R - 2), WHITE)
    d = gfx.radial_field(c, cx - 5, cy - 7, R * 1.4)
    c.paint(gfx.circle(c, cx, cy, R - 4.5), gfx.ramp(d, [(0, hexrgb("#ff9a90")), (1, hexrgb("#d01a2a"))]))
    x = icons.close_x(c, cx, cy, size * 0.45)
    paint_icon(c, x, WHITE, INK, 1.8)
    return c.image()


def focus_corner(size=34):
    """Top-left corner of the keyboard focus ring: a gold bracket with a soft glow; the game
    mirrors it for the other three corners."""
    c = Canvas(size, size, SS)
    m = size - 6
    bracket = gfx.lines(c, [(6, m), (6, 6), (m, 6)], 6.0)
    c.paint(gfx.blur(gfx.grow(bracket, 3.0, SS), 2.6), style.GOLD, 0.8)
    c.paint(gfx.grow(bracket, 1.4, SS), INK)
    t = gfx.linear_field(c, 0, 0, size, size)
    c.paint(bracket, gfx.ramp(t, [(0, hexrgb("#fff6c0")), (1, style.GOLD)]))
    return c.image()


def controls_row(w=380, h=36):
    """One row of the controls list: a slim dark glass bar the action and its key are written on."""
    c = Canvas(w, h, SS)
    r = h / 2.0 - 2
    outer = gfx.rrect(c, 2, 2, w - 2, h - 2, r)
    c.paint(gfx.shift(gfx.blur(outer, 2), 0, 1.5 * SS), (0.03, 0.01, 0.12), 0.35)
    c.paint(outer, INK)
    inner = gfx.rrect(c, 4, 4, w - 4, h - 4, r - 2)
    c.paint(inner, gfx.ramp(gfx.linear_field(c, 0, 4, 0, h - 4),
                            [(0, hexrgb("#2b2f8c")), (1, hexrgb("#1a1a5e"))]))
    g = gfx.rrect(c, 9, 6, w - 9, 6 + (h - 12) * 0.42, (h - 12) * 0.2)
    c.paint(g * inner, WHITE, 0.16)
    # the key's half sits on a lighter plate
    plate = gfx.rrect(c, w * 0.62, 7, w - 8, h - 7, (h - 14) / 2.0)
    c.paint(plate, hexrgb("#4a58d8"), 0.9)
    return c.image()


# ---------------------------------------------------------------- options and questions

def slider_track(w=200, h=22):
    """The well a volume slider's knob runs along; the gold fill (slider_fill) is laid
    over it from the left up to the knob."""
    c = Canvas(w, h, SS)
    glass_pill(c, 1, 1, w - 1, h - 1, opacity=0.85)
    return c.image()


def slider_fill(w=200, h=22):
    c = Canvas(w, h, SS)
    style.glossy_rrect(c, 3, 3, w - 3, h - 3, (h - 6) / 2.0, hexrgb("#fff2a0"), hexrgb("#f0a010"),
                       border=INK, border_w=1.5, shadow=0)
    return c.image()


def slider_knob(size=38):
    return round_button(size, "pink")


def choice_pill(w=150, h=44):
    """A blank value button of the options rows; the game writes the value on it."""
    c = Canvas(w, h, SS)
    style.glossy_rrect(c, 2, 2, w - 2, h - 3, h / 2.0 - 2, BTN_COLOURS["purple"][0], BTN_COLOURS["purple"][1],
                       border=INK, border_w=2.5)
    return c.image()


def option_row(w=440, h=50):
    """The plate under one row of the options screen."""
    c = Canvas(w, h, SS)
    glass_pill(c, 1, 2, w - 1, h - 2, opacity=0.32)
    return c.image()


def guide_dot(size=12):
    """One dot of the aim guide."""
    c = Canvas(size, size, SS)
    m = gfx.circle(c, size / 2.0, size / 2.0, size / 2.0 - 2.2)
    c.paint(gfx.grow(m, 1.5, SS), INK, 0.8)
    c.paint(m, WHITE)
    return c.image()


def creep_badge(percent, w=150, h=40):
    """The result popups' note that the board crept slower than usual."""
    c = Canvas(w, h, SS)
    style.glossy_rrect(c, 2, 2, w - 2, h - 3, h / 2.0 - 2, hexrgb("#8af4ff"), hexrgb("#1296c8"), border=INK,
                       border_w=2.5)
    style.lettering(c, "Creep %d%%" % percent, 21, w / 2.0, h / 2.0 - 1.5, top=WHITE, bottom=hexrgb("#e4e9ff"),
                    outline=INK, outline_w=2.6)
    return c.image()


def question_panel(w=400, h=250):
    """The panel of a yes-or-no question (quit the game?) and of a one-off notice."""
    return panel(w, h, rad=24, header=58)


def options_art():
    p = {}
    p["buttom/Btn_Options.png"] = round_button(118, "cyan", icons.gear, "Options", icon_scale=0.44, word_size=21)
    p["buttom/Btn_Yes.png"] = pill_button(150, 58, "green", "Yes", word_size=28)
    p["buttom/Btn_No.png"] = pill_button(150, 58, "pink", "No", word_size=28)
    p["buttom/Btn_Ok.png"] = pill_button(150, 58, "green", "OK", word_size=28)
    p["Options/Slider_Track.png"] = slider_track()
    p["Options/Slider_Fill.png"] = slider_fill()
    p["Options/Slider_Knob.png"] = slider_knob()
    p["Options/Btn_Choice.png"] = choice_pill()
    p["Options/Row.png"] = option_row()
    p["Options/Guide_Dot.png"] = guide_dot()
    p["Options/Badge_Creep75.png"] = creep_badge(75)
    p["Options/Badge_Creep50.png"] = creep_badge(50)
    p["Options/Question_bg.png"] = question_panel()
    return p


def build():
    p = {}
    p["ui/Controls_Row.png"] = controls_row()
    p["buttom/Btn_Controls.png"] = pill_button(160, 58, "blue", "Controls", word_size=24)
    p["ui/Focus_Corner.png"] = focus_corner()
    p.update(buttons())
    p.update(options_art())
    p["popup_bg.png"] = popup_panel()
    p["Banner.png"] = banner()
    p["SelectLevel/Shade.png"] = shade()
    p["SelectLevel/Star_Dim.png"] = star_pic(False)
    p["SelectLevel/Star_Light.png"] = star_pic(True)
    p["SelectLevel/Level_Done.png"] = level_row("done")
    p["SelectLevel/Level_Play.png"] = level_row("play")
    p["SelectLevel/Level_Lock.png"] = level_row("lock")
    p["SelectLevel/common_life_base.png"] = coin_plate()
    p["GameMain_BG.png"] = game_bg().convert("RGB").convert("RGBA")
    p["GameMain.png"] = frame_side()
    p["GameMainTop.png"] = top_bar()
    p.update(top_plates())
    p["GameMainButtom.png"] = bottom_bar()
    p["GameMain_Top.png"] = ceiling_strip()
    p["GameMain_Launcher.png"] = launcher()
    p["GameMain_Tower.png"] = tower()
    p["GameMain_Aim.png"] = aim_arrow()
    p["GameMain_Line.png"] = danger_line()
    p["GameMain_Line_left.png"] = danger_end(False)
    p["GameMain_Line_Right.png"] = danger_end(True)
    p["GameMain_Star_Base.png"] = star_base()
    p["GameMain_Star_Progress.png"] = bar_fill(84, 12, hexrgb("#ffd23a"), hexrgb("#f07a0a"))
    p["GameMain_Progress_Progress.png"] = bar_fill(114, 14, hexrgb("#6af05a"), hexrgb("#1a9a3a"))
    # the two item buttons match; 54 px keeps the wave button inside its help-list banner
    p["GameMain_Wave.png"] = item_button("wave")
    p["GameMain_FireBall.png"] = item_button("fire")
    p["swap.png"] = swap_socket()
    p["GameMain_Control.png"] = control_picture()
    p["MainScene_BG.jpg"] = menu_bg()
    p["Main/MainScene_Logo.png"] = logo()
    p["shop/Shop_Top.png"] = shop_top()
    p["shop/Shop_Coin.png"] = shop_coin()
    p["shop/Shop_Fire.png"] = shop_fire()
    p["shop/Shop_Wave.png"] = shop_wave()
    p["shop/Shop_Banner.png"] = shop_banner()
    p["shop/Shop_Item_1.png"] = _price_overlay(50, 132, 58)
    p["shop/Shop_Item_2.png"] = _price_overlay(100, 132, 58)
    p["shop/Shop_Item_3.png"] = _price_overlay(200, 132, 58)
    p["shop/Shop_GetFree.png"] = free_button(True)
    p["shop/Shop_GetFreeNo.png"] = free_button(False)
    p["shop/pay_bg.png"] = pay_bg()
    p["shop/pay_cancel_down.png"] = cancel_button()
    return p
