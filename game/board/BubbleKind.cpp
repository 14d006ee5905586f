// Kind tables: grid and shot pictures, split and dye target colours, the two-colour pairs.
#include "board/BubbleKind.h"

namespace bubblekind {
namespace {

// Colour names in the order the pair table and the split/dye kinds list them.
struct NamedColour {
    // Goes into the file names built by pairPicture, so it must match their spelling.
    const char* name;
    // The kind code handed out by targetColour and pairColours.
    int code;
};
// The order is part of the data: split and dye kinds index it by their distance from the blue one,
// and pair indexes are decoded against it. Moving an entry changes the meaning of both.
constexpr NamedColour kPairOrder[7] = {{"Blue", KIND_BLUE},     {"Cyan", KIND_CYAN},     {"Green", KIND_GREEN},
                                       {"Orange", KIND_ORANGE}, {"Purple", KIND_PURPLE}, {"Red", KIND_RED},
                                       {"Yellow", KIND_YELLOW}};

// Indexed directly by kind code. A new kind needs its entry at the same position; a table that is
// too short still compiles, but ends in null pointers from which gridPicture would build a string.
const char* const kGridPictures[KIND_COUNT] = {
    "Bubble/Bubble_Red.png",          "Bubble/Bubble_Blue.png",         "Bubble/Bubble_Yellow.png",
    "Bubble/Bubble_Green.png",        "Bubble/Bubble_Purple.png",       "Bubble/Bubble_Cyan.png",
    "Bubble/Bubble_Orange.png",       "Bubble/Bubble_Mystery.png",      "",
    "Prop/Bubble_Rainbow.png",        "Prop/Bubble_Bomb.png",           "Prop/Bubble_Steel.png",
    "Bubble/Bubble_Laser_L.png",      "Bubble/Bubble_Laser_R.png",      "Bubble/Wall_Wood.png",
    "Bubble/Bubble_Shadow.png",       "Bubble/Wall_Stone.png",          "Bubble/Bubble_Coin.png",
    "Bubble/Bubble_Box.png",          "Bubble/Wall_Rise.png",           "Bubble/Wall_Fall.png",
    "Bubble/Wall_Death.png",          "Bubble/Wall_Iron.png",           "Bubble/Wall_Diamond.png",
    "Bubble/Bubble_Split_Blue.png",   "Bubble/Bubble_Split_Cyan.png",   "Bubble/Bubble_Split_Green.png",
    "Bubble/Bubble_Split_Orange.png", "Bubble/Bubble_Split_Purple.png", "Bubble/Bubble_Split_Red.png",
    "Bubble/Bubble_Split_Yellow.png", "Bubble/Bubble_Dye_Blue.png",     "Bubble/Bubble_Dye_Cyan.png",
    "Bubble/Bubble_Dye_Green.png",    "Bubble/Bubble_Dye_Orange.png",   "Bubble/Bubble_Dye_Purple.png",
    "Bubble/Bubble_Dye_Red.png",      "Bubble/Bubble_Dye_Yellow.png",   "Prop/Bubble_Fire.png",
    "Bubble/Bubble_Key.png",
};

// Must follow the same order as the picture table, since kindName also indexes by kind code.
const char* const kKindNames[KIND_COUNT] = {
    "KIND_RED",          "KIND_BLUE",        "KIND_YELLOW",       "KIND_GREEN",        "KIND_PURPLE",
    "KIND_CYAN",         "KIND_ORANGE",      "KIND_MYSTERY",      "KIND_TWO_COLOUR",   "KIND_RAINBOW",
    "KIND_BOMB",         "KIND_STEEL",       "KIND_LASER_LEFT",   "KIND_LASER_RIGHT",  "KIND_WALL_WOOD",
    "KIND_SHADOW",       "KIND_WALL_STONE",  "KIND_COIN",         "KIND_BOX",          "KIND_WALL_RISE",
    "KIND_WALL_FALL",    "KIND_WALL_DEATH",  "KIND_WALL_IRON",    "KIND_WALL_DIAMOND", "KIND_SPLIT_BLUE",
    "KIND_SPLIT_CYAN",   "KIND_SPLIT_GREEN", "KIND_SPLIT_ORANGE", "KIND_SPLIT_PURPLE", "KIND_SPLIT_RED",
    "KIND_SPLIT_YELLOW", "KIND_DYE_BLUE",    "KIND_DYE_CYAN",     "KIND_DYE_GREEN",    "KIND_DYE_ORANGE",
    "KIND_DYE_PURPLE",   "KIND_DYE_RED",     "KIND_DYE_YELLOW",   "KIND_FIRE",         "KIND_KEY",
};

// Guards both tables, so negative codes such as the -1 for no colour never reach an index.
bool inTable(int kind) { return kind >= 0 && kind < KIND_COUNT; }

} // namespace

int targetColour(int kind)
{
    // KIND_SPLIT_GREEN lies two after KIND_SPLIT_BLUE, so it reads entry 2, Green. This needs the
    // split codes to be consecutive and in table order; the same goes for the dyes below.
    if (isSplit(kind)) return kPairOrder[kind - KIND_SPLIT_BLUE].code;
    if (isDye(kind)) return kPairOrder[kind - KIND_DYE_BLUE].code;
    // Kinds that are neither split nor dye have no target colour.
    return -1;
}

const char* kindName(int kind) { return inTable(kind) ? kKindNames[kind] : "KIND_UNKNOWN"; }

std::string gridPicture(int kind) { return inTable(kind) ? kGridPictures[kind] : ""; }

std::string recolourPicture(int kind)
{
    // A recoloured rainbow shows the grid's own rainbow picture; fire keeps the bomb look.
    if (kind == KIND_RAINBOW) return "Bubble/Bubble_Rainbow.png";
    if (kind == KIND_FIRE) return "Prop/Bubble_Bomb.png";
    return gridPicture(kind);
}

std::string shotPicture(int kind)
{
    // The key is the one kind whose shot picture differs from its grid picture.
    if (kind == KIND_KEY) return "Prop/Bubble_Key.png";
    return gridPicture(kind);
}

ColourPair pairColours(int pairIndex)
{
    if (pairIndex < 0 || pairIndex >= PAIR_COUNT) return {};
    // Each first colour owns six consecutive indexes. Index 8 gives a = 1 and b = 2; b is then
    // raised to 3 to step over the first colour, so the pair is Cyan and Orange. Index 6 gives b =
    // 0, which stays, for Cyan and Blue.
    const int a = pairIndex / 6;
    int b = pairIndex % 6;
    if (b >= a) ++b; // the second colour is picked among the six names that remain
    return {kPairOrder[a].code, kPairOrder[b].code};
}

// Decodes the index just as pairColours does, and the two must change together or a bubble would
// show other colours than it holds. Index 8 yields Bubble/Bubble_Cyan_Orange.png.
std::string pairPicture(int pairIndex)
{
    if (pairIndex < 0 || pairIndex >= PAIR_COUNT) return "";
    const int a = pairIndex / 6;
    int b = pairIndex % 6;
    if (b >= a) ++b;
    return std::string("Bubble/Bubble_") + kPairOrder[a].name + "_" + kPairOrder[b].name + ".png";
}

// The inverse of pairColours, found by trying each index, so it follows any change to the
// decoding. Order counts: Blue then Cyan is 0, Cyan then Blue is 6.
int pairIndexOf(int first, int second)
{
    for (int i = 0; i < PAIR_COUNT; ++i) {
        const ColourPair p = pairColours(i);
        if (p.first == first && p.second == second) return i;
    }
    // Reached when the two colours are equal, as no pair repeats a colour, or when either is not
    // one of the seven.
    return -1;
}

} // namespace bubblekind
