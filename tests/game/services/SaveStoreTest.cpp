// The save store and game data: the key table, where each level's values are kept (level L under
// the key named for L + 1, and levels 50 to 80 beyond the table), the defaults of a fresh save,
// the rules for negative values, the unlock frontier and the achievement keys.
#include "HeadlessSession.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSaveMapping.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

using engine::KeyValueStore;

namespace {

// Checks the save from both ends: a test writes through GameData or GameSaveManage and looks at
// the raw keys in the shared store, or plants raw values there and reads them back through the
// game data. SetUp starts a session without frame loop or game, then creates the save manager and
// the game data, in that order. Many tests run a table of cases against one store, so a value left
// by one case is still there for the next unless the loop sets it again.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSession::Options o;
        o.frameLoop = false;
        o.startGame = false; // only the save and the game data, not the whole game
        session.emplace(o);
        GameSaveManage::createInstance();
        GameData::createInstance();
        // A plain pointer to the shared instance: once a test calls deleteInstance() it must go
        // through getInstance() again.
        data = GameData::getInstance();
    }
    void TearDown() override { session.reset(); }
    static KeyValueStore& store() { return KeyValueStore::shared(); }
    // Optional, so that the session is built in SetUp with its options filled in and ended in
    // TearDown.
    std::optional<HeadlessSession> session;
    GameData* data = nullptr;
};

TEST(GameSaveMappingTest, EveryIdHasItsOwnKey)
{
    // Every setting, and the first and last level of each family. The keys are the names under
    // which saves are stored, so their spelling, FRIST included, has to stay or existing values
    // would no longer be found.
    const struct {
        GAME_SAVE_ID id;
        const char* key;
    } cases[] = {
        {SAVE_IS_MUSIC_ON, "IS_MUSIC_ON"},
        {SAVE_IS_SOUND_ON, "IS_SOUND_ON"},
        {SAVE_IS_FRIST_RUN, "IS_FRIST_RUN"},
        {SAVE_GOLD, "GOLD"},
        {SAVE_TOTAL_COINS, "TOTAL_COINS"},
        {SAVE_UNLOCK_LEVEL, "UNLOCK_LEVEL"},
        {SAVE_FIRE_NUM, "FIRE_NUM"},
        {SAVE_WAVE_NUM, "WAVE_NUM"},
        {SAVE_IS_RATE, "IS_RATE"},
        {SAVE_LEVEL1_TOTAL_STAR, "LEVEL1_TOTAL_STAR"},
        {SAVE_LEVEL50_TOTAL_STAR, "LEVEL50_TOTAL_STAR"},
        {SAVE_LEVEL1_HIGH_SCORE, "LEVEL1_HIGH_SCORE"},
        {SAVE_LEVEL50_HIGH_SCORE, "LEVEL50_HIGH_SCORE"},
        {SAVE_LEVEL1_SCORE, "LEVEL1_SCORE"},
        {SAVE_LEVEL50_SCORE, "LEVEL50_SCORE"},
    };
    for (const auto& c : cases) EXPECT_STREQ(GameSaveMapping::getSaveKey(c.id), c.key) << c.id;
    // Nine settings and three families of 50 levels make 159 ids; counted from 0, the last is 158.
    // An id inserted in the middle would move this one.
    EXPECT_EQ(SAVE_LEVEL50_SCORE, 158);
    std::set<std::string> keys;
    // The set drops duplicates, so two ids sharing a key would leave fewer than 159.
    for (int id = 0; id < SAVE_ID_COUNT; ++id) keys.insert(GameSaveMapping::getSaveKey(static_cast<GAME_SAVE_ID>(id)));
    EXPECT_EQ(keys.size(), 159u);
}

TEST_F(SaveStoreTest, FreshSaveReadsTheDefaults)
{
    EXPECT_EQ(data->getGoldNum(), 100);
    EXPECT_EQ(data->getFireNum(), 0);
    EXPECT_EQ(data->getWaveNum(), 0);
    EXPECT_EQ(data->getUnlockLevel(), 1);
    // Both ends of the level range and the step out of the key table: level 49 uses its last
    // entry, LEVEL50, and level 50 is the first to need a name beyond it.
    for (int level : {1, 49, 50, 80}) {
        EXPECT_EQ(data->getStar(level), 0) << level;
        EXPECT_EQ(data->getHighScore(level), 0) << level;
        EXPECT_EQ(data->getScore(level), 0) << level;
    }
    EXPECT_TRUE(GameSaveManage::getInstance()->getBoolSave(SAVE_IS_MUSIC_ON, true));
    EXPECT_FALSE(GameSaveManage::getInstance()->getBoolSave(SAVE_IS_RATE, false));
    EXPECT_TRUE(store().entries().empty()) << "reading writes nothing";
    EXPECT_FALSE(data->getIsGamePause());
    EXPECT_EQ(data->getCurrLevel(), 0);
}

