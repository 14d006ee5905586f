#!/usr/bin/python3
"""Writes the small board fixtures of this folder. Each map is rows of 9 kind codes
(-1 empty) written as a TMX file in the level contract (layer "Layer", first id 1)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
E = -1
KEY, BOMB, STONE, IRON, DIAMOND, COIN, BOX, SHADOW = 39, 10, 16, 22, 23, 17, 18, 15
LL, LR, SPLIT_BLUE, DYE_RED, DEATH, RISE, FALL, MYSTERY = 12, 13, 24, 36, 21, 19, 20, 7
RAINBOW, DYE_GREEN, FIRE = 9, 33, 38

# Shots at (226.5, 600) land in (1, 3) under a full ceiling row, against (0, 4); shots at (240, 600) land
# in (1, 4), against (0, 4) too.
def pillars(rows):
    """Six rows: stone walls hang down columns 0 and 8 below the given rows, so the danger line sits
    low and the board creeps instead of sinking fast onto it."""
    out = [row[:] for row in rows] + [[E] * 9 for _ in range(6 - len(rows))]
    for r in range(1, 6):
        out[r][0] = out[r][0] if out[r][0] != E else STONE
        out[r][8] = out[r][8] if out[r][8] != E else STONE
    return out

def ceiling(a, b):
    """A ceiling row of yellows with the two cells above (1, 3) set to a and b, on pillars."""
    return pillars([[2, 2, 2, a, b, 2, 2, 2, KEY]])

# Six rows of alternating blues and yellows: no plain shot makes a group in them.
CHECKER = [[(r + c) % 2 + 1 for c in range(9)] for r in range(6)]
CHECKER[0][8] = KEY

def with_cells(rows, cells):
    out = [row[:] for row in rows]
    for (r, c), k in cells.items():
        out[r][c] = k
    return out

TALL = [[(r + c) % 3 for c in range(9)] for r in range(10)]

MAPS = {
    # the key at the foot of five rows, in the middle: shots near straight up touch it, and the
    # board is deep enough to creep without reaching the danger line
    "key_foot": with_cells([[(r + 2 * c) % 3 for c in range(9)] for r in range(5)] + [[E] * 9, [E] * 9],
                           {(4, 3): KEY}),
    # the key alone below a ceiling row: a straight shot frees it
    "key_direct": [[0, 1, 2, 3, 4, 5, 6, 0, 1], [E, E, E, E, KEY, E, E, E, E]],
    # two reds on the ceiling row: a red landing below them makes a group of three
    "red_pair": [[2, 2, 2, 0, 0, 2, 2, 2, KEY]],
    # two blues hanging from two reds only; a red landing at (1, 4) bursts the reds and drops them
    "drop": [[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, 1, E, E, E, E, E], [E, E, E, 1, E, E, E, E, E]],
    # the same, with one more blue that ties them to a yellow of the ceiling row
    "drop_hold": [[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, 1, 1, E, E, E, E, E], [E, E, E, 1, E, E, E, E, E]],
    # ten rows with no key: it scrolls into place and creeps to the danger line
    "tall": [[(r + c) % 3 for c in range(9)] for r in range(10)],
    # ten rows that scroll into place, holding the key, a coin, a shadow bubble and a death wall
    "tall_new_kinds": with_cells(TALL, {(0, 8): KEY, (2, 3): COIN, (4, 1): SHADOW, (5, 6): DEATH}),
    # a coin in the way of a straight shot, then a red pair above
    "coin": [[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, E, E, E, E, E, E], [E, E, E, E, E, E, E, E, E], [E, E, E, E, COIN, E, E, E, E]],
    # a bomb in row 4, column 0, with walls and bubbles around it
    "bomb": [[1, 2, 1, 2, 1, 2, 1, 2, KEY], [1, 2, 1, 2, 1, 2, 1, 2, 1], [1, 2, STONE, 2, 1, 2, 1, 2, 1],
             [1, IRON, 1, 2, 1, 2, 1, 2, 1], [BOMB, 2, DIAMOND, 2, 1, 2, 1, 2, 1], [1, 2, 1, 2, 1, 2, 1, 2, 1],
             [1, 2, 1, 2, 1, 2, 1, 2, 1]],
    # a right laser in column 6 of row 2 with an iron wall in column 7 of its own row
    "laser": [[1, 2, 1, 2, 1, 2, 1, 2, KEY], [1, 2, 1, 2, 1, 2, 1, 2, 1], [1, 2, 1, 2, 1, 2, LR, IRON, 1],
              [1, 2, 1, 2, 1, 2, 1, 2, 1], [E, E, E, E, E, E, 3, 3, 3]],
    # a split-blue bubble with two red neighbours, reached by a red shot from below
    "split": [[2, 2, 2, 0, SPLIT_BLUE, 0, 2, 2, KEY]],
    # a death wall reached by a straight shot
    "death": [[1, 2, 1, 2, 1, 2, 1, 2, KEY]] + [[1, 2, 1, 2, 1, 2, 1, 2, 1]] * 4 + [[1, 2, 1, DEATH, DEATH, 2, 1, 2, 1]],
    # a shadow in the way of a straight shot
    "shadow": [[2, 2, 2, 2, 2, 2, 2, 2, KEY], [E, E, E, E, E, E, E, E, E], [E, E, E, E, E, E, E, E, E], [E, E, E, E, SHADOW, E, E, E, E]],
    # a full board with a block of yellows at the bottom: one yellow shot removes ten or more
    "praise": [[0, 0, 1, 1, 3, 3, 4, 4, KEY], [4, 0, 0, 1, 1, 3, 3, 4, 4], [5, 5, 6, 6, 0, 0, 1, 1, 3],
               [3, 5, 6, 2, 2, 2, 2, 1, 0], [0, 1, 2, 2, 2, 2, 2, 1, 0], [E, E, 3, 2, 2, 2, 4, E, E]],
    # groups of the two-colour and rainbow shots and of the colourless mystery bubble
    "two_colour": ceiling(0, 1),
    "blue_orange": ceiling(1, 6),
    "pair_green": ceiling(3, 3),
    "green_blue": ceiling(3, 1),
    "rainbow_between": pillars([[2, 2, 2, 3, RAINBOW, 1, 2, 2, KEY]]),
    "pair_mystery": ceiling(MYSTERY, MYSTERY),
    "red_mystery": ceiling(0, MYSTERY),
    # the steel ball's way up column 4, free, stopped by diamond walls, and through a laser
    "steel": CHECKER,
    "steel_diamond": with_cells(CHECKER, {(3, 3): DIAMOND, (3, 4): DIAMOND}),
    "steel_laser": with_cells(CHECKER, {(5, 4): LR}),
    # dye and fire bubbles by turns along the foot of the checker: every first shot meets one
    "dye_fire_foot": with_cells(CHECKER, {(5, c): (FIRE if c % 2 else (DYE_RED, DYE_GREEN)[c // 2 % 2]) for c in range(9)}),
    # a rise or fall wall at the bottom of a board that scrolled into place
    "rise_wall": with_cells(TALL, {(9, 4): RISE}),
    "fall_wall": with_cells(TALL, {(9, 4): FALL}),
    # specials hanging from the red pair only: a red landing in (1, 4) drops them
    "drop_bomb": pillars([[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, BOMB, E, E, E, E, E]]),
    "drop_laser": pillars([[2, 2, 2, 0, 0, 2, 2, 2, KEY], [2, 2, E, LL, E, E, E, E, E]]),
    "drop_keys": pillars([[2, 2, 2, 0, 0, 2, 2, 2, 2], [E, E, E, KEY, E, E, E, E, E], [E, E, E, KEY, E, E, E, E, E]]),
    "drop_shadow": pillars([[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, SHADOW, E, E, E, E, E], [E, E, E, 1, E, E, E, E, E]]),
    "drop_coins": pillars([[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, BOX, E, E, E, E, E], [E, E, E, COIN, E, E, E, E, E]]),
    # a coin and then a box in the way of a straight shot, hanging beside it; the red pair above
    "coin_box": pillars([[2, 2, 2, 0, 0, 2, 2, 2, KEY], [E, E, E, E, E, 2, E, E, E], [E, E, E, E, BOX, 2, E, E, E],
                         [E, E, E, E, COIN, E, E, E, E]]),
    # a left laser in column 4 of row 2, a diamond wall in its row and an iron wall below
    "laser_left": [[1, 2, 1, 2, 1, 2, 1, 2, KEY], [2, 1, 2, 1, 2, 1, 2, 1, 2], [1, DIAMOND, 1, 2, LL, 2, 1, 2, 1],
                   [2, IRON, 2, 1, 2, 1, 2, 1, 2]],
    # a bomb with a coin and the key in its reach
    "bomb_coin_key": [[1, 2, 1, 2, 1, 2, 1, 2, 1], [2, 1, 2, COIN, BOMB, KEY, 2, 1, 2], [1, 2, 1, 2, 1, 2, 1, 2, 1]],
    # a bomb at the foot of column 4; the blast cuts off the bomb at the end of its row, which
    # falls and blasts a frame later, while the next shot is on its way to the launcher
    "blast_drop_bomb": [[2, 2, 2, 2, 2, 2, 2, 2, KEY], [STONE, E, E, E, 1, E, E, E, STONE],
                        [STONE, E, E, E, 1, E, E, E, STONE], [STONE, E, E, E, 1, E, E, E, E],
                        [STONE, E, E, E, BOMB, 1, 1, 1, BOMB], [STONE, E, E, E, E, E, E, E, E]],
    # a coin in the way of a straight shot with a bomb hanging on it alone
    "coin_drop_bomb": [[2, 2, 2, 2, 2, 2, 2, 2, KEY], [STONE, E, E, E, 1, E, E, E, STONE],
                       [STONE, E, E, E, 1, E, E, E, STONE], [STONE, E, E, E, COIN, BOMB, E, E, E],
                       [STONE, E, E, E, E, E, E, E, E], [STONE, E, E, E, E, E, E, E, E]],
    # two keys beside a bomb that a straight shot sets off (hand-made maps may hold two)
    "two_keys_blast": [[2, 2, 2, 2, 2, 2, 2, 2, 2], [STONE, E, E, E, 1, E, E, E, STONE],
                       [STONE, E, E, E, 1, E, E, E, STONE], [STONE, E, E, KEY, 1, KEY, E, E, STONE],
                       [STONE, E, E, E, BOMB, E, E, E, STONE], [STONE, E, E, E, E, E, E, E, E]],
    # a red and a green dye bubble side by side on the ceiling row
    "dye": ceiling(DYE_GREEN, DYE_RED),
    # a gap in the ceiling row above the launcher: a straight shot reaches the ceiling untouched
    "ceiling_gap": pillars([[1, 2, 1, E, E, E, 1, 2, KEY]]),
    # refused: the two-colour kind in a level, an unknown code, the wrong width
    "bad_two_colour": [[0, 8, 0, 0, 0, 0, 0, 0, 0]],
    "bad_unknown": [[0, 0, 0, 44, 0, 0, 0, 0, 0]],
    "bad_width": [[0, 0, 0, 0, 0, 0, 0, 0]],
}

TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{w}" height="{h}" tilewidth="47" tileheight="47" infinite="0">
 <tileset firstgid="1" name="bubbles" tilewidth="47" tileheight="47" tilecount="45" columns="9"/>
 <layer id="1" name="Layer" width="{w}" height="{h}">
  <data encoding="csv">
{data}
</data>
 </layer>
</map>
"""

for name, rows in MAPS.items():
    w = len(rows[0])
    data = ",\n".join(",".join(str(k + 1) if k >= 0 else "0" for k in row) for row in rows)
    with open(os.path.join(HERE, name + ".tmx"), "w") as f:
        f.write(TEMPLATE.format(w=w, h=len(rows), data=data))
