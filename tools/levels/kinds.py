# The bubble kinds a level may hold, their names and the short tokens the design table and the
# hand-made grids are written in.

RED, BLUE, YELLOW, GREEN, PURPLE, CYAN, ORANGE = range(7)
MYSTERY, TWO_COLOUR, RAINBOW, BOMB, STEEL = 7, 8, 9, 10, 11
LASER_LEFT, LASER_RIGHT = 12, 13
WOOD, SHADOW, STONE, COIN, BOX, RISE, FALL, DEATH, IRON, DIAMOND = 14, 15, 16, 17, 18, 19, 20, 21, 22, 23
SPLIT_FIRST, DYE_FIRST = 24, 31
FIRE, KEY = 38, 39
EMPTY = -1

NAMES = ["red", "blue", "yellow", "green", "purple", "cyan", "orange", "mystery", "two-colour",
         "rainbow", "bomb", "steel", "laser-left", "laser-right", "wood", "shadow", "stone", "coin",
         "box", "rise", "fall", "death", "iron", "diamond",
         "split-blue", "split-cyan", "split-green", "split-orange", "split-purple", "split-red",
         "split-yellow",
         "dye-blue", "dye-cyan", "dye-green", "dye-orange", "dye-purple", "dye-red", "dye-yellow",
         "fire", "key"]

# Colour letters in kind order: R B Y G P C O.
COLOUR_LETTERS = "RBYGPCO"
# Split and dye kinds list their colours in the order Blue, Cyan, Green, Orange, Purple, Red, Yellow.
_SPLIT_DYE_ORDER = [BLUE, CYAN, GREEN, ORANGE, PURPLE, RED, YELLOW]


def split_kind(colour):
    return SPLIT_FIRST + _SPLIT_DYE_ORDER.index(colour)


def dye_kind(colour):
    return DYE_FIRST + _SPLIT_DYE_ORDER.index(colour)


def target_colour(kind):
    """The colour a split or dye bubble paints with, or None for other kinds."""
    if SPLIT_FIRST <= kind < SPLIT_FIRST + 7:
        return _SPLIT_DYE_ORDER[kind - SPLIT_FIRST]
    if DYE_FIRST <= kind < DYE_FIRST + 7:
        return _SPLIT_DYE_ORDER[kind - DYE_FIRST]
    return None


def is_plain(kind):
    return 0 <= kind <= 6


def is_colourful(kind):
    return 0 <= kind <= 6 or kind in (TWO_COLOUR, RAINBOW)


# A shot flies on after touching these (they pop): shadow, coin, box, rise and fall walls.
PASS_THROUGH = {SHADOW, COIN, BOX, RISE, FALL}
# Blasts leave these in place.
BLAST_PROOF = {STONE, IRON, DIAMOND}
WALLS = {WOOD, STONE, IRON, DIAMOND}

# Tokens of the grid text. Plain colours are their letters; the digits 1 to 7 stand for the
# level's palette (slot 1 is the first colour of its "colours" entry); lower-case letters after
# "s" or "d" make split and dye bubbles of a colour or slot ("sR", "d2").
TOKENS = {
    ".": EMPTY,
    "?": MYSTERY, "*": RAINBOW, "@": BOMB, "%": STEEL, "F": FIRE, "K": KEY,
    "<": LASER_LEFT, ">": LASER_RIGHT,
    "Wo": WOOD, "St": STONE, "Ir": IRON, "Di": DIAMOND,
    "Sh": SHADOW, "$": COIN, "$$": BOX, "Up": RISE, "Dn": FALL, "Dx": DEATH,
}
for _i, _letter in enumerate(COLOUR_LETTERS):
    TOKENS[_letter] = _i
    TOKENS["s" + _letter] = split_kind(_i)
    TOKENS["d" + _letter] = dye_kind(_i)

TOKEN_OF_KIND = {}
for _t, _k in TOKENS.items():
    TOKEN_OF_KIND.setdefault(_k, _t)


def parse_token(token, palette):
    """Kind of one grid token; palette digits resolve through `palette` (a list of colours).
    Returns None for an unknown token."""
    if token in TOKENS:
        return TOKENS[token]
    prefix, rest = (token[0], token[1:]) if len(token) == 2 and token[0] in "sd" else ("", token)
    if rest.isdigit() and len(rest) == 1 and 1 <= int(rest) <= len(palette):
        colour = palette[int(rest) - 1]
        if prefix == "s":
            return split_kind(colour)
        if prefix == "d":
            return dye_kind(colour)
        return colour
    return None


def parse_colours(text):
    """A palette written as colour letters, "RBYG" -> [0, 1, 2, 3]; None when a letter is unknown."""
    out = []
    for ch in text:
        if ch not in COLOUR_LETTERS:
            return None
        out.append(COLOUR_LETTERS.index(ch))
    return out
