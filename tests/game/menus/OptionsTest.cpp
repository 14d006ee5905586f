// The options screen and the settings behind it: each row's button steps through its values and
// saves them under their own keys, a slider sets its volume at once, the back key closes the
// screen and nothing under it, and values read back from a save are held to their ranges.
#include "bridge/LanguageData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/MainLayer.h"
#include "menus/OptionsLayer.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {

class OptionsTest : public ShellFixture {
protected:
    OptionsLayer* openOverMenu()
    {
        show(MainLayer::create());
        OptionsLayer* options = OptionsLayer::open();
        run(1);
        return options;
    }
    int saved(const char* key) const { return KeyValueStore::shared().getIntegerForKey(key, -1); }
};

TEST_F(OptionsTest, EachRowStepsThroughItsValuesAndSavesThem)
{
    OptionsLayer* options = openOverMenu();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(OptionsLayer::open(), options) << "a second open gives the same screen";
    const struct {
        const char* row;
        const char* key;
        std::vector<std::pair<std::string, int>> steps; // the text after each press, and the saved value
    } cases[] = {
        {"Aim guide", GameSettings::KEY_AIM_GUIDE, {{"To bounce", 1}, {"To landing", 2}, {"Off", 0}}},
        {"Creep speed", GameSettings::KEY_CREEP, {{"75 %", 75}, {"50 %", 50}, {"100 %", 100}}},
        {"Reduced effects", GameSettings::KEY_REDUCED_EFFECTS, {{"On", 1}, {"Off", 0}}},
        {"Fullscreen", GameSettings::KEY_FULLSCREEN, {{"On", 1}, {"Off", 0}}},
        {"Pause on focus loss", GameSettings::KEY_PAUSE_ON_FOCUS_LOSS, {{"Off", 0}, {"On", 1}}},
    };
    for (const auto& c : cases) {
        MenuItemImage* button = options->getChoice(c.row);
        ASSERT_NE(button, nullptr) << c.row;
        for (const auto& [text, value] : c.steps) {
            tap(worldCentre(button));
            run(1);
            EXPECT_EQ(options->getChoiceText(c.row), text) << c.row;
            EXPECT_EQ(saved(c.key), value) << c.row;
        }
    }
    EXPECT_EQ(GameSettings::getInstance()->getAimGuide(), AimGuideMode::Off);
}

TEST_F(OptionsTest, SlidersSetTheVolumesAtOnceAndTheSwitchesStayAsTheyWere)
{
    OptionsLayer* options = openOverMenu();
    ASSERT_NE(options, nullptr);
    options->slideTo("Effects volume", 0.42f); // to the nearest 5 %
    EXPECT_EQ(saved(GameSettings::KEY_EFFECTS_VOLUME), 40);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.4f);
    options->slideTo("Music volume", 0);
    EXPECT_EQ(saved(GameSettings::KEY_MUSIC_VOLUME), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
    options->slideTo("Music volume", 2); // past the end
    EXPECT_EQ(saved(GameSettings::KEY_MUSIC_VOLUME), 100);
    // The menu music plays at half its level, as ever; the switches keep their own keys.
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(GameSoundManage::getInstance()->isMusicOn());
    EXPECT_TRUE(GameSoundManage::getInstance()->isSoundOn());
}

TEST_F(OptionsTest, TheBackKeyClosesTheScreenAndNothingUnderIt)
{
    host->registerMethod(LanguageData::kActivityClass, "exitGame", "()V",
                         [](HostObject, const std::vector<HostValue>&) { return HostValue(); });
    OptionsLayer* options = openOverMenu();
    ASSERT_NE(options, nullptr);
    backKey();
    run(1);
    EXPECT_EQ(OptionsLayer::getOpen(), nullptr);
    EXPECT_EQ(hostCalls("exitGame"), 0u);
    backKey();
    EXPECT_EQ(hostCalls("exitGame"), 1u) << "with the screen gone, the back key leaves";

    options = OptionsLayer::open();
    run(1);
    ASSERT_NE(options, nullptr);
    tap(worldCentre(options->getBackItem()));
    run(1);
    EXPECT_EQ(OptionsLayer::getOpen(), nullptr);
}

TEST_F(OptionsTest, SavedValuesAreHeldToTheirRanges)
{
    KeyValueStore& store = KeyValueStore::shared();
    const struct {
        const char* key;
        int stored;
        int read; // as the settings give it back
    } cases[] = {
        {GameSettings::KEY_AIM_GUIDE, 7, 2},       {GameSettings::KEY_AIM_GUIDE, -3, 0},
        {GameSettings::KEY_CREEP, 80, 100},        {GameSettings::KEY_CREEP, 60, 75},
        {GameSettings::KEY_CREEP, -5, 50},         {GameSettings::KEY_MUSIC_VOLUME, 250, 100},
        {GameSettings::KEY_EFFECTS_VOLUME, -1, 0}, {GameSettings::KEY_REDUCED_EFFECTS, 9, 1},
    };
    GameSettings* settings = GameSettings::getInstance();
    for (const auto& c : cases) {
        store.setIntegerForKey(c.key, c.stored);
        const std::string key = c.key;
        const int read = key == GameSettings::KEY_AIM_GUIDE        ? static_cast<int>(settings->getAimGuide())
                         : key == GameSettings::KEY_CREEP          ? settings->getCreepPercent()
                         : key == GameSettings::KEY_MUSIC_VOLUME   ? settings->getMusicVolume()
                         : key == GameSettings::KEY_EFFECTS_VOLUME ? settings->getEffectsVolume()
                                                                   : settings->isReducedEffects();
        EXPECT_EQ(read, c.read) << c.key << " = " << c.stored;
    }
    // Reduced effects show a quarter of an effect's particles, and never none.
    EXPECT_EQ(settings->particleCount(200), 50);
    EXPECT_EQ(settings->particleCount(2), 1);
}

} // namespace
