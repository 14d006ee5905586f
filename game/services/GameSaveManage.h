// The save store: typed values under the fixed keys of the save ids, read from and written to the
// engine's key-value store on every call (nothing is cached), each write committed at once.
#pragma once

#include "engine/base/RefCounted.h"
#include "services/GameSaveMapping.h"

#include <string>

class GameSaveManage final : public engine::RefCounted {
public:
    static void createInstance();
    static GameSaveManage* getInstance();
    static void deleteInstance();

    int getIntSave(GAME_SAVE_ID id, int def);
    void setIntSave(GAME_SAVE_ID id, int value);
    float getFloatSave(GAME_SAVE_ID id, float def);
    void setFloatSave(GAME_SAVE_ID id, float value);
    bool getBoolSave(GAME_SAVE_ID id, bool def);
    void setBoolSave(GAME_SAVE_ID id, bool value);

    // The same by key string, for values kept under keys outside the id table (the per-level
    // values of levels 50 and up; see GameData).
    int getIntSaveForKey(const std::string& key, int def);
    void setIntSaveForKey(const std::string& key, int value);

    int getAchievementStateForLevel(int level, int n);
    void setAchievementStateForLevel(int level, int n);
    int getAchievementStateForGame(int unused, int n);
    void setAchievementStateForGame(int unused, int n);

    static GameSaveManage* mCurrInstance;

private:
    GameSaveManage() = default;
    ~GameSaveManage() override = default;
};