TEST_F(SaveStoreTest, PerLevelValuesLandOneKeyUp)
{
    data->setStar(1, 2);
    data->setHighScore(1, 5000);
    data->setScore(1, 4000);
    // The fallback -1 is a value the test never stores, so a missing key cannot pass for a real
    // one.
    EXPECT_EQ(store().getIntegerForKey("LEVEL2_TOTAL_STAR", -1), 2);
    EXPECT_EQ(store().getIntegerForKey("LEVEL2_HIGH_SCORE", -1), 5000);
    EXPECT_EQ(store().getIntegerForKey("LEVEL2_SCORE", -1), 4000);
    EXPECT_FALSE(store().hasKey("LEVEL1_TOTAL_STAR"));
    EXPECT_EQ(data->getStar(1), 2);

    // The last level whose shifted key is still in the table.
    data->setStar(49, 3);
    EXPECT_EQ(store().getIntegerForKey("LEVEL50_TOTAL_STAR", -1), 3);
}

TEST_F(SaveStoreTest, EveryLevelValueHasAKeyOfItsOwn)
{
    // Three values for each of 80 levels: 240 distinct keys, none of them the key of a setting
    // or of a level-1 entry (which no level uses), and writing one never shows in another.
    std::set<std::string> keys;
    const int families[] = {SAVE_FAMILY_TOTAL_STAR, SAVE_FAMILY_HIGH_SCORE, SAVE_FAMILY_SCORE};
    for (int family : families)
        for (int level = 1; level <= 80; ++level) keys.insert(GameData::levelKey(family, level));
    EXPECT_EQ(keys.size(), 240u);
    // The settings are the ids from 0 up to SAVE_IS_RATE; the level families come after them.
    for (int id = 0; id <= SAVE_IS_RATE; ++id)
        EXPECT_FALSE(keys.count(GameSaveMapping::getSaveKey(static_cast<GAME_SAVE_ID>(id))));
    for (const char* unused : {"LEVEL1_TOTAL_STAR", "LEVEL1_HIGH_SCORE", "LEVEL1_SCORE"})
        EXPECT_FALSE(keys.count(unused));

    // All levels are written before any is read. If two levels or two families shared a key, the
    // later write would show up in the earlier value; scores from 1001 to 1080 and from 2001 to
    // 2080 keep the families apart.
    for (int level = 1; level <= 80; ++level) {
        data->setStar(level, level % 4);
        data->setHighScore(level, 1000 + level);
        data->setScore(level, 2000 + level);
    }
    for (int level = 1; level <= 80; ++level) {
        EXPECT_EQ(data->getStar(level), level % 4) << level;
        EXPECT_EQ(data->getHighScore(level), 1000 + level) << level;
        EXPECT_EQ(data->getScore(level), 2000 + level) << level;
    }
    // 3 x 80 entries: a star count of 0, as for level 4, is stored like any other value.
    EXPECT_EQ(store().entries().size(), 240u);
    // Levels 50 and 80 carry on the naming beyond the table.
    EXPECT_EQ(GameData::levelKey(SAVE_FAMILY_TOTAL_STAR, 50), "LEVEL51_TOTAL_STAR");
    EXPECT_EQ(GameData::levelKey(SAVE_FAMILY_SCORE, 80), "LEVEL81_SCORE");
}

TEST_F(SaveStoreTest, NegativeValuesFollowTheirRules)
{
    // Each row starts from 100 coins, 2 fire balls and 3 waves. The setters ignore a negative
    // value but take 0, and addFire and addWave ignore a negative amount. addGoldNum is the
    // exception, since prices are paid through it: 100 - 150 leaves -50.
    const struct {
        const char* what;
        void (*act)(GameData*);
        int gold, fire, wave;
    } cases[] = {
        {"setGoldNum(-5)", [](GameData* d) { d->setGoldNum(-5); }, 100, 2, 3},
        {"addGoldNum(-150)", [](GameData* d) { d->addGoldNum(-150); }, -50, 2, 3},
        {"setGoldNum(0)", [](GameData* d) { d->setGoldNum(0); }, 0, 2, 3},
        {"addFire(-1)", [](GameData* d) { d->addFire(-1); }, 100, 2, 3},
        {"addFire(5)", [](GameData* d) { d->addFire(5); }, 100, 7, 3},
        {"setFireNum(-1)", [](GameData* d) { d->setFireNum(-1); }, 100, 2, 3},
        {"addWave(-1)", [](GameData* d) { d->addWave(-1); }, 100, 2, 3},
        {"setWaveNum(0)", [](GameData* d) { d->setWaveNum(0); }, 100, 2, 0},
        {"setWaveNum(-2)", [](GameData* d) { d->setWaveNum(-2); }, 100, 2, 3},
    };
    for (const auto& c : cases) {
        // Set anew for each row, written straight to the store so that the rules under test play
        // no part in the starting values.
        store().setIntegerForKey("GOLD", 100);
        store().setIntegerForKey("FIRE_NUM", 2);
        store().setIntegerForKey("WAVE_NUM", 3);
        c.act(data);
        EXPECT_EQ(data->getGoldNum(), c.gold) << c.what;
        EXPECT_EQ(data->getFireNum(), c.fire) << c.what;
        EXPECT_EQ(data->getWaveNum(), c.wave) << c.what;
    }
}

