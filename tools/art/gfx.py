"""Small raster toolkit for the art generators: premultiplied RGBA float layers,
shape masks, gradients, blur, text masks and deterministic PNG/JPEG output."""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR_CANDIDATES = {
    "display": ["/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf"],
    "sans_bold": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
    "sans": ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
    "condensed_bold": ["/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"],
}


def font_path(kind):
    for p in FONT_DIR_CANDIDATES[kind]:
        if os.path.exists(p):
            return p
    raise SystemExit("missing font for '%s': install the Debian package that ships %s"
                     % (kind, FONT_DIR_CANDIDATES[kind][0]))


_font_cache = {}


def font(kind, size):
    key = (kind, int(size))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(font_path(kind), int(size))
    return _font_cache[key]


# ---------------------------------------------------------------- colours

def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def lighten(c, t):
    return mix(c, (1, 1, 1), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


# ---------------------------------------------------------------- layers

class Canvas:
    """A premultiplied RGBA float image, drawn at `ss` times its final size."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        self.px = np.zeros((self.H, self.W, 4), np.float32)

    # coordinates are given in final pixels (floats); masks are built at ss scale
    def S(self, v):
        return v * self.ss

    def over(self, layer, opacity=1.0):
        a = layer[..., 3:4] * opacity
        self.px = layer * opacity + self.px * (1 - a)

    def under(self, layer):
        a = self.px[..., 3:4]
        self.px = self.px + layer * (1 - a)

    def paint(self, mask, color, alpha=1.0):
        """Fill `mask` (HxW float 0..1) with a colour or an HxWx3 colour field."""
        self.over(colorize(mask, color, alpha))

    def alpha_mask(self):
        return self.px[..., 3].copy()

    def clip(self, mask):
        self.px *= mask[..., None]

    def image(self):
        return to_image(self.px, self.ss)

    def save(self, path, **kw):
        save_png(self.image(), path, **kw)


def colorize(mask, color, alpha=1.0):
    m = np.clip(mask, 0, 1)[..., None] * alpha
    if isinstance(color, np.ndarray):
        rgb = color
    else:
        rgb = np.array(color[:3], np.float32)[None, None, :]
    out = np.empty(mask.shape + (4,), np.float32)
    out[..., :3] = rgb * m
    out[..., 3:4] = m
    return out


def to_image(px, ss):
    h, w = px.shape[0] // ss, px.shape[1] // ss
    small = px[:h * ss, :w * ss].reshape(h, ss, w, ss, 4).mean(axis=(1, 3))
    a = small[..., 3:4]
    rgb = np.where(a > 1e-6, small[..., :3] / np.maximum(a, 1e-6), 0)
    out = np.concatenate([rgb, a], axis=2)
    out = np.clip(np.round(out * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def save_png(img, path, opaque=False):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    if opaque or img.getchannel("A").getextrema() == (255, 255):
        img = img.convert("RGB")
    else:
        arr = np.array(img)
        arr[arr[..., 3] == 0, :3] = 0          # clean invisible colour for smaller files
        img = Image.fromarray(arr, "RGBA")
    img.save(path, format="PNG", optimize=True)


def save_jpg(img, path, quality=90, subsampling=0):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    img.convert("RGB").save(path, format="JPEG", quality=quality, optimize=True,
                            subsampling=subsampling)


# ---------------------------------------------------------------- masks

def _mask_img(c):
    return Image.new("L", (c.W, c.H), 0)


def _arr(img):
    return np.asarray(img, np.float32) / 255.0


def circle(c, cx, cy, r):
    s = c.ss
    im = _mask_img(c)
    ImageDraw.Draw(im).ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s - 1, (cy + r) * s - 1],
                               fill=255)
    return _arr(im)


def ellipse(c, cx, cy, rx, ry, angle=0.0):
    if angle == 0:
        s = c.ss
        im = _mask_img(c)
        ImageDraw.Draw(im).ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s],
                                   fill=255)
        return _arr(im)
    pts = [(cx + rx * math.cos(t) * math.cos(angle) - ry * math.sin(t) * math.sin(angle),
            cy + rx * math.cos(t) * math.sin(angle) + ry * math.sin(t) * math.cos(angle))
           for t in np.linspace(0, 2 * math.pi, 120, endpoint=False)]
    return polygon(c, pts)


def polygon(c, pts):
    s = c.ss
    im = _mask_img(c)
    ImageDraw.Draw(im).polygon([(x * s, y * s) for x, y in pts], fill=255)
    return _arr(im)


def rrect(c, x0, y0, x1, y1, r):
    s = c.ss
    im = _mask_img(c)
    ImageDraw.Draw(im).rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1],
                                         radius=max(0, r * s), fill=255)
    return _arr(im)


def lines(c, pts, width, closed=False):
    s = c.ss
    im = _mask_img(c)
    d = ImageDraw.Draw(im)
    p = [(x * s, y * s) for x, y in pts]
    if closed:
        p = p + [p[0]]
    d.line(p, fill=255, width=max(1, int(round(width * s))), joint="curve")
    r = width * s / 2
    for x, y in (p if not closed else p[:-1]):
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return _arr(im)


def ring(c, cx, cy, r_out, r_in):
    return np.clip(circle(c, cx, cy, r_out) - circle(c, cx, cy, r_in), 0, 1)


def grow(mask, px_final, ss):
    """Dilate (positive) or erode (negative) a mask by a distance in final pixels."""
    from PIL import ImageFilter
    n = int(round(abs(px_final) * ss))
    if n == 0:
        return mask
    im = Image.fromarray(np.clip(mask * 255, 0, 255).astype(np.uint8), "L")
    flt = ImageFilter.MaxFilter if px_final > 0 else ImageFilter.MinFilter
    # repeated small filters approximate a round structuring element
    while n > 0:
        k = min(n, 3)
        im = im.filter(flt(2 * k + 1))
        n -= k
    return _arr(im)


def grow_round(mask, px_final, ss):
    """Dilate a mask by a round pen of radius px_final (final pixels), with a soft rim;
    gives the same outline as a stroked glyph, for shapes that are not font glyphs."""
    r = px_final * ss
    n = int(math.ceil(r + 0.5))
    out = mask.copy()
    for dy in range(-n, n + 1):
        for dx in range(-n, n + 1):
            w = min(1.0, max(0.0, r + 0.5 - math.hypot(dx, dy)))
            if w > 0:
                out = np.maximum(out, shift(mask, dx, dy) * w)
    return out


def squeeze_x(mask, cx, k, ss):
    """Scale a mask horizontally by k about the column cx (final pixels)."""
    h, w = mask.shape
    x0 = cx * ss
    im = Image.fromarray(mask.astype(np.float32), "F")
    # output column x samples the input at x0 + (x - x0) / k
    im = im.transform((w, h), Image.AFFINE, (1.0 / k, 0, x0 * (1 - 1.0 / k), 0, 1, 0),
                      resample=Image.BILINEAR)
    return np.clip(np.asarray(im, np.float32), 0, 1)


def blur(arr, radius_px):
    """Gaussian-like blur (three box passes) of a 2D or 3D float array."""
    r = int(round(radius_px))
    if r < 1:
        return arr
    out = arr.astype(np.float32)
    for _ in range(3):
        out = _box(out, r, 0)
        out = _box(out, r, 1)
    return out


def _box(a, r, axis):
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="constant")
    cs = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(cs, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(cs, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def shift(arr, dx, dy):
    out = np.zeros_like(arr)
    h, w = arr.shape[:2]
    dx, dy = int(round(dx)), int(round(dy))
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    out[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx] = arr[ys0:ys1, xs0:xs1]
    return out


# ---------------------------------------------------------------- fields

def grid(c):
    ys, xs = np.mgrid[0:c.H, 0:c.W].astype(np.float32)
    return (xs + 0.5) / c.ss, (ys + 0.5) / c.ss


def ramp(t, stops):
    """Map a float field t to colours; stops = [(pos, (r,g,b)), ...] ascending."""
    t = np.clip(t, stops[0][0], stops[-1][0])
    out = np.zeros(t.shape + (3,), np.float32)
    pos = [p for p, _ in stops]
    cols = [np.array(cc, np.float32) for _, cc in stops]
    for i in range(len(stops) - 1):
        p0, p1 = pos[i], pos[i + 1]
        sel = (t >= p0) & (t <= p1) if i == 0 else (t > p0) & (t <= p1)
        u = ((t - p0) / max(p1 - p0, 1e-6))[sel][:, None]
        out[sel] = cols[i] * (1 - u) + cols[i + 1] * u
    return out


def linear_field(c, x0, y0, x1, y1):
    X, Y = grid(c)
    dx, dy = x1 - x0, y1 - y0
    L = dx * dx + dy * dy
    return ((X - x0) * dx + (Y - y0) * dy) / L


def radial_field(c, cx, cy, r, sx=1.0, sy=1.0):
    X, Y = grid(c)
    return np.sqrt(((X - cx) / sx) ** 2 + ((Y - cy) / sy) ** 2) / r


def noise(c, scale, seed, octaves=3):
    """Smooth value noise in 0..1 at final-pixel scale `scale`."""
    rng = np.random.RandomState(seed)
    acc = np.zeros((c.H, c.W), np.float32)
    amp, tot = 1.0, 0.0
    for o in range(octaves):
        sc = scale / (2 ** o)
        gw = int(c.w / sc) + 3
        gh = int(c.h / sc) + 3
        g = rng.rand(gh, gw).astype(np.float32)
        im = Image.fromarray(g, "F").resize((int(gw * sc * c.ss), int(gh * sc * c.ss)),
                                            Image.BICUBIC)
        a = np.asarray(im, np.float32)[:c.H, :c.W]
        acc += a * amp
        tot += amp
        amp *= 0.5
    return np.clip(acc / tot, 0, 1)


# ---------------------------------------------------------------- text

def text_mask(c, txt, fnt, cx, cy, stroke=0, anchor="mm", spacing=0):
    """Mask of text drawn at ss scale; `fnt` must already be sized for ss scale."""
    im = _mask_img(c)
    d = ImageDraw.Draw(im)
    if spacing == 0:
        d.text((cx * c.ss, cy * c.ss), txt, font=fnt, fill=255, anchor=anchor,
               stroke_width=int(round(stroke * c.ss)), stroke_fill=255)
    else:
        # manual letter spacing, centred
        widths = [d.textlength(ch, font=fnt) for ch in txt]
        total = sum(widths) + spacing * c.ss * (len(txt) - 1)
        x = cx * c.ss - total / 2
        for ch, w in zip(txt, widths):
            d.text((x, cy * c.ss), ch, font=fnt, fill=255, anchor="lm",
                   stroke_width=int(round(stroke * c.ss)), stroke_fill=255)
            x += w + spacing * c.ss
    return _arr(im)


def paste(c, img, cx, cy, scale=1.0):
    """Composite a PIL RGBA picture centred at (cx, cy) (final pixels) onto canvas c."""
    w, h = img.size
    W, H = max(1, int(round(w * scale * c.ss))), max(1, int(round(h * scale * c.ss)))
    arr = np.asarray(img.convert("RGBA").resize((W, H), Image.BICUBIC), np.float32) / 255.0
    arr = np.clip(arr, 0, 1)
    arr[..., :3] *= arr[..., 3:4]
    x0 = int(round(cx * c.ss - W / 2.0))
    y0 = int(round(cy * c.ss - H / 2.0))
    xs0, ys0 = max(0, x0), max(0, y0)
    xs1, ys1 = min(c.W, x0 + W), min(c.H, y0 + H)
    if xs1 <= xs0 or ys1 <= ys0:
        return
    src = arr[ys0 - y0:ys1 - y0, xs0 - x0:xs1 - x0]
    dst = c.px[ys0:ys1, xs0:xs1]
    c.px[ys0:ys1, xs0:xs1] = src + dst * (1 - src[..., 3:4])
