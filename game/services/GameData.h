// The running game's state (the level being played, the motion pause flag) and named access to
// the saved progress: coins, items, the unlocked level and each level's stars and scores. Every
// persisted value is read from and written to the save store on each call. Counts and scores
// saturate at the int range instead of wrapping.
#pragma once

#include "engine/base/RefCounted.h"

#include <string>

class GameData final : public engine::RefCounted {
public:
    static constexpr int LAST_LEVEL = 80; // winning it opens no further level

    // a + b, held to the int range.
    static int clampedSum(int a, int b);
    // The coins a won level pays on top of those collected: one for every 2000 points.
    static int winBonusCoins(int totalScore) { return totalScore / 2000; }

    static void createInstance();
    static GameData* getInstance();
    static void deleteInstance();

    virtual int getGameMode() const { return gameMode; }
    virtual void setGameMode(int v) { gameMode = v; }
    virtual int getCurrMap() const { return currMap; }
    virtual void setCurrMap(int v) { currMap = v; }
    virtual int getCurrLevel() { return currLevel; }
    virtual void setCurrLevel(int v) { currLevel = v; }
    virtual int getCurShootNum() const { return curShootNum; }
    virtual void setCurShootNum(int v) { curShootNum = v; }
    virtual int getCurPercentNum() const { return curPercentNum; }
    virtual void setCurPercentNum(int v) { curPercentNum = v; }
    virtual int getCurScore() const { return curScore; }
    virtual void setCurScore(int v) { curScore = v; }
    virtual bool getIsGamePause() const { return isGamePause; }
    virtual void setIsGamePause(bool v) { isGamePause = v; }

    int getGoldNum();
    void setGoldNum(int n);
    void addGoldNum(int n);
    int getFireNum();
    void setFireNum(int n);
    void addFire(int n);
    int getWaveNum();
    void setWaveNum(int n);
    void addWave(int n);
    int getUnlockLevel();
    // Unlocks the level after currLevel when currLevel is the frontier.
    void setUnlockLevel();

    // Per-level values; `level` is the level number, 1 to 80.
    int getStar(int level);
    void setStar(int level, int stars);
    int getHighScore(int level);
    void setHighScore(int level, int score);
    int getScore(int level);
    void setScore(int level, int score);

    // Settles a won level in one save, at the moment it is won: its score, the best score when
    // beaten, one coin per 2000 points, `stars` when more than saved (a replay never lowers
    // them), and the next level unlocked when `level` is the frontier. A kill at any moment
    // keeps all of it or none. False when the save failed; nothing of it is then kept.
    bool saveLevelWin(int level, int totalScore, int stars);

    // The key a per-level value of `level` is stored under (see the .cpp for the placement).
    static std::string levelKey(int familyBase, int level);

    // A level file of the player's own is being played, named by its content hash ("" for one
    // of the 80). Its win keeps only its best score, under ownLevelBestKey; no progress key of
    // the 80 changes.
    void setOwnLevel(const std::string& contentHash) { ownLevel = contentHash; }
    const std::string& getOwnLevel() const { return ownLevel; }
    static std::string ownLevelBestKey(const std::string& contentHash);
    int getOwnLevelBest(const std::string& contentHash);
    // The rules (deal, target score) an own level is played by.
    static constexpr int OWN_LEVEL_RULES = 1;

private:
    GameData() = default;
    ~GameData() override = default;

    void unlockAfter(int level);

    int gameMode = 0;
    int currMap = 0;
    int currLevel = 0;
    int curShootNum = 0;
    int curPercentNum = 0;
    int curScore = 0;
    bool isGamePause = false;
    std::string ownLevel;
};
