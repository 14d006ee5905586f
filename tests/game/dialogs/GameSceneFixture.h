// A test fixture for the board's widgets and dialogs: a fresh FrameLoop with a headless 480 x 720
// view running one scene, the real assets, the services on an in-memory save store with silent
// audio, and a stand-in host activity that records what the game asks of it.
#pragma once

#include "HeadlessSession.h"
#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/bridge/HostBridge.h"
#include "engine/bridge/desktop/DesktopHostBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"
#include "services/GameSoundMapping.h"
#include "widgets/ParticleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr const char* kActivity = "com/quillon/orbvolley/free/AppActivity";

    void SetUp() override
    {
        HeadlessSession::Options o;
        o.windowWidth = windowWidth;
        o.windowHeight = windowHeight;
        o.host = [this] { installHost(); };
        session.emplace(o);
        frameLoop = session->frameLoop();
        ASSERT_NE(frameLoop->getView(), nullptr);
        scene = session->runEmptyScene();
        frameLoop->mainLoop(kFrame); // the scene takes over
    }

    void TearDown() override { session.reset(); }

    // The activity the game resolves through the bridge; every call lands in the call log.
    void installHost()
    {
        auto backend = std::make_unique<engine::DesktopHostBackend>();
        host = backend.get();
        host->registerClass(kActivity);
        activity = host->newObject(kActivity);
        host->registerStaticMethod(
            kActivity, "getInstance", "()Lcom/quillon/orbvolley/free/AppActivity;",
            [this](const std::vector<engine::HostValue>&) { return engine::HostValue(activity); });
        const auto nothing = [](engine::HostObject, const std::vector<engine::HostValue>&) {
            return engine::HostValue();
        };
        for (const char* method : {"showAD", "showRateDialog", "exitGame", "watchVideo"})
            host->registerMethod(kActivity, method, "()V", nothing);
        for (const char* method : {"winStatistics", "overStatistics"})
            host->registerMethod(kActivity, method, "(I)V", nothing);
        host->registerMethod(
            kActivity, "isAdPlayable", "()Z",
            [](engine::HostObject, const std::vector<engine::HostValue>&) { return engine::HostValue(true); });
        engine::HostBridge::setBackend(std::move(backend));
    }

    size_t hostCalls(const std::string& method) const { return host->callsOf(method).size(); }

    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) frameLoop->mainLoop(kFrame);
    }
    // Frames run until `done` holds, or -1 after `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i) {
            frameLoop->mainLoop(kFrame);
            if (done()) return i;
        }
        return -1;
    }

    // How often an effect was played, by sound id.
    static long timesPlayed(GAME_RES_SOUND_ID id)
    {
        const auto& played = engine::AudioEngine::getInstance().getPlayedEffects();
        const std::string path = GameSoundMapping::getSoundPath(id);
        return std::count(played.begin(), played.end(), path);
    }

    // A tap (down and up at one point, in scene coordinates) through the real touch dispatch.
    void tap(const engine::Vec2& at, int id = 1)
    {
        engine::EventDispatcher* events = frameLoop->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, id, at);
        events->dispatchTouch(engine::TouchPhase::Ended, id, at);
    }
    // The scene-space centre of a node.
    static engine::Vec2 worldCentre(const engine::Node* node)
    {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    void backKey()
    {
        frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
        frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    }

    std::string screenshot(const std::string& name)
    {
        const std::string dir = ORBVOLLEY_TEST_OUTPUT;
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name;
        std::string error;
        EXPECT_TRUE(frameLoop->saveScreenshot(path, &error)) << error;
        return path;
    }

    int windowWidth = 480;
    int windowHeight = 720;
    std::optional<HeadlessSession> session;
    engine::FrameLoop* frameLoop = nullptr;
    engine::Scene* scene = nullptr;
    engine::DesktopHostBackend* host = nullptr; // owned by the bridge
    engine::HostObject activity;
};
