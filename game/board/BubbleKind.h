// The kind codes of bubbles and shots, their pictures on the grid and in flight, the two-colour
// pair table and the colour classes that matching asks about.
#pragma once

#include <string>

// A bubble's or shot's kind, 0 to 39; -1 marks an empty cell of a level map.
using BubbleKind = int;

enum : int {
    KIND_EMPTY = -1,
    KIND_RED = 0,
    KIND_BLUE = 1,
    KIND_YELLOW = 2,
    KIND_GREEN = 3,
    KIND_PURPLE = 4,
    KIND_CYAN = 5,
    KIND_ORANGE = 6,
    KIND_MYSTERY = 7,
    KIND_TWO_COLOUR = 8,
    KIND_RAINBOW = 9,
    KIND_BOMB = 10,
    KIND_STEEL = 11,
    KIND_LASER_LEFT = 12,
    KIND_LASER_RIGHT = 13,
    KIND_WALL_WOOD = 14,
    KIND_SHADOW = 15,
    KIND_WALL_STONE = 16,
    KIND_COIN = 17,
    KIND_BOX = 18,
    KIND_WALL_RISE = 19,
    KIND_WALL_FALL = 20,
    KIND_WALL_DEATH = 21,
    KIND_WALL_IRON = 22,
    KIND_WALL_DIAMOND = 23,
    KIND_SPLIT_BLUE = 24,
    KIND_SPLIT_CYAN = 25,
    KIND_SPLIT_GREEN = 26,
    KIND_SPLIT_ORANGE = 27,
    KIND_SPLIT_PURPLE = 28,
    KIND_SPLIT_RED = 29,
    KIND_SPLIT_YELLOW = 30,
    KIND_DYE_BLUE = 31,
    KIND_DYE_CYAN = 32,
    KIND_DYE_GREEN = 33,
    KIND_DYE_ORANGE = 34,
    KIND_DYE_PURPLE = 35,
    KIND_DYE_RED = 36,
    KIND_DYE_YELLOW = 37,
    KIND_FIRE = 38,
    KIND_KEY = 39,
    KIND_COUNT = 40
};

namespace bubblekind {

inline bool isPlainColour(int kind) { return kind >= KIND_RED && kind <= KIND_ORANGE; }
inline bool isSplit(int kind) { return kind >= KIND_SPLIT_BLUE && kind <= KIND_SPLIT_YELLOW; }
inline bool isDye(int kind) { return kind >= KIND_DYE_BLUE && kind <= KIND_DYE_YELLOW; }
inline bool isLaser(int kind) { return kind == KIND_LASER_LEFT || kind == KIND_LASER_RIGHT; }
// Colourful kinds take part in colour groups: the plain colours, two-colour and rainbow.
inline bool isColorful(int kind) { return isPlainColour(kind) || kind == KIND_TWO_COLOUR || kind == KIND_RAINBOW; }
inline int baseScore(int kind) { return isColorful(kind) ? 100 : 0; }
// The colour a split or dye kind turns its neighbours into; -1 for other kinds.
int targetColour(int kind);
// The enumerator's name, "KIND_RED" ... "KIND_KEY"; "KIND_UNKNOWN" outside 0 to 39.
const char* kindName(int kind);

// The picture of a kind in a grid cell; "" for the two-colour kind and codes outside 0 to 39.
std::string gridPicture(int kind);
// The picture a grid bubble takes when recoloured to `kind`; "" leaves the texture as it is.
std::string recolourPicture(int kind);
// The picture of a shot of this kind; "" for the two-colour kind (its pair decides).
std::string shotPicture(int kind);

// The 42 ordered pairs of two different plain colours.
constexpr int PAIR_COUNT = 42;
struct ColourPair {
    int first = -1;  // colour A
    int second = -1; // colour B
};
ColourPair pairColours(int pairIndex);
std::string pairPicture(int pairIndex);
// The index of the pair (first, second), or -1.
int pairIndexOf(int first, int second);

} // namespace bubblekind
