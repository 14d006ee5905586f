"""Bitmap fonts: BMFont text files with their page pictures, and the fixed-cell
character-map strips (score digits, combo digits)."""

import os

import numpy as np
from PIL import Image

import gfx
from gfx import Canvas, darken

ASCII = [chr(i) for i in range(32, 127)]
SS = 4


class FontStyle:
    def __init__(self, kind, size, top, bottom, outline, outline_w, shadow=0.0,
                 shadow_dy=1.0, extra_advance=0, substitutes=None, gloss=0.0,
                 top_trim=0, line_height=None):
        self.kind, self.size = kind, size
        self.top, self.bottom = top, bottom
        self.outline, self.outline_w = outline, outline_w
        self.shadow, self.shadow_dy = shadow, shadow_dy
        self.extra_advance = extra_advance
        self.substitutes = substitutes or {}
        self.gloss = gloss
        # the line box: top_trim px taken off its top (glyphs move up by as much, the
        # tallest may then start above the line) and, when given, its height in px
        self.top_trim, self.line_height = top_trim, line_height


def _glyph(style, ch, ascent, descent):
    """Render one glyph; returns (image or None, xoffset, yoffset, xadvance)."""
    f1 = gfx.font(style.kind, style.size)
    fS = gfx.font(style.kind, style.size * SS)
    drawn = style.substitutes.get(ch, ch)
    adv = f1.getlength(drawn) + style.extra_advance
    if ch == " ":
        return None, 0, 0, int(round(adv))
    pad = int(style.outline_w + 4 + style.shadow_dy)
    w = int(adv + 2 * pad + style.size)
    h = int(ascent + descent + 2 * pad)
    c = Canvas(w, h, SS)
    ox, base_y = pad, pad + ascent
    fill = gfx.text_mask(c, drawn, fS, ox, base_y, 0, anchor="ls")
    outl = gfx.text_mask(c, drawn, fS, ox, base_y, style.outline_w, anchor="ls") \
        if style.outline_w > 0 else fill
    if style.shadow > 0:
        sh = gfx.shift(outl, 0, style.shadow_dy * SS)
        c.paint(sh, darken(style.outline, 0.5), style.shadow)
    if style.outline_w > 0:
        c.paint(outl, style.outline)
    t = gfx.linear_field(c, 0, base_y - ascent * 0.8, 0, base_y)
    c.paint(fill, gfx.ramp(t, [(0, style.top), (1, style.bottom)]))
    if style.gloss > 0:
        sel = np.clip((0.45 - t) / 0.1, 0, 1)
        c.paint(fill * sel, (1, 1, 1), style.gloss)
    im = c.image()
    bbox = im.getchannel("A").getbbox()
    if bbox is None:
        return None, 0, 0, int(round(adv))
    im = im.crop(bbox)
    return im, bbox[0] - pad, bbox[1] - pad, int(round(adv))


def _next_pow2(v):
    p = 1
    while p < v:
        p *= 2
    return p


def bmfont(style, face, page_name, chars=ASCII, page_width=512):
    """Returns (fnt text, page image)."""
    f1 = gfx.font(style.kind, style.size)
    ascent, descent = f1.getmetrics()
    glyphs = []
    for ch in chars:
        im, xo, yo, adv = _glyph(style, ch, ascent, descent)
        glyphs.append((ch, im, xo, yo, adv))
    # shelf packing, tallest first for a tight page
    order = sorted(range(len(glyphs)), key=lambda i: (-(glyphs[i][1].size[1] if glyphs[i][1] else 0), i))
    x = y = 1
    shelf = 0
    place = {}
    for i in order:
        im = glyphs[i][1]
        if im is None:
            place[i] = (0, 0, 0, 0)
            continue
        w, h = im.size
        if x + w + 1 > page_width:
            x = 1
            y += shelf + 2
            shelf = 0
        place[i] = (x, y, w, h)
        x += w + 2
        shelf = max(shelf, h)
    page_h = _next_pow2(y + shelf + 1)
    page = Image.new("RGBA", (page_width, page_h), (0, 0, 0, 0))
    for i, (ch, im, xo, yo, adv) in enumerate(glyphs):
        if im is not None:
            page.alpha_composite(im, place[i][:2])
    pad_top = int(style.outline_w) - style.top_trim
    line_h = style.line_height or ascent + descent + 2 * int(style.outline_w) - style.top_trim
    lines = ['info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
             'padding=0,0,0,0 spacing=2,2 outline=%d' % (face, style.size, int(style.outline_w)),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
             % (line_h, ascent + pad_top, page_width, page_h),
             'page id=0 file="%s"' % page_name,
             "chars count=%d" % len(glyphs)]
    for i, (ch, im, xo, yo, adv) in enumerate(glyphs):
        x, y, w, h = place[i]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                     "page=0 chnl=15" % (ord(ch), x, y, w, h, xo, yo + pad_top, adv))
    lines.append("kernings count=0")
    return "\n".join(lines) + "\n", page


