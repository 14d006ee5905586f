// The asset paths of the sound ids.
#include "services/GameSoundMapping.h"

namespace {

// Looks up a sound's asset path or printable name in one constant table, using the sound id itself
// as the row number. Both lookups read the same row, so a path and its name stay together. The
// strings are literals: they last for the whole run and the caller frees nothing.
struct SoundEntry {
    const char* path;
    const char* name;
};

// The rows must stand in the order of the enum, as nothing else ties a row to its id: SOUND_CLICK
// is 6 and so must be the seventh row. A new sound needs its enumerator, a raised SOUND_ID_COUNT
// and a row at the same place. A row too many does not compile, but a missing last row would leave
// null pointers.
const SoundEntry game_sound_mapping[SOUND_ID_COUNT] = {
    {"sound/android/bg.mp3", "SOUND_BG"},
    {"sound/android/alarm.ogg", "SOUND_ALARM"},
    {"sound/android/bomb_explode.ogg", "SOUND_BOMB_EXPLODE"},
    {"sound/android/bomb_shoot.ogg", "SOUND_BOMB_SHOOT"},
    {"sound/android/bubble_burst.ogg", "SOUND_BUBBLE_BURST"},
    {"sound/android/bumper.ogg", "SOUND_BUMPER"},
    {"sound/android/click.ogg", "SOUND_CLICK"},
    {"sound/android/combo.ogg", "SOUND_COMBO"},
    {"sound/android/cool.ogg", "SOUND_COOL"},
    {"sound/android/dye.ogg", "SOUND_DYE"},
    {"sound/android/excellent.ogg", "SOUND_EXCELLENT"},
    {"sound/android/fire_burning.ogg", "SOUND_FIRE_BURNING"},
    {"sound/android/fireball_explode.ogg", "SOUND_FIREBALL_EXPLODE"},
    {"sound/android/fireball_shoot.ogg", "SOUND_FIREBALL_SHOOT"},
    {"sound/android/fuse_burning.ogg", "SOUND_FUSE_BURNING"},
    {"sound/android/getCoin.ogg", "SOUND_GET_COIN"},
    {"sound/android/good.ogg", "SOUND_GOOD"},
    {"sound/android/hit_air.ogg", "SOUND_HIT_AIR"},
    {"sound/android/hit_bubble.ogg", "SOUND_HIT_BUBBLE"},
    {"sound/android/hit_coin.ogg", "SOUND_HIT_COIN"},
    {"sound/android/hit_iron.ogg", "SOUND_HIT_IRON"},
    {"sound/android/hit_key.ogg", "SOUND_HIT_KEY"},
    {"sound/android/hit_stone.ogg", "SOUND_HIT_STONE"},
    {"sound/android/hit_wall.ogg", "SOUND_HIT_WALL"},
    {"sound/android/hit_wood.ogg", "SOUND_HIT_WOOD"},
    {"sound/android/laser.ogg", "SOUND_LASER"},
    {"sound/android/level_click.ogg", "SOUND_LEVEL_CLICK"},
    {"sound/android/light_star.ogg", "SOUND_LIGHT_STAR"},
    {"sound/android/lose.ogg", "SOUND_LOSE"},
    {"sound/android/nice.ogg", "SOUND_NICE"},
    {"sound/android/quick_move.ogg", "SOUND_QUICK_MOVE"},
    {"sound/android/readyGo.ogg", "SOUND_READY_GO"},
    {"sound/android/shoot.ogg", "SOUND_SHOOT"},
    {"sound/android/split.ogg", "SOUND_SPLIT"},
    {"sound/android/steel_shoot.ogg", "SOUND_STEEL_SHOOT"},
    {"sound/android/win.ogg", "SOUND_WIN"},
};

} // namespace

// SOUND_ID_COUNT is the number of rows and not an id, so it must not be passed.
const char* GameSoundMapping::getSoundPath(GAME_RES_SOUND_ID id) { return game_sound_mapping[id].path; }

const char* GameSoundMapping::getSoundName(GAME_RES_SOUND_ID id) { return game_sound_mapping[id].name; }
