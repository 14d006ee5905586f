#!/usr/bin/python3
"""Draws the desktop icon of Orb Volley, the game's own glossy bubbles, as the PNGs of the
hicolor icon theme, one per size, under packaging/icons/. Run from the repository root:

    /usr/bin/python3 tools/art/make_icons.py [OUT_DIR]

Each size is drawn afresh rather than scaled, so the small ones stay sharp: from 32 px up a
stack of three bubbles (red on top of blue and yellow), below that the red bubble alone, big
enough for its heart to read. The same code gives the same bytes."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

import gfx  # noqa: E402
import style  # noqa: E402
from style import COLOUR_BY_NAME  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# Sizes below this show one bubble: three would leave each about 7 px across.
STACK_FROM = 32


def bubble(c, name, cx, cy, r, sym_scale):
    base, sym = COLOUR_BY_NAME[name]
    return style.glossy_bubble(c, cx, cy, r, base, sym, sym_scale=sym_scale)


def icon(size):
    c = gfx.Canvas(size, size, 4)
    if size < STACK_FROM:
        r = size * 0.47
        bubble(c, "Red", size / 2, size / 2, r, 0.5)
        return c.image()
    # Three touching bubbles as they hang in the field: two below, one resting on them.
    r = size * 0.235
    cy_low = size - r - size * 0.04
    dx = r * 1.02
    cy_top = cy_low - 2 * r * math.sin(math.radians(60)) * 1.02
    shadow = gfx.circle(c, size / 2 - dx, cy_low, r)
    for name, cx, cy in (("Blue", size / 2 - dx, cy_low), ("Yellow", size / 2 + dx, cy_low),
                         ("Red", size / 2, cy_top)):
        body = bubble(c, name, cx, cy, r, 0.46)
        shadow = np.maximum(shadow, body)
    style.drop_shadow(c, shadow, dy=size / 96, radius=size / 96, alpha=0.3)
    return c.image()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("packaging", "icons")
    for size in SIZES:
        path = os.path.join(out, "hicolor", f"{size}x{size}", "apps", "orbvolley.png")
        gfx.save_png(icon(size), path)
        print(path)


if __name__ == "__main__":
    main()