def write_bmfont(root, fnt_path, style, face):
    folder = os.path.dirname(fnt_path)
    stem = os.path.splitext(os.path.basename(fnt_path))[0]
    page_name = stem + "_0.png"
    text, page = bmfont(style, face, page_name)
    full = os.path.join(root, fnt_path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", newline="\n") as fh:
        fh.write(text)
    return {os.path.join(folder, page_name): page}


# ---------------------------------------------------------------- fixed-cell strips

def cell_strip(chars, cell_w, cell_h, style, draw_map=None, size_fit=0.92, y_shift=0.0,
               max_w=None, shapes=None):
    """One row of fixed cells, each glyph centred in its cell and scaled to fit.

    With max_w, every glyph keeps within max_w pixels, outline included, centred with
    clear columns on both sides, so neighbouring cells never cut into each other: a
    glyph that is wider is condensed horizontally just enough, its outline keeping its
    width. shapes maps characters to functions (canvas, cx, cy) -> fill mask that draw
    a sign in place of the font's glyph."""
    draw_map = draw_map or {}
    shapes = shapes or {}
    strip = Image.new("RGBA", (cell_w * len(chars), cell_h), (0, 0, 0, 0))
    for i, ch in enumerate(chars):
        drawn = draw_map.get(ch, ch)
        size = style.size
        fS = gfx.font(style.kind, size * SS)
        cx, cy = cell_w / 2.0, cell_h / 2.0 + y_shift
        c = Canvas(cell_w, cell_h, SS)
        if ch in shapes:
            fill = shapes[ch](c, cx, cy)
            outl = gfx.grow_round(fill, style.outline_w, SS)
        else:
            fill = gfx.text_mask(c, drawn, fS, cx, cy, 0, anchor="mm")
            outl = gfx.text_mask(c, drawn, fS, cx, cy, style.outline_w, anchor="mm")
        if max_w is not None and (ch in shapes or not _fits(outl, cell_w, max_w)):
            fill, outl = _fit_width(fill, cx, cell_w, max_w, style.outline_w)
        _paint_glyph(c, fill, outl, style)
        strip.alpha_composite(c.image(), (i * cell_w, 0))
    return strip


def _ink_columns(outl):
    """First and last final-pixel column that any outline pixel reaches."""
    h, w = outl.shape
    cols = outl.reshape(h // SS, SS, w // SS, SS).mean(axis=(1, 3)).max(axis=0)
    used = np.nonzero(cols * 255 >= 0.5)[0]
    return (used[0], used[-1]) if len(used) else (None, None)


def _fits(outl, cell_w, max_w):
    lo, hi = _ink_columns(outl)
    margin = (cell_w - max_w) // 2
    return lo is None or (lo >= margin and hi <= cell_w - 1 - margin)


def _fit_width(fill, cx, cell_w, max_w, outline_w):
    """Condense the fill about its own centre until its outline fits; returns (fill, outline)."""
    xs = np.nonzero(fill.max(axis=0) > 0.02)[0]
    if len(xs) == 0:
        return fill, gfx.grow_round(fill, outline_w, SS)
    # centre the ink box on the cell (whole supersampled pixels)
    fill = gfx.shift(fill, int(round(cx * SS - (xs[0] + xs[-1] + 1) / 2.0)), 0)
    k = 1.0
    while True:
        f = gfx.squeeze_x(fill, cx, k, SS) if k < 1.0 else fill
        o = gfx.grow_round(f, outline_w, SS)
        if _fits(o, cell_w, max_w) or k <= 0.5:
            return f, o
        k -= 0.02


def _paint_glyph(c, fill, outl, style):
    if style.shadow > 0:
        c.paint(gfx.shift(outl, 0, style.shadow_dy * SS), darken(style.outline, 0.5), style.shadow)
    c.paint(outl, style.outline)
    ys = np.where(fill.max(axis=1) > 0.5)[0]
    y0 = ys[0] / SS if len(ys) else 0
    y1 = ys[-1] / SS if len(ys) else c.h
    t = gfx.linear_field(c, 0, y0, 0, y1)
    c.paint(fill, gfx.ramp(t, [(0, style.top), (1, style.bottom)]))
    if style.gloss > 0:
        sel = np.clip((0.48 - t) / 0.1, 0, 1)
        c.paint(fill * sel, (1, 1, 1), style.gloss)
