#!/usr/bin/python3
"""Writes the stand-in level maps assets/Bubble/1.tmx .. 10.tmx: 9 columns, one tile layer
"Layer", the level tile set (first id 1, tile k = bubble kind k). Levels 1 to 5 hold plain
colours and the key; 6 to 10 show the special bubbles. Run from anywhere; deterministic."""
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Bubble")

TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="9" height="{rows}" tilewidth="47" tileheight="47" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" source="tiles.tsx"/>
 <layer id="1" name="Layer" width="9" height="{rows}">
  <data encoding="csv">
{data}
</data>
 </layer>
</map>
"""

KEY = 39


def runs(rng, colours, rows, holes=()):
    """Rows of short same-colour runs, so that groups are there to be made."""
    grid = []
    for r in range(rows):
        row = []
        while len(row) < 9:
            c = rng.choice(colours)
            row.extend([c] * rng.choice((2, 3)))
        grid.append(row[:9])
    for (r, c) in holes:
        grid[r][c] = -1
    return grid


def write(level, grid):
    lines = []
    for i, row in enumerate(grid):
        line = ",".join(str(k + 1) if k >= 0 else "0" for k in row)
        lines.append(line + ("," if i + 1 < len(grid) else ""))
    path = os.path.join(ROOT, "%d.tmx" % level)
    with open(path, "w") as f:
        f.write(TEMPLATE.format(rows=len(grid), data="\n".join(lines)))


def main():
    rng = random.Random(2024)
    plain = [
        (1, [0, 1, 2], 6, (2, 4)),
        (2, [0, 1, 2, 3], 7, (3, 4)),
        (3, [0, 1, 3, 4], 8, (3, 3)),
        (4, [1, 2, 4, 5], 9, (4, 5)),
        (5, [0, 2, 3, 5, 6], 10, (5, 4)),
    ]
    for level, colours, rows, key in plain:
        grid = runs(rng, colours, rows)
        grid[key[0]][key[1]] = KEY
        write(level, grid)

    # 6: mystery, rainbow, coins and a box.
    g = runs(rng, [0, 1, 2, 3], 8)
    for r, c, k in [(1, 2, 7), (1, 6, 7), (2, 4, 9), (3, 1, 17), (3, 7, 17), (4, 4, 18), (5, 0, 7), (3, 4, KEY)]:
        g[r][c] = k
    write(6, g)
    # 7: walls of wood, stone, iron and diamond, and a bomb.
    g = runs(rng, [0, 1, 3, 4], 8)
    for r, c, k in [(2, 0, 14), (2, 1, 14), (2, 7, 16), (2, 8, 16), (4, 3, 22), (4, 5, 23), (5, 4, 10), (3, 4, KEY)]:
        g[r][c] = k
    write(7, g)
    # 8: lasers, a fire bubble and shadow bubbles.
    g = runs(rng, [1, 2, 5, 6], 8)
    for r, c, k in [(3, 0, 12), (3, 8, 13), (5, 4, 38), (1, 3, 15), (1, 5, 15), (6, 2, 15), (3, 4, KEY)]:
        g[r][c] = k
    write(8, g)
    # 9: split and dye bubbles.
    g = runs(rng, [0, 2, 3, 4], 8)
    for r, c, k in [(2, 2, 24), (2, 6, 36), (4, 1, 26), (4, 7, 33), (5, 4, 30), (3, 4, KEY)]:
        g[r][c] = k
    write(9, g)
    # 10: a tall map that scrolls into place, with rise, fall and death walls.
    g = runs(rng, [0, 1, 2, 3, 4], 14)
    for r, c, k in [(4, 0, 19), (4, 8, 20), (7, 4, 21), (9, 2, 19), (10, 6, 20), (6, 4, KEY)]:
        g[r][c] = k
    write(10, g)


if __name__ == "__main__":
    main()
