// The save store: typed values under the fixed keys of the save ids, read from and written to the
// engine's key-value store on every call (nothing is cached). Each write is committed at once,
// or, inside saveTogether, with the other writes of its change.
#pragma once

#include "engine/base/RefCounted.h"
#include "services/GameSaveMapping.h"

#include <functional>
#include <string>

class GameSaveManage final : public engine::RefCounted {
public:
    static void createInstance();
    static GameSaveManage* getInstance();
    static void deleteInstance();

    int getIntSave(GAME_SAVE_ID id, int def);
    // Setters give false (the store logs why) when the value could not be saved.
    bool setIntSave(GAME_SAVE_ID id, int value);
    float getFloatSave(GAME_SAVE_ID id, float def);
    bool setFloatSave(GAME_SAVE_ID id, float value);
    bool getBoolSave(GAME_SAVE_ID id, bool def);
    bool setBoolSave(GAME_SAVE_ID id, bool value);

    // The same by key string, for values kept under keys outside the id table (the per-level
    // values of levels 50 and up; see GameData).
    int getIntSaveForKey(const std::string& key, int def);
    bool setIntSaveForKey(const std::string& key, int value);

    // Runs `change`, whose writes are saved as one: a kill or a failure at any moment leaves
    // either all of them or none. Reads inside see the change's own writes. True when all are
    // on the disk; false (the store logs why) when any failed, and then none is kept.
    bool saveTogether(const std::function<void()>& change);

    int getAchievementStateForLevel(int level, int n);
    void setAchievementStateForLevel(int level, int n);
    int getAchievementStateForGame(int unused, int n);
    void setAchievementStateForGame(int unused, int n);

    static GameSaveManage* mCurrInstance;

private:
    GameSaveManage() = default;
    ~GameSaveManage() override = default;
};
