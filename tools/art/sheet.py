"""Contact sheet: every generated picture with its path, on a checkerboard."""

from PIL import Image, ImageDraw

import gfx


def checker(w, h, s=8):
    im = Image.new("RGB", (w, h), (200, 200, 206))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(160, 160, 170))
    return im


def contact_sheet(items, width=1600, zoom_small=2, pad=10):
    """items: list of (label, PIL image). Small pictures are shown enlarged."""
    fnt = gfx.font("sans", 11)
    cells = []
    for label, im in items:
        z = zoom_small if max(im.size) <= 64 else 1
        if max(im.size) > 520:
            z = 520.0 / max(im.size)
        w, h = int(im.size[0] * z), int(im.size[1] * z)
        cells.append((label, im, w, h))
    # simple shelf packing
    x = y = pad
    shelf_h = 0
    pos = []
    for label, im, w, h in cells:
        cw = max(w, min(220, 7 * len(label))) + pad
        ch = h + 18 + pad
        if x + cw > width:
            x = pad
            y += shelf_h
            shelf_h = 0
        pos.append((x, y))
        x += cw
        shelf_h = max(shelf_h, ch)
    total_h = y + shelf_h + pad
    sheet = Image.new("RGB", (width, total_h), (40, 40, 52))
    d = ImageDraw.Draw(sheet)
    for (label, im, w, h), (x, y) in zip(cells, pos):
        bg = checker(w, h)
        sheet.paste(bg, (x, y))
        sm = im.resize((w, h), Image.NEAREST if w >= im.size[0] else Image.LANCZOS)
        sheet.paste(sm, (x, y), sm)
        d.text((x, y + h + 2), label, font=fnt, fill=(235, 235, 240))
    return sheet
