# Pictures of levels for review: one PNG per level showing the board as play begins (tiles of
# the level tile set at their grid places, odd rows shifted, the danger line, the launcher), and
# a contact sheet of many levels side by side.

import os

from PIL import Image, ImageDraw, ImageFont

import geometry as G

TILE = 47
TILE_COLUMNS = 8
FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]


def _font(size):
    for p in FONT_PATHS:
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


class Renderer:
    def __init__(self, assets):
        self.assets = assets
        sheet = Image.open(os.path.join(assets, "Bubble", "tiles.png")).convert("RGBA")
        self.tiles = []
        for k in range(40):
            x, y = (k % TILE_COLUMNS) * TILE, (k // TILE_COLUMNS) * TILE
            self.tiles.append(sheet.crop((x, y, x + TILE, y + TILE)))
        self.bg = self._load("GameMain_BG.png", (480, 720)).convert("RGBA")
        self.line = self._load("GameMain_Line.png", (480, 12))
        self.launcher = self._load("GameMain_Launcher.png", (84, 84))
        self.tower = self._load("GameMain_Tower.png", (136, 110))

    def _load(self, name, size):
        path = os.path.join(self.assets, name)
        if os.path.exists(path):
            return Image.open(path).convert("RGBA")
        return Image.new("RGBA", size, (0, 0, 0, 0))

    def render(self, grid, height, caption, offset):
        """The board with the map moved up by `offset`, as a 480-wide picture; maps taller than
        the screen are shown whole, with the screen's top edge marked."""
        top_y = max([G.cell_xy(r, c, offset)[1] + TILE / 2 + 12 for r, c in grid] + [720.0])
        extra = int(max(0.0, top_y - 720))
        w, h = 480, 720 + extra
        img = Image.new("RGBA", (w, h), (18, 22, 48, 255))
        img.alpha_composite(self.bg, (0, extra))
        if extra:
            dim = Image.new("RGBA", (w, extra), (10, 12, 30, 150))
            img.alpha_composite(dim, (0, 0))
        draw = ImageDraw.Draw(img)

        def sy(y):
            return int(round(h - y))

        danger, _ = G.danger_line(height)
        img.alpha_composite(self.line, (0, sy(danger) - self.line.height // 2))
        img.alpha_composite(self.tower, (240 - self.tower.width // 2, sy(124 - 5) - self.tower.height // 2))
        img.alpha_composite(self.launcher, (240 - self.launcher.width // 2,
                                            sy(G.LAUNCHER[1]) - int(self.launcher.height * 0.8)))
        tip = G.CEILING_Y + offset
        draw.line([(0, sy(tip)), (w, sy(tip))], fill=(255, 255, 255, 90), width=2)
        for (r, c) in sorted(grid):
            x, y = G.cell_xy(r, c, offset)
            tile = self.tiles[grid[(r, c)]]
            img.alpha_composite(tile, (int(round(x - TILE / 2)), sy(y) - TILE // 2))
        if extra:
            draw.line([(0, extra), (w, extra)], fill=(255, 230, 120, 200), width=2)
            draw.text((6, extra + 4), "top of the screen at the start", font=_font(12),
                      fill=(255, 230, 120, 230))
        draw.rectangle([(0, h - 34), (w, h)], fill=(0, 0, 0, 150))
        draw.text((8, h - 29), caption, font=_font(18), fill=(255, 255, 255, 255))
        return img.convert("RGB")


def contact_sheet(images, columns=8, width=160):
    thumbs = []
    for im in images:
        scale = width / im.width
        thumbs.append(im.resize((width, int(im.height * scale)), Image.LANCZOS))
    rows = [thumbs[i:i + columns] for i in range(0, len(thumbs), columns)]
    heights = [max(t.height for t in row) for row in rows]
    sheet = Image.new("RGB", (columns * (width + 4) + 4, sum(heights) + 4 * (len(rows) + 1)), (40, 40, 40))
    y = 4
    for row, rh in zip(rows, heights):
        x = 4
        for t in row:
            sheet.paste(t, (x, y + rh - t.height))
            x += width + 4
        y += rh + 4
    return sheet
