// The save store.
#include "services/GameSaveManage.h"

#include "engine/storage/KeyValueStore.h"

#include <cstdio>

using engine::KeyValueStore;

// Passes typed reads and writes straight through to the shared key-value store. The calls by save
// id first ask GameSaveMapping for the key string, and the achievement calls build theirs from
// numbers and then use the by-key pair. The one instance is made on first use and holds no values
// of its own, so deleting it loses no progress.
GameSaveManage* GameSaveManage::mCurrInstance = nullptr;

void GameSaveManage::createInstance()
{
    if (!mCurrInstance) mCurrInstance = new GameSaveManage();
}

GameSaveManage* GameSaveManage::getInstance()
{
    createInstance();
    return mCurrInstance;
}

void GameSaveManage::deleteInstance()
{
    if (!mCurrInstance) return;
    // The destructor is private, so the instance goes by its reference count; clearing the pointer
    // lets the next getInstance make a new one.
    mCurrInstance->release();
    mCurrInstance = nullptr;
}

int GameSaveManage::getIntSave(GAME_SAVE_ID id, int def)
{
    return KeyValueStore::shared().getIntegerForKey(GameSaveMapping::getSaveKey(id), def);
}

bool GameSaveManage::setIntSave(GAME_SAVE_ID id, int value)
{
    return KeyValueStore::shared().setIntegerForKey(GameSaveMapping::getSaveKey(id), value);
}

float GameSaveManage::getFloatSave(GAME_SAVE_ID id, float def)
{
    return KeyValueStore::shared().getFloatForKey(GameSaveMapping::getSaveKey(id), def);
}

bool GameSaveManage::setFloatSave(GAME_SAVE_ID id, float value)
{
    return KeyValueStore::shared().setFloatForKey(GameSaveMapping::getSaveKey(id), value);
}

bool GameSaveManage::getBoolSave(GAME_SAVE_ID id, bool def)
{
    return KeyValueStore::shared().getBoolForKey(GameSaveMapping::getSaveKey(id), def);
}

bool GameSaveManage::setBoolSave(GAME_SAVE_ID id, bool value)
{
    return KeyValueStore::shared().setBoolForKey(GameSaveMapping::getSaveKey(id), value);
}

int GameSaveManage::getIntSaveForKey(const std::string& key, int def)
{
    return KeyValueStore::shared().getIntegerForKey(key, def);
}

bool GameSaveManage::setIntSaveForKey(const std::string& key, int value)
{
    return KeyValueStore::shared().setIntegerForKey(key, value);
}

bool GameSaveManage::saveTogether(const std::function<void()>& change)
{
    // The batch must be open before `change` runs, so that the writes made through the setters
    // join it.
    KeyValueStore::Batch batch(KeyValueStore::shared());
    change();
    return batch.commit();
}

namespace {
std::string levelAchievementKey(int level, int n)
{
    // 40 bytes fit the longest key: 16 letters, two ints of up to 11 characters and the end mark
    // make 39. Level 12 with n 3 gives "level12Achievement3".
    char buf[40] = {};
    std::snprintf(buf, sizeof buf, "level%dAchievement%d", level, n);
    return buf;
}
std::string gameAchievementKey(int n)
{
    char buf[40] = {};
    std::snprintf(buf, sizeof buf, "Achievement%d", n);
    return buf;
}
} // namespace

int GameSaveManage::getAchievementStateForLevel(int level, int n)
{
    return getIntSaveForKey(levelAchievementKey(level, n), 0);
}

void GameSaveManage::setAchievementStateForLevel(int level, int n)
{
    // The state is a flag: 1 is written here, and a key never written reads as 0.
    setIntSaveForKey(levelAchievementKey(level, n), 1);
}

// The first argument plays no part in the key: n 3 gives "Achievement3" whatever it is.
int GameSaveManage::getAchievementStateForGame(int, int n) { return getIntSaveForKey(gameAchievementKey(n), 0); }

void GameSaveManage::setAchievementStateForGame(int, int n) { setIntSaveForKey(gameAchievementKey(n), 1); }
