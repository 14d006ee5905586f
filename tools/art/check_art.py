#!/usr/bin/python3
"""Checks the generated pictures and fonts: every listed asset exists and decodes,
the sizes the screens rely on hold, and every .fnt covers its characters and names
an existing page; the shadow bubble stands out from the game background and the split
and dye bubbles of a colour look unalike. Run from the repository root:

    /usr/bin/python3 tools/art/check_art.py [--root assets] [--list ../shared/assets.txt]

Prints one line per fault and exits with status 1 when there is any."""

import argparse
import os
import re
import sys

import numpy as np
from PIL import Image

# Paths made by other tools (sounds, particles, the coin sheet, the help texts).
NOT_OURS = ("sound/", "particle/", "coin/", "Help/messages_en.json")

FONTS = ["Help/info.fnt", "Help/title.fnt", "Fnt/SelectFnt.fnt", "Fnt/gameFnt.fnt", "shop/shopFnt.fnt"]

EXACT_SIZES = {
    "SelectLevel/scoreFnt.png": (168, 19),
    "comboFnt.png": (902, 90),
    "Bubble/tiles.png": (8 * 47, 5 * 47),
    "Bubble/Bubble_Laser_L.png": (87, 47),
    "Bubble/Bubble_Laser_R.png": (87, 47),
}
# Fixed-cell strips: (cell width, glyphs). A glyph reaching its cell's edge column has
# its outline cut off when the game draws one cell beside the next.
CELL_STRIPS = {
    "SelectLevel/scoreFnt.png": (12, ",-./0123456789"),
    "comboFnt.png": (82, "/0123456789"),
}
HEIGHT_99 = ["SelectLevel/Level_Done.png", "SelectLevel/Level_Play.png", "SelectLevel/Level_Lock.png"]
# Pictures that must not exceed a size: the wave button is also the help list's picture
# of its entry, which has to stay inside its banner.
MAX_SIZES = {"GameMain_Wave.png": (56, 56)}
# The game's top bar is drawn over the board: solid above the ceiling line only, so the
# first rows of bubbles show through below it (beside the walls, HUD plates are glass).
TOP_BAR, CEILING, WALL = "GameMainTop.png", 62, 15
# Bitmap fonts drawn at a fixed scale: (scale, smallest and largest line height in units).
LINE_AT_SCALE = {"shop/shopFnt.fnt": (0.34, 26, 30)}
COVER_480x720 = ["MainScene_BG.jpg", "GameMain_BG.png"]
# The shadow bubble against the game background: contrast of their relative luminances,
# (lighter + 0.05) / (darker + 0.05), the bubble's pixels laid over the background's mean colour.
GAME_BG, SHADOW, MIN_CONTRAST = "GameMain_BG.png", "Bubble/Bubble_Shadow.png", 3.0
# Split and dye bubbles of one colour, seen at a glance: both shrunk to 8x8 over the game
# background, their lightness (CIE L*, 0 to 100) must differ by this much on average.
GLANCE_CELLS, MIN_GLANCE_DIFF = 8, 10.0
COLOUR_NAMES = ["Red", "Blue", "Yellow", "Green", "Purple", "Cyan", "Orange"]


