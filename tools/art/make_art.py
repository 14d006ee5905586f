#!/usr/bin/python3
"""Regenerates every picture, bitmap font and the level-editor tile set of the game
under assets/. Run from the repository root:

    /usr/bin/python3 tools/art/make_art.py [--sheet PATH] [--mockups DIR]

The output depends only on this code and the installed fonts (no clocks, fixed seeds)."""

import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bubbles  # noqa: E402
import fonts  # noqa: E402
import gfx  # noqa: E402
import texts  # noqa: E402
import ui  # noqa: E402
from gfx import hexrgb  # noqa: E402
from fonts import FontStyle  # noqa: E402

INK = hexrgb("#1d1340")


def font_styles():
    return {
        # level numbers in the level list (drawn at half size) and other big numbers
        "Fnt/gameFnt.fnt": (FontStyle("display", 60, hexrgb("#ffffff"), hexrgb("#ffe9a0"), INK, 5.0,
                                      shadow=0.7, shadow_dy=3, extra_advance=3, gloss=0.25), "Cherry Bomb"),
        # score, coins and level in the game's top bar; coin count of the level list
        "Fnt/SelectFnt.fnt": (FontStyle("display", 26, hexrgb("#ffffff"), hexrgb("#fff0b0"), INK, 3.0,
                                        shadow=0.6, shadow_dy=2, extra_advance=2, gloss=0.2), "Cherry Bomb"),
        # shop counters: drawn at 0.34 in the top row (27 units a line) and at 0.55 in the
        # offer rows; '*' is drawn as a multiplication sign ("*5" reads "x5"). The shop
        # places these labels by their line height, so the line is set to put the digits
        # beside their icons: the digits start near the line's top, with room below them.
        "shop/shopFnt.fnt": (FontStyle("display", 67, hexrgb("#ffffff"), hexrgb("#fff0b0"), INK, 5.0,
                                       shadow=0.6, shadow_dy=3, extra_advance=3, gloss=0.2,
                                       substitutes={"*": "\u00d7"}, top_trim=8, line_height=80),
                             "Cherry Bomb"),
        # help titles and the free-coins message (drawn at half size)
        "Help/title.fnt": (FontStyle("display", 30, hexrgb("#fff6b0"), hexrgb("#ffc23a"), INK, 3.0,
                                     shadow=0.5, shadow_dy=2, extra_advance=2), "Cherry Bomb"),
        # help body text and LOADING... (drawn at half size)
        "Help/info.fnt": (FontStyle("sans_bold", 21, hexrgb("#ffffff"), hexrgb("#e4ebff"), INK, 2.4,
                                    shadow=0.0, extra_advance=1), "DejaVu Sans Bold"),
    }


def percent_sign(c, cx, cy):
    """Fill of a '%' narrow enough for a 12 px cell: two small rings and a slash, as
    tall as the digits (the font's own '%' is half as wide again as a digit)."""
    top, bottom = cy - 6.0, cy + 5.5          # the digits' fill spans these rows
    r_out, r_in, dx = 1.7, 0.6, 1.6
    rings = np.maximum(gfx.ring(c, cx - dx, top + r_out, r_out, r_in),
                       gfx.ring(c, cx + dx, bottom - r_out, r_out, r_in))
    slash = gfx.lines(c, [(cx + 2.4, top + 0.3), (cx - 2.4, bottom - 0.3)], 1.25)
    return np.maximum(rings, slash)


def score_strip():
    """SelectLevel/scoreFnt.png: 14 cells of 12x19 for ',' '-' '.' '/' '0'..'9'.
    '.' is drawn as a multiplication sign (item counts read ".3") and '/' as a
    percent sign (the progress value reads "37/"). Every glyph keeps within 10 px so
    its outline is whole and a label's glyphs do not touch."""
    st = FontStyle("condensed_bold", 15, hexrgb("#ffffff"), hexrgb("#ffe9a0"), INK, 1.6)
    chars = [chr(c) for c in range(44, 58)]
    return fonts.cell_strip(chars, 12, 19, st, draw_map={".": "\u00d7"}, y_shift=0.5,
                            max_w=10, shapes={"/": percent_sign})


def combo_strip():
    """comboFnt.png: 11 cells of 82x90 for '/' '0'..'9'; '/' is drawn as 'x'."""
    st = FontStyle("display", 96, hexrgb("#fff7c0"), hexrgb("#ff8a10"), INK, 6.5, shadow=0.8,
                   shadow_dy=4, gloss=0.3)
    chars = [chr(c) for c in range(47, 58)]
    return fonts.cell_strip(chars, 82, 90, st, draw_map={"/": "\u00d7"}, y_shift=-1)


def build_all(root):
    """Returns {asset path: PIL image} of every picture, and writes the .fnt/.tsx texts."""
    pics = {}
    pics.update(bubbles.build(root))
    pics.update(ui.build())
    pics.update(texts.build())
    pics["SelectLevel/scoreFnt.png"] = score_strip()
    pics["comboFnt.png"] = combo_strip()
    for path, (st, face) in sorted(font_styles().items()):
        pics.update(fonts.write_bmfont(root, path, st, face))
    tiles = bubbles.tileset(pics)
    pics["Bubble/tiles.png"] = tiles
    os.makedirs(os.path.join(root, "Bubble"), exist_ok=True)
    with open(os.path.join(root, "Bubble/tiles.tsx"), "w", newline="\n") as fh:
        fh.write(bubbles.tileset_tsx("tiles.png", *tiles.size))
    return pics


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default="assets", help="asset folder (default: assets)")
    ap.add_argument("--sheet", help="also write a contact sheet of every picture to this PNG")
    ap.add_argument("--mockups", help="also write screen mock-ups to this folder")
    args = ap.parse_args()
    root = args.root
    os.makedirs(root, exist_ok=True)
    pics = build_all(root)
    for path in sorted(pics):
        full = os.path.join(root, path)
        if path.endswith(".jpg"):
            gfx.save_jpg(pics[path], full, quality=88)
        else:
            gfx.save_png(pics[path], full)
    print("wrote %d pictures under %s" % (len(pics), root))
    if args.sheet:
        import sheet
        items = [(p, pics[p]) for p in sorted(pics)]
        sh = sheet.contact_sheet(items)
        if args.sheet.endswith(".jpg"):
            gfx.save_jpg(sh, args.sheet, quality=80, subsampling=2)
        else:
            gfx.save_png(sh.convert("RGBA"), args.sheet)
        print("wrote contact sheet %s" % args.sheet)
    if args.mockups:
        import mockups
        mockups.write_all(pics, root, args.mockups)


if __name__ == "__main__":
    main()