// Counts and scores at the top (or bottom) of the int range stay there instead of wrapping.
TEST_F(SaveStoreTest, CountsSaturateInsteadOfWrapping)
{
    // Each row starts so near an end of the range that the plain sum would leave it: INT_MIN + 5 -
    // 100 lies 95 below the lowest int. In the last row the win pays 22 coins, as the same win
    // does in AWinIsSavedInOneGo, with room for only 3.
    const struct {
        const char* what;
        const char* key;
        int stored;
        void (*act)(GameData*);
        int (*read)(GameData*);
        int expected;
    } cases[] = {
        {"coins picked up", "GOLD", INT_MAX, [](GameData* d) { d->addGoldNum(88); },
         [](GameData* d) { return d->getGoldNum(); }, INT_MAX},
        {"coins taken back", "GOLD", INT_MIN + 5, [](GameData* d) { d->addGoldNum(-100); },
         [](GameData* d) { return d->getGoldNum(); }, INT_MIN},
        {"fire balls bought", "FIRE_NUM", INT_MAX - 1, [](GameData* d) { d->addFire(5); },
         [](GameData* d) { return d->getFireNum(); }, INT_MAX},
        {"waves bought", "WAVE_NUM", INT_MAX, [](GameData* d) { d->addWave(10); },
         [](GameData* d) { return d->getWaveNum(); }, INT_MAX},
        {"a win's pay", "GOLD", INT_MAX - 3, [](GameData* d) { d->saveLevelWin(1, 45000, 3); },
         [](GameData* d) { return d->getGoldNum(); }, INT_MAX},
    };
    for (const auto& c : cases) {
        store().setIntegerForKey(c.key, c.stored);
        c.act(data);
        EXPECT_EQ(c.read(data), c.expected) << c.what;
        // Read past the game data as well, so that a sum clamped only on reading would not pass.
        EXPECT_EQ(store().getIntegerForKey(c.key), c.expected) << c.what << ": as saved";
    }
    EXPECT_EQ(GameData::clampedSum(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(GameData::clampedSum(INT_MIN, -1), INT_MIN);
}

// Values another program (or a damaged save) left under the game's keys read as the key's
// default, and the game goes on from there.
TEST_F(SaveStoreTest, BadStoredNumbersReadAsTheKeysDefault)
{
    // Text that is no number, numbers outside the int range and fractions give the default, which
    // belongs to the key: 100 for GOLD, 1 for UNLOCK_LEVEL, 0 for stars and high scores. Text
    // holding a whole number ("250") and a whole double (3.0) are still read as numbers.
    const struct {
        const char* key;
        engine::Value stored;
        int (*read)(GameData*);
        int expected;
    } cases[] = {
        {"GOLD", engine::Value("lots"), [](GameData* d) { return d->getGoldNum(); }, 100},
        {"GOLD", engine::Value(1e10), [](GameData* d) { return d->getGoldNum(); }, 100},
        {"GOLD", engine::Value("250"), [](GameData* d) { return d->getGoldNum(); }, 250},
        {"LEVEL2_HIGH_SCORE", engine::Value(-1e300), [](GameData* d) { return d->getHighScore(1); }, 0},
        {"LEVEL2_TOTAL_STAR", engine::Value(2.5), [](GameData* d) { return d->getStar(1); }, 0},
        {"UNLOCK_LEVEL", engine::Value("abc"), [](GameData* d) { return d->getUnlockLevel(); }, 1},
        {"FIRE_NUM", engine::Value(3.0), [](GameData* d) { return d->getFireNum(); }, 3},
    };
    for (const auto& c : cases) {
        // Stored with the type of the case, because text and doubles are separate ways for a value
        // to be bad.
        if (c.stored.getType() == engine::Value::Type::String) store().setStringForKey(c.key, c.stored.asString());
        else store().setDoubleForKey(c.key, c.stored.asDouble());
        EXPECT_EQ(c.read(data), c.expected) << c.key << " holding " << c.stored.asString();
    }
    // An unreadable frontier no longer stops unlocking: it counts as level 1.
    data->setCurrLevel(1);
    // UNLOCK_LEVEL still holds "abc" from the loop above. It reads as 1, which matches the current
    // level, so the frontier moves to 2.
    data->setUnlockLevel();
    EXPECT_EQ(data->getUnlockLevel(), 2);
    // A win over a bad best score saves a good one.
    store().setDoubleForKey("LEVEL4_HIGH_SCORE", 1e300);
    // Level 3 keeps its best score under LEVEL4. The 1e300 there counts as 0; taken as a number it
    // would beat 30000 and the new best would be lost.
    EXPECT_TRUE(data->saveLevelWin(3, 30000, 3));
    EXPECT_EQ(data->getHighScore(3), 30000);
}

// A won level is saved whole by one call: score, best, coins, stars and the next level.
TEST_F(SaveStoreTest, AWinIsSavedInOneGo)
{
    // The gold column is 100 plus the pay for the win. The rows fit one coin for each full 2000
    // points: 45000 gives 22, 4000 gives 2 and 30000 gives 15.
    const struct {
        int unlock, level, score, stars;
        int best, gold, storedStars, unlockAfter;
    } cases[] = {
        {5, 5, 45000, 3, 45000, 122, 3, 6},    // the frontier: opens level 6
        {5, 2, 4000, 1, 9000, 102, 2, 5},      // an older level: best and stars kept
        {80, 80, 30000, 2, 30000, 115, 2, 80}, // the last level opens nothing
    };
    for (const auto& c : cases) {
        store().setIntegerForKey("UNLOCK_LEVEL", c.unlock);
        store().setIntegerForKey("GOLD", 100);
        // Matters to the second row, which plays level 2: its 4000 points and 1 star must not
        // replace the 9000 and 2 stored here.
        data->setHighScore(2, 9000);
        data->setStar(2, 2);
        EXPECT_TRUE(data->saveLevelWin(c.level, c.score, c.stars));
        // The last score is replaced even when it is lower than the best one.
        EXPECT_EQ(data->getScore(c.level), c.score) << c.level;
        EXPECT_EQ(data->getHighScore(c.level), c.best) << c.level;
        EXPECT_EQ(data->getGoldNum(), c.gold) << c.level;
        EXPECT_EQ(data->getStar(c.level), c.storedStars) << c.level;
        EXPECT_EQ(data->getUnlockLevel(), c.unlockAfter) << c.level;
    }
}

TEST_F(SaveStoreTest, OnlyWinningTheFrontierMovesIt)
{
    const struct {
        // Only a win on the frontier itself counts: with 3 unlocked, winning level 2 or level 5
        // leaves it at 3.
        int unlock, won, after;
    } cases[] = {{1, 1, 2}, {3, 3, 4}, {3, 2, 3}, {3, 5, 3}, {79, 79, 80}};
    for (const auto& c : cases) {
        store().setIntegerForKey("UNLOCK_LEVEL", c.unlock);
        // setUnlockLevel() takes no argument and goes by the current level, so that has to be set
        // first.
        data->setCurrLevel(c.won);
        data->setUnlockLevel();
        EXPECT_EQ(data->getUnlockLevel(), c.after) << c.unlock << " won " << c.won;
    }
    // A fresh save counts as level 1 unlocked.
    store().deleteValueForKey("UNLOCK_LEVEL");
    data->setCurrLevel(1);
    data->setUnlockLevel();
    EXPECT_EQ(data->getUnlockLevel(), 2);
}

TEST_F(SaveStoreTest, NothingIsCachedAndAchievementsHaveTheirKeys)
{
    // Written behind the game data's back; a copy kept in GameData would still give the old
    // balance.
    store().setIntegerForKey("GOLD", 321);
    EXPECT_EQ(data->getGoldNum(), 321) << "reads go to the store every time";
    GameData::deleteInstance();
    // Fetched anew, as data pointed to the instance just deleted. The balance outlives it because
    // it is kept in the store.
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 321);

    GameSaveManage* save = GameSaveManage::getInstance();
    // The level goes into this key unshifted, unlike the star and score keys, which are named one
    // level up.
    save->setAchievementStateForLevel(4, 2);
    EXPECT_EQ(store().getIntegerForKey("level4Achievement2", 0), 1);
    EXPECT_EQ(save->getAchievementStateForLevel(4, 2), 1);
    store().setIntegerForKey("Achievement3", 1);
    // For achievements of the whole game the first argument has no part in the key: (9, 3) reads
    // Achievement3, and (7, 5) below writes Achievement5.
    EXPECT_EQ(save->getAchievementStateForGame(9, 3), 1);
    EXPECT_EQ(save->getAchievementStateForGame(0, 4), 0);
    save->setAchievementStateForGame(7, 5);
    EXPECT_TRUE(store().hasKey("Achievement5"));
}

} // namespace
