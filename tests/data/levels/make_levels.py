#!/usr/bin/python3
"""Writes the level checker's fixtures: one small map per fault the checker names, and one map
that passes; and a map for the autoplay bot's tests. Kinds as in the game (0 red, 1 blue, 2 yellow, 15 shadow, 39 key; -1 empty); the
tile of kind k has id k + 1. Deterministic; run from anywhere."""
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
R, B, Y, SHADOW, KEY, TWO = 0, 1, 2, 15, 39, 8
EMPTY = -1

MAP = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{width}" height="{rows}" tilewidth="47" tileheight="47" infinite="0">
 <tileset firstgid="{firstgid}" name="bubbles" tilewidth="47" tileheight="47" tilecount="40" columns="8"/>
 <layer id="1" name="{layer}" width="{width}" height="{rows}">
  <data encoding="csv">
{data}
</data>
 </layer>
</map>
"""


def write(name, grid, layer="Layer", firstgid=1):
    width = len(grid[0])
    lines = []
    for i, row in enumerate(grid):
        line = ",".join(str(k + firstgid) if k >= 0 else "0" for k in row)
        lines.append(line + ("," if i + 1 < len(grid) else ""))
    text = MAP.format(width=width, rows=len(grid), firstgid=firstgid, layer=layer, data="\n".join(lines))
    with open(os.path.join(HERE, name + ".tmx"), "w") as f:
        f.write(text)


def write_packed(name, grid):
    """As write, with the layer's ids packed (base64 of zlib), which keeps a tall map small."""
    ids = [k + 1 if k >= 0 else 0 for row in grid for k in row]
    packed = base64.b64encode(zlib.compress(struct.pack("<%dI" % len(ids), *ids), 9)).decode()
    text = MAP.format(width=len(grid[0]), rows=len(grid), firstgid=1, layer="Layer", data=packed)
    text = text.replace('<data encoding="csv">', '<data encoding="base64" compression="zlib">')
    with open(os.path.join(HERE, name + ".tmx"), "w") as f:
        f.write(text)


def stripes(rows):
    """Full rows of three-bubble runs of red, blue and yellow, shifted each row."""
    colours = [R, B, Y]
    return [[colours[(c // 3 + r) % 3] for c in range(9)] for r in range(rows)]


def with_cells(grid, cells):
    g = [row[:] for row in grid]
    for (r, c, k) in cells:
        g[r][c] = k
    return g


def main():
    # Passes: the key deep inside a full board.
    write("good", with_cells(stripes(6), [(2, 4, KEY)]))
    # The file contract.
    with open(os.path.join(HERE, "not_a_map.tmx"), "w") as f:
        f.write("<?xml version=\"1.0\"?>\n<map version=\"1.10\" width=\"9\" height=\"2\"\n")
    write("no_layer", with_cells(stripes(6), [(2, 4, KEY)]), layer="Bubbles")
    write("eight_wide", [row[:8] for row in with_cells(stripes(6), [(2, 4, KEY)])])
    write("first_id_two", with_cells(stripes(6), [(2, 4, KEY)]), firstgid=2)
    write_packed("too_tall", with_cells(stripes(1001), [(2, 4, KEY)]))
    # Kinds.
    write("two_colour", with_cells(stripes(6), [(2, 4, KEY), (1, 6, TWO)]))
    write("unknown_kind", with_cells(stripes(6), [(2, 4, KEY), (3, 2, 44)]))
    write("no_key", stripes(6))
    write("two_keys", with_cells(stripes(6), [(2, 4, KEY), (3, 1, KEY)]))
    # The key within reach of the first shot.
    write("key_straight", with_cells(stripes(4), [(3, 4, KEY)]))
    # The key sits in a pocket on the left, at the top of a channel along the wall: the bubbles
    # right of the channel hide it from the launcher, but a shot off the left wall comes up to it.
    pocket = [(3, 2, KEY), (4, 0, EMPTY), (4, 1, EMPTY), (4, 2, EMPTY)] + [(r, c, EMPTY) for r in (5, 6) for c in (0, 1)]
    write("key_one_wall", with_cells(stripes(7), pocket))
    # The key hangs, with its cover, from a single shadow bubble that a shot can pop.
    hang = [[EMPTY] * 9 for row in range(4)]
    for (r, c, k) in [(0, 7, SHADOW), (1, 6, R), (1, 7, R), (2, 6, B), (2, 7, KEY), (2, 8, B), (3, 6, Y), (3, 7, Y)]:
        hang[r][c] = k
    write("key_falls", hang)
    # Hanging from nothing: row 3 is empty, so the two bubbles left in row 4 have no chain of
    # neighbours up to the top row.
    gap = [(3, c, EMPTY) for c in range(9)] + [(4, c, EMPTY) for c in range(9) if c not in (3, 4)]
    write("floating", with_cells(stripes(5), [(1, 4, KEY)] + gap))
    # For the bot: blue and yellow only, the key under one row of cover. A red shot can do nothing
    # for it; a bomb touching the cover frees it.
    cover = [[(B, Y)[(c // 2 + r) % 2] for c in range(9)] for r in range(4)]
    cover[2][4] = KEY
    write("bot_swap", cover)
    # For the flight tests: a full top row, then bubbles only down the side columns, where shots
    # turning at a wall meet them.
    edges = [[R, B, Y, B, KEY, B, Y, B, R]]
    for r in range(1, 9):
        row = [EMPTY] * 9
        row[0] = (R, B, Y)[r % 3]
        row[7 if r % 2 else 8] = (Y, R, B)[r % 3]
        if r < 4:
            row[1], row[6] = (B, Y, R)[r % 3], (R, Y, B)[r % 3]
        edges.append(row)
    write("side_columns", edges)


if __name__ == "__main__":
    main()
