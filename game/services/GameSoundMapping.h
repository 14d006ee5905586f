// The sound ids of the music and every effect, and the asset path each id plays.
#pragma once

enum GAME_RES_SOUND_ID {
    SOUND_BG = 0,
    SOUND_ALARM = 1,
    SOUND_BOMB_EXPLODE = 2,
    SOUND_BOMB_SHOOT = 3,
    SOUND_BUBBLE_BURST = 4,
    SOUND_BUMPER = 5,
    SOUND_CLICK = 6,
    SOUND_COMBO = 7,
    SOUND_COOL = 8,
    SOUND_DYE = 9,
    SOUND_EXCELLENT = 10,
    SOUND_FIRE_BURNING = 11,
    SOUND_FIREBALL_EXPLODE = 12,
    SOUND_FIREBALL_SHOOT = 13,
    SOUND_FUSE_BURNING = 14,
    SOUND_GET_COIN = 15,
    SOUND_GOOD = 16,
    SOUND_HIT_AIR = 17,
    SOUND_HIT_BUBBLE = 18,
    SOUND_HIT_COIN = 19,
    SOUND_HIT_IRON = 20,
    SOUND_HIT_KEY = 21,
    SOUND_HIT_STONE = 22,
    SOUND_HIT_WALL = 23,
    SOUND_HIT_WOOD = 24,
    SOUND_LASER = 25,
    SOUND_LEVEL_CLICK = 26,
    SOUND_LIGHT_STAR = 27,
    SOUND_LOSE = 28,
    SOUND_NICE = 29,
    SOUND_QUICK_MOVE = 30,
    SOUND_READY_GO = 31,
    SOUND_SHOOT = 32,
    SOUND_SPLIT = 33,
    SOUND_STEEL_SHOOT = 34,
    SOUND_WIN = 35,
    SOUND_ID_COUNT = 36
};

class GameSoundMapping final {
public:
    // The asset path of a sound id; the id must lie in 0 to 35.
    static const char* getSoundPath(GAME_RES_SOUND_ID id);
    // The enumerator's name ("SOUND_CLICK"), for reports and logs.
    static const char* getSoundName(GAME_RES_SOUND_ID id);
};
