// The running game's state and the saved progress.
#include "services/GameData.h"

#include "services/GameSaveManage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {
GameData* instance = nullptr;

GameSaveManage* save() { return GameSaveManage::getInstance(); }
} // namespace

void GameData::createInstance()
{
    deleteInstance();
    instance = new GameData();
}

GameData* GameData::getInstance()
{
    if (!instance) instance = new GameData();
    return instance;
}

void GameData::deleteInstance()
{
    if (!instance) return;
    instance->release();
    instance = nullptr;
}

int GameData::clampedSum(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

int GameData::getGoldNum() { return save()->getIntSave(SAVE_GOLD, 100); }

void GameData::setGoldNum(int n)
{
    if (n >= 0) save()->setIntSave(SAVE_GOLD, n);
}

// Any amount, also one that takes the balance below zero: the host may take coins back.
void GameData::addGoldNum(int n) { save()->setIntSave(SAVE_GOLD, clampedSum(getGoldNum(), n)); }

int GameData::getFireNum() { return save()->getIntSave(SAVE_FIRE_NUM, 0); }

void GameData::setFireNum(int n)
{
    if (n >= 0) save()->setIntSave(SAVE_FIRE_NUM, n);
}

void GameData::addFire(int n)
{
    if (n >= 0) save()->setIntSave(SAVE_FIRE_NUM, clampedSum(getFireNum(), n));
}

int GameData::getWaveNum() { return save()->getIntSave(SAVE_WAVE_NUM, 0); }

void GameData::setWaveNum(int n)
{
    if (n >= 0) save()->setIntSave(SAVE_WAVE_NUM, n);
}

void GameData::addWave(int n)
{
    if (n >= 0) save()->setIntSave(SAVE_WAVE_NUM, clampedSum(getWaveNum(), n));
}

int GameData::getUnlockLevel() { return save()->getIntSave(SAVE_UNLOCK_LEVEL, 1); }

// Only winning the frontier level moves it; replaying an older level never does.
void GameData::setUnlockLevel() { unlockAfter(currLevel); }

void GameData::unlockAfter(int level)
{
    if (getUnlockLevel() == level) save()->setIntSave(SAVE_UNLOCK_LEVEL, level + 1);
}

// Where per-level values live. Level L of a family is kept under the key named for level L + 1
// ("LEVEL2_TOTAL_STAR" holds the stars of level 1): existing save files rely on that, so levels 1
// to 49 use the family's table entries base + L. The table names only 50 levels per family, so
// levels 50 to 80 continue the same naming beyond it ("LEVEL51_TOTAL_STAR" to
// "LEVEL81_TOTAL_STAR", and likewise for the two score families), under keys formed here rather
// than looked up. No two values share a key (each family keeps its own name and each level its own
// number), and no lookup reaches past the end of the id table.
std::string GameData::levelKey(int familyBase, int level)
{
    if (level >= 1 && level <= 49) return GameSaveMapping::getSaveKey(static_cast<GAME_SAVE_ID>(familyBase + level));
    const char* family = familyBase == SAVE_FAMILY_TOTAL_STAR   ? "TOTAL_STAR"
                         : familyBase == SAVE_FAMILY_HIGH_SCORE ? "HIGH_SCORE"
                                                                : "SCORE";
    char buf[40] = {};
    std::snprintf(buf, sizeof buf, "LEVEL%d_%s", level + 1, family);
    return buf;
}

int GameData::getStar(int level) { return save()->getIntSaveForKey(levelKey(SAVE_FAMILY_TOTAL_STAR, level), 0); }

void GameData::setStar(int level, int stars)
{
    save()->setIntSaveForKey(levelKey(SAVE_FAMILY_TOTAL_STAR, level), stars);
}

int GameData::getHighScore(int level) { return save()->getIntSaveForKey(levelKey(SAVE_FAMILY_HIGH_SCORE, level), 0); }

void GameData::setHighScore(int level, int score)
{
    save()->setIntSaveForKey(levelKey(SAVE_FAMILY_HIGH_SCORE, level), score);
}

int GameData::getScore(int level) { return save()->getIntSaveForKey(levelKey(SAVE_FAMILY_SCORE, level), 0); }

void GameData::setScore(int level, int score) { save()->setIntSaveForKey(levelKey(SAVE_FAMILY_SCORE, level), score); }

std::string GameData::ownLevelBestKey(const std::string& contentHash)
{
    return "OWN_LEVEL_" + contentHash + "_HIGH_SCORE";
}

int GameData::getOwnLevelBest(const std::string& contentHash)
{
    return save()->getIntSaveForKey(ownLevelBestKey(contentHash), 0);
}

bool GameData::saveLevelWin(int level, int totalScore, int stars)
{
    if (!ownLevel.empty()) {
        if (getOwnLevelBest(ownLevel) >= totalScore) return true;
        return save()->setIntSaveForKey(ownLevelBestKey(ownLevel), totalScore);
    }
    return save()->saveTogether([&] {
        setScore(level, totalScore);
        if (getHighScore(level) < totalScore) setHighScore(level, totalScore);
        setGoldNum(clampedSum(getGoldNum(), winBonusCoins(totalScore)));
        if (stars > getStar(level)) setStar(level, stars);
        if (level < LAST_LEVEL) unlockAfter(level);
    });
}
