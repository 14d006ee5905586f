// The audio service: music state and restarts, volumes, the record of played effects, missing
// and broken files, what reaches the sound device, and the SDL device on SDL's dummy driver.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/AssetFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

using engine::AssetFiles;
using engine::AudioBackend;
using engine::AudioEngine;
using engine::EffectParams;
using engine::Log;
using engine::LogLevel;
using ::testing::_;
using ::testing::AllOf;
using ::testing::Field;
using ::testing::Return;

namespace {

const std::string kAudioData = std::string(ORBVOLLEY_TEST_DATA) + "/audio";

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRoot = AssetFiles::getInstance().getAssetRoot();
        AssetFiles::getInstance().setAssetRoot(kAudioData);
        Log::setSink([this](LogLevel, const std::string& tag, const std::string& message) {
            if (tag == "audio") audioLines.push_back(message);
        });
    }
    void TearDown() override
    {
        AudioEngine::deleteInstance();
        Log::setSink({});
        AssetFiles::getInstance().setAssetRoot(savedRoot);
    }

    // The service on the silent device, as the game's tests use it.
    AudioEngine& silent()
    {
        auto& audio = AudioEngine::getInstance();
        audio.useNullBackend();
        audioLines.clear();
        return audio;
    }

    std::string savedRoot;
    std::vector<std::string> audioLines;
};

TEST_F(AudioEngineTest, MusicStateAndRestarts)
{
    auto& audio = silent();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "");

    // A track started without looping still counts as playing on the silent device.
    ASSERT_TRUE(audio.playBackgroundMusic("hum.wav", false));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "hum.wav");
    EXPECT_EQ(audio.getBackgroundMusicStartCount(), 1u);

    // Playing again restarts, even the same track: not restarting is the caller's choice.
    ASSERT_TRUE(audio.playBackgroundMusic("hum.wav"));
    EXPECT_EQ(audio.getBackgroundMusicStartCount(), 2u);

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // resume after a stop does not bring the track back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "hum.wav");

    ASSERT_TRUE(audio.playBackgroundMusic("hum.wav"));
    EXPECT_EQ(audio.getBackgroundMusicStartCount(), 3u);

    // A missing track stops the old one and plays nothing.
    EXPECT_FALSE(audio.playBackgroundMusic("missing.mp3"));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "hum.wav");
    EXPECT_EQ(audio.getBackgroundMusicStartCount(), 3u);
    EXPECT_TRUE(audio.getPlayedEffects().empty());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndKeptAcrossTracks)
{
    auto& audio = silent();
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    const struct {
        float given;
        float kept;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.25f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.given);
        audio.setEffectsVolume(c.given);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
    }
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("hum.wav");
    audio.playBackgroundMusic("blip.wav");
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
}

TEST_F(AudioEngineTest, RecordsPlayedEffectsInOrder)
{
    auto& audio = silent();
    const unsigned first = audio.playEffect("blip.wav");
    const unsigned second = audio.playEffect("hum.wav", true, 1.0f, -0.5f, 0.3f);
    const unsigned missing = audio.playEffect("gone.ogg");
    const unsigned third = audio.playEffect("blip.wav");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(third, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(audio.getPlayedEffects(), (std::vector<std::string>{"blip.wav", "hum.wav", "blip.wav"}));
    audio.stopEffect(second);
    audio.stopAllEffects();
    audio.clearPlayedEffects();
    EXPECT_TRUE(audio.getPlayedEffects().empty());
    audio.playEffect("hum.wav");
    EXPECT_EQ(audio.getPlayedEffects(), (std::vector<std::string>{"hum.wav"}));
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedOncePerPath)
{
    auto& audio = silent();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("sound/missing.ogg"), 0u);
        EXPECT_FALSE(audio.preloadEffect("sound/missing.ogg"));
        EXPECT_FALSE(audio.playBackgroundMusic("sound/missing.mp3"));
        EXPECT_FALSE(audio.preloadBackgroundMusic("sound/missing.mp3"));
        // A file outside the asset root is as good as missing, though it exists.
        EXPECT_EQ(audio.playEffect("../../CMakeLists.txt"), 0u);
    }
    ASSERT_EQ(audioLines.size(), 3u) << ::testing::PrintToString(audioLines);
    EXPECT_THAT(audioLines[0], ::testing::HasSubstr("sound/missing.ogg"));
    EXPECT_THAT(audioLines[1], ::testing::HasSubstr("sound/missing.mp3"));
    EXPECT_THAT(audioLines[2], ::testing::HasSubstr("../../CMakeLists.txt"));
    EXPECT_TRUE(audio.getPlayedEffects().empty());
}

// Not final: NiceMock derives from it.
class MockAudioBackend : public AudioBackend {
public:
    MOCK_METHOD(const char*, getName, (), (const, override));
    MOCK_METHOD(bool, preloadMusic, (const std::string&, std::string*), (override));
    MOCK_METHOD(bool, playMusic, (const std::string&, bool, std::string*), (override));
    MOCK_METHOD(void, stopMusic, (bool), (override));
    MOCK_METHOD(void, pauseMusic, (), (override));
    MOCK_METHOD(void, resumeMusic, (), (override));
    MOCK_METHOD(bool, isMusicPlaying, (), (const, override));
    MOCK_METHOD(void, setMusicVolume, (float), (override));
    MOCK_METHOD(bool, preloadEffect, (const std::string&, std::string*), (override));
    MOCK_METHOD(void, unloadEffect, (const std::string&), (override));
    MOCK_METHOD(bool, playEffect, (unsigned, const std::string&, const EffectParams&, std::string*), (override));
    MOCK_METHOD(void, stopEffect, (unsigned), (override));
    MOCK_METHOD(void, stopAllEffects, (), (override));
    MOCK_METHOD(void, setEffectsVolume, (float), (override));
};