def relative_luminance(rgb):
    """Relative luminance (0 to 1) of 8-bit sRGB values, over the last axis."""
    c = np.asarray(rgb, np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c @ np.array([0.2126, 0.7152, 0.0722])


def over_colour(im, rgb):
    """An RGBA picture laid over a flat colour: (RGB array, alpha array)."""
    px = np.asarray(im.convert("RGBA"), np.float64)
    a = px[..., 3:] / 255.0
    return px[..., :3] * a + np.asarray(rgb) * (1 - a), a[..., 0]


def contrast_ratio(bubble, background):
    """Contrast of a bubble's mean luminance (pixels at least half opaque) against a background's."""
    bg = np.asarray(background.convert("RGB"), np.float64)
    bg_lum = relative_luminance(bg).mean()
    comp, alpha = over_colour(bubble, bg.reshape(-1, 3).mean(axis=0))
    lum = relative_luminance(comp)[alpha >= 0.5].mean()
    return (max(lum, bg_lum) + 0.05) / (min(lum, bg_lum) + 0.05)


def glance_difference(a, b, background):
    """Mean difference in lightness (L*) of two pictures shrunk to GLANCE_CELLS square."""
    bg = np.asarray(background.convert("RGB"), np.float64).reshape(-1, 3).mean(axis=0)

    def lightness(im):
        lum = relative_luminance(over_colour(im, bg)[0]).astype(np.float32)
        y = np.asarray(Image.fromarray(lum, "F").resize((GLANCE_CELLS, GLANCE_CELLS), Image.BOX), np.float64)
        return np.where(y > 216 / 24389.0, 116 * np.cbrt(y) - 16, y * 24389 / 27.0)
    return float(np.abs(lightness(a) - lightness(b)).mean())


def check(root, listed):
    faults = []

    def fault(path, msg):
        faults.append("%s: %s" % (path, msg))

    def open_image(path, fmt):
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            fault(path, "missing")
            return None
        try:
            im = Image.open(full)
            im.load()
        except Exception as e:             # noqa: BLE001 - any decoder error is a fault
            fault(path, "does not decode: %s" % e)
            return None
        if im.format != fmt:
            fault(path, "is %s, expected %s" % (im.format, fmt))
        return im

    for path in listed:
        if path.startswith(NOT_OURS) or path.endswith((".fnt", ".plist", ".json")):
            continue
        if path.endswith(".png"):
            open_image(path, "PNG")
        elif path.endswith(".jpg"):
            open_image(path, "JPEG")

    bubble_like = [p for p in listed if (p.startswith("Bubble/Bubble_") or p.startswith("Bubble/Wall_"))
                   and "Laser" not in p]
    for path in bubble_like + ["Prop/Bubble_Rainbow.png", "Prop/Bubble_Steel.png", "Prop/Bubble_Key.png"]:
        im = open_image(path, "PNG")
        if im is not None and im.size != (47, 47):
            fault(path, "is %dx%d, bubbles are 47x47" % im.size)
    for path, size in sorted(EXACT_SIZES.items()):
        im = open_image(path, "PNG")
        if im is not None and im.size != size:
            fault(path, "is %dx%d, expected %dx%d" % (im.size + size))
    for path, (cell_w, glyphs) in sorted(CELL_STRIPS.items()):
        im = open_image(path, "PNG")
        if im is None or im.size[0] != cell_w * len(glyphs):
            continue
        alpha = im.convert("RGBA").getchannel("A")
        cut = [g for i, g in enumerate(glyphs)
               if alpha.crop((i * cell_w, 0, i * cell_w + 1, im.size[1])).getextrema()[1] > 0
               or alpha.crop(((i + 1) * cell_w - 1, 0, (i + 1) * cell_w, im.size[1])).getextrema()[1] > 0]
        if cut:
            fault(path, "glyphs %r reach the edge of their %d px cell" % ("".join(cut), cell_w))
    widths = set()
    for path in HEIGHT_99:
        im = open_image(path, "PNG")
        if im is not None:
            widths.add(im.size[0])
            if im.size[1] != 99:
                fault(path, "is %d high, the level list needs 99" % im.size[1])
    if len(widths) > 1:
        fault("SelectLevel/Level_*.png", "rows differ in width: %s" % sorted(widths))
    for path, (mw, mh) in sorted(MAX_SIZES.items()):
        im = open_image(path, "PNG")
        if im is not None and (im.size[0] > mw or im.size[1] > mh):
            fault(path, "is %dx%d, at most %dx%d" % (im.size + (mw, mh)))
    im = open_image(TOP_BAR, "PNG")
    if im is not None and im.size[1] > CEILING:
        alpha = im.convert("RGBA").getchannel("A")
        if alpha.crop((0, 0, im.size[0], CEILING)).getextrema()[0] < 255:
            fault(TOP_BAR, "the band above the ceiling line (%d px) is not opaque" % CEILING)
        below = alpha.crop((WALL, CEILING, im.size[0] - WALL, im.size[1]))
        solid = sum(below.point(lambda v: 255 if v >= 230 else 0).convert("1").getdata()) / 255
        share = solid / float(below.size[0] * below.size[1])
        if share > 0.05:
            fault(TOP_BAR, "%.0f%% of the board below the ceiling line is covered solidly (at most 5%%)"
                  % (100 * share))
    for path in COVER_480x720:
        im = open_image(path, "JPEG" if path.endswith(".jpg") else "PNG")
        if im is not None and (im.size[0] < 480 or im.size[1] < 720):
            fault(path, "is %dx%d, must cover 480x720" % im.size)

    bg = open_image(GAME_BG, "PNG")
    shadow = open_image(SHADOW, "PNG")
    if bg is not None and shadow is not None:
        ratio = contrast_ratio(shadow, bg)
        print("%s against %s: contrast %.2f:1" % (SHADOW, GAME_BG, ratio))
        if ratio < MIN_CONTRAST:
            fault(SHADOW, "contrast %.2f:1 against %s, at least %.1f:1" % (ratio, GAME_BG, MIN_CONTRAST))
    glance = {}
    for name in COLOUR_NAMES if bg is not None else []:
        split = open_image("Bubble/Bubble_Split_%s.png" % name, "PNG")
        dye = open_image("Bubble/Bubble_Dye_%s.png" % name, "PNG")
        if split is None or dye is None:
            continue
        diff = glance[name] = glance_difference(split, dye, bg)
        if diff < MIN_GLANCE_DIFF:
            fault("Bubble/Bubble_Split_%s.png" % name, "differs from the dye bubble by %.1f L* at a glance, "
                  "at least %.0f" % (diff, MIN_GLANCE_DIFF))
    if glance:
        print("split against dye bubbles at a glance: %s L* apart"
              % ", ".join("%s %.1f" % (n, glance[n]) for n in COLOUR_NAMES if n in glance))

    for path in FONTS:
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            fault(path, "missing")
            continue
        text = open(full).read()
        pages = re.findall(r'^page id=\d+ file="([^"]+)"', text, re.M)
        if not pages:
            fault(path, "names no page")
        for page in pages:
            im = open_image(os.path.join(os.path.dirname(path), page), "PNG")
            common = re.search(r"scaleW=(\d+) scaleH=(\d+)", text)
            if im is not None and common and im.size != (int(common.group(1)), int(common.group(2))):
                fault(path, "page %s is %dx%d but scaleW/scaleH say %sx%s"
                      % ((page,) + im.size + common.groups()))
        line = re.search(r"lineHeight=(\d+)", text)
        if path in LINE_AT_SCALE and line:
            scale, lo, hi = LINE_AT_SCALE[path]
            units = scale * int(line.group(1))
            if not lo <= units <= hi:
                fault(path, "a line is %.1f units at scale %g, expected %d to %d" % (units, scale, lo, hi))
        ids = set(int(i) for i in re.findall(r"^char id=(\d+)", text, re.M))
        missing = [chr(i) for i in range(32, 127) if i not in ids]
        if missing:
            fault(path, "lacks characters %r" % "".join(missing))

    tsx = os.path.join(root, "Bubble/tiles.tsx")
    if not os.path.isfile(tsx):
        fault("Bubble/tiles.tsx", "missing")
    else:
        t = open(tsx).read()
        if 'tilecount="40"' not in t or 'source="tiles.png"' not in t:
            fault("Bubble/tiles.tsx", "must name tiles.png and hold 40 tiles")
    return faults


def main():
    ap = argparse.ArgumentParser(description="check the generated art")
    ap.add_argument("--root", default="assets")
    ap.add_argument("--list", default=os.path.join("..", "shared", "assets.txt"),
                    help="file with one asset path a line (# comments)")
    args = ap.parse_args()
    listed = []
    if os.path.isfile(args.list):
        for line in open(args.list):
            line = line.strip()
            if line and not line.startswith("#"):
                listed.append(line)
    else:
        print("note: %s not found, checking the fixed rules only" % args.list)
    faults = check(args.root, listed)
    for f in faults:
        print(f)
    print("%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
