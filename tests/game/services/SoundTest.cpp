// Music and effects under the two saved switches: the sound table, music switched off and on,
// no restart of a playing track, music off keeping its id, and effects gated by the sound switch.
#include "HeadlessSession.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/AssetFiles.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"
#include "services/GameSoundMapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

using engine::AudioEngine;
using engine::KeyValueStore;

namespace {

// Drives the sound service in a headless session and reads the outcome back from the audio engine:
// whether music plays, how many times it was started, its volume and the effects played. SetUp
// builds a new session for each test and leaves the sound service unmade, so a test can write the
// saved switches before its first getInstance(). Those switches are the IS_MUSIC_ON and
// IS_SOUND_ON entries of the shared store. Reads of them pass the opposite of the expected value
// as default, so a missing entry can't pass for a saved one.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSession::Options o;
        o.frameLoop = false;
        o.startGame = false; // the tests make the sound service when they first ask for it
        session.emplace(o);
    }
    void TearDown() override { session.reset(); }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Optional so that SetUp can set the options before the session is built and TearDown can end
    // it while the fixture still exists.
    std::optional<HeadlessSession> session;
};

TEST_F(SoundTest, TableNamesThirtySixFilesThatExist)
{
    // A set keeps a repeated path once, so the size check after the loop counts different files,
    // not ids.
    std::set<std::string> paths;
    for (int id = 0; id < SOUND_ID_COUNT; ++id) {
        const std::string path = GameSoundMapping::getSoundPath(static_cast<GAME_RES_SOUND_ID>(id));
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(path.rfind("sound/android/", 0), 0u) << path;
        EXPECT_TRUE(engine::AssetFiles::getInstance().isFileExist(path)) << path;
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), 36u);
    EXPECT_STREQ(GameSoundMapping::getSoundPath(SOUND_BG), "sound/android/bg.mp3");
    EXPECT_STREQ(GameSoundMapping::getSoundPath(SOUND_CLICK), "sound/android/click.ogg");
    EXPECT_STREQ(GameSoundMapping::getSoundPath(SOUND_GET_COIN), "sound/android/getCoin.ogg");
    EXPECT_STREQ(GameSoundMapping::getSoundPath(SOUND_WIN), "sound/android/win.ogg");
}

TEST_F(SoundTest, MusicSwitchedOffAndOnRestartsAtHalfVolume)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    EXPECT_TRUE(sound->isMusicOn());
    EXPECT_TRUE(sound->isSoundOn());
    sound->playMusic(SOUND_BG);
    ASSERT_TRUE(audio().isBackgroundMusicPlaying());
    // A baseline, so the later check measures only the starts made by the switch.
    const unsigned starts = audio().getBackgroundMusicStartCount();

    sound->setMusicOn(false);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(KeyValueStore::shared().getBoolForKey("IS_MUSIC_ON", true));
    sound->setMusicOn(true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusicStartCount(), starts + 1) << "started again from the beginning";
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(KeyValueStore::shared().getBoolForKey("IS_MUSIC_ON", false));
}

TEST_F(SoundTest, PlayingTrackIsNotRestarted)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    sound->playMusic(SOUND_BG);
    const unsigned starts = audio().getBackgroundMusicStartCount();
    sound->playMusic(SOUND_BG);
    EXPECT_EQ(audio().getBackgroundMusicStartCount(), starts);
    sound->stopMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Stopping keeps the id, yet the next playMusic() with that same id starts the track: an equal
    // id alone doesn't block a start.
    EXPECT_EQ(sound->getCurrentMusic(), SOUND_BG);
    sound->playMusic(SOUND_BG);
    EXPECT_EQ(audio().getBackgroundMusicStartCount(), starts + 1);
    // Another track plays at full volume.
    sound->playMusic(SOUND_WIN);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(sound->getCurrentMusic(), SOUND_WIN);
}

TEST_F(SoundTest, SavedSwitchesGateMusicAndEffects)
{
    // Written before getInstance(), so the service finds both switches off when it is made.
    KeyValueStore::shared().setBoolForKey("IS_MUSIC_ON", false);
    KeyValueStore::shared().setBoolForKey("IS_SOUND_ON", false);
    GameSoundManage* sound = GameSoundManage::getInstance();
    EXPECT_FALSE(sound->isMusicOn());
    EXPECT_FALSE(sound->isSoundOn());

    sound->playMusic(SOUND_WIN);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(sound->getCurrentMusic(), SOUND_BG) << "music off leaves the current id alone";

    sound->playSound(SOUND_CLICK);
    EXPECT_TRUE(audio().getPlayedEffects().empty());
    sound->setSoundOn(true);
    EXPECT_TRUE(KeyValueStore::shared().getBoolForKey("IS_SOUND_ON", false));
    sound->playSound(SOUND_CLICK);
    // A size of 1 also shows that the click asked for while sound was off was dropped, not kept
    // for later.
    ASSERT_EQ(audio().getPlayedEffects().size(), 1u);
    EXPECT_EQ(audio().getPlayedEffects()[0], "sound/android/click.ogg");
}

} // namespace