TEST_F(AudioEngineTest, HandsTheDeviceFullPathsAndClampedParameters)
{
    auto& audio = silent();
    auto mock = std::make_unique<::testing::NiceMock<MockAudioBackend>>();
    auto& device = *mock;
    const std::string blip = AssetFiles::getInstance().fullPathForFilename("blip.wav");
    const std::string hum = AssetFiles::getInstance().fullPathForFilename("hum.wav");
    ASSERT_FALSE(blip.empty());

    // A fresh device is told the volumes at once.
    EXPECT_CALL(device, setMusicVolume(1.0f));
    EXPECT_CALL(device, setEffectsVolume(1.0f));
    audio.setBackend(std::move(mock));

    EXPECT_CALL(device, preloadEffect(blip, _)).WillOnce(Return(true));
    EXPECT_TRUE(audio.preloadEffect("blip.wav"));

    EXPECT_CALL(device, playEffect(_, blip,
                                   AllOf(Field(&EffectParams::loop, true), Field(&EffectParams::pan, -1.0f),
                                         Field(&EffectParams::gain, 1.0f), Field(&EffectParams::pitch, 1.0f)),
                                   _))
        .WillOnce(Return(true));
    EXPECT_NE(audio.playEffect("blip.wav", true, -2.0f, -7.0f, 9.0f), 0u);

    // A file the device cannot play: 0, not recorded, its reason logged once.
    EXPECT_CALL(device, playEffect(_, hum, Field(&EffectParams::gain, 0.0f), _))
        .Times(2)
        .WillRepeatedly([](unsigned, const std::string&, const EffectParams&, std::string* error) {
            *error = "unsupported format";
            return false;
        });
    EXPECT_EQ(audio.playEffect("hum.wav", false, 1.0f, 0.0f, -1.0f), 0u);
    EXPECT_EQ(audio.playEffect("hum.wav", false, 1.0f, 0.0f, -1.0f), 0u);
    EXPECT_EQ(audio.getPlayedEffects(), std::vector<std::string>{"blip.wav"});
    ASSERT_EQ(audioLines.size(), 1u);
    EXPECT_THAT(audioLines[0], AllOf(::testing::HasSubstr("hum.wav"), ::testing::HasSubstr("unsupported format")));

    // Starting a track stops the old one first; volume goes straight through.
    {
        ::testing::InSequence order;
        EXPECT_CALL(device, stopMusic(false));
        EXPECT_CALL(device, playMusic(hum, true, _)).WillOnce(Return(true));
    }
    EXPECT_TRUE(audio.playBackgroundMusic("hum.wav"));
    EXPECT_CALL(device, setMusicVolume(0.5f));
    audio.setBackgroundMusicVolume(0.5f);
    EXPECT_CALL(device, stopMusic(true));
    audio.stopBackgroundMusic(true);
    ::testing::Mock::VerifyAndClearExpectations(&device);
}

// The SDL device on SDL's dummy driver, which needs no sound hardware.
class AudioEngineSdlTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine::deleteInstance();
    }
    void TearDown() override
    {
        AudioEngineTest::TearDown();
        if (savedDriver) ::setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }

    // Waits up to `seconds` for the condition; the dummy driver mixes in real time.
    template <class Condition>
    static bool eventually(Condition condition, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    std::optional<std::string> savedDriver;
};

TEST_F(AudioEngineSdlTest, PlaysOnTheDummyDevice)
{
    auto& audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio.getBackendName(), "sdl") << ::testing::PrintToString(audioLines);

    // Only one mixer at a time.
    std::string error;
    EXPECT_FALSE(engine::SdlAudioBackend::create(&error));
    EXPECT_FALSE(error.empty());

    EXPECT_TRUE(audio.preloadBackgroundMusic("hum.wav"));
    ASSERT_TRUE(audio.playBackgroundMusic("hum.wav", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // A looping 0.25 s track is still going after more than one round.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Released data is loaded again on the next start; a track played once runs out.
    ASSERT_TRUE(audio.playBackgroundMusic("hum.wav", false));
    EXPECT_TRUE(eventually([&] { return !audio.isBackgroundMusicPlaying(); }, 5.0));

    // More effects at once than the mixer has channels: each one still starts.
    audio.setEffectsVolume(0.5f);
    for (int i = 0; i < 24; ++i) EXPECT_NE(audio.playEffect("hum.wav", true, 1.0f, i % 2 ? 0.7f : -0.7f, 0.5f), 0u);
    audio.stopAllEffects();
    EXPECT_EQ(audio.getPlayedEffects().size(), 24u);

    // A file that is not sound: nothing plays, one line names it.
    EXPECT_FALSE(audio.preloadEffect("broken.ogg"));
    EXPECT_EQ(audio.playEffect("broken.ogg"), 0u);
    EXPECT_FALSE(audio.playBackgroundMusic("broken.ogg"));
    EXPECT_EQ(std::count_if(audioLines.begin(), audioLines.end(),
                            [](const std::string& line) { return line.find("broken.ogg") != std::string::npos; }),
              1);
}

TEST_F(AudioEngineSdlTest, FallsBackToSilenceWithoutADevice)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto& audio = AudioEngine::getInstance();
    EXPECT_STREQ(audio.getBackendName(), "null");
    EXPECT_EQ(audioLines.size(), 1u) << ::testing::PrintToString(audioLines);
    // The game behaves the same: the music counts as playing.
    EXPECT_TRUE(audio.playBackgroundMusic("hum.wav"));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

} // namespace
