// A test fixture for the screens around the board: a fresh FrameLoop with a headless view of a
// chosen size, the real assets, the game's singletons on an in-memory save store with silent
// audio, the desktop host activity (its call log shows what the game asked), and helpers to run
// frames, tap, press the back key and find nodes.
#pragma once

#include "HeadlessSession.h"
#include "NodeSearch.h"
#include "app/GameMain.h"
#include "bridge/DesktopHost.h"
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
#include "services/GameSoundMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    explicit ShellFixture(int width = 480, int height = 720) : windowWidth(width), windowHeight(height) {}

    void SetUp() override
    {
        HeadlessSession::Options o;
        o.windowWidth = windowWidth;
        o.windowHeight = windowHeight;
        o.host = [this] { host = DesktopHost::install(); };
        o.startGame = startServices;
        session.emplace(o);
        frameLoop = session->frameLoop();
        ASSERT_NE(frameLoop->getView(), nullptr);
    }

    void TearDown() override { session.reset(); }

    void makeView(int width, int height)
    {
        engine::View* view = engine::View::createHeadless(width, height);
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(480, 720, engine::ResolutionPolicy::FixedWidth);
        frameLoop->setView(view);
    }

    // A new scene with `layer` in it, running from the next frame on.
    engine::Scene* show(engine::Node* layer)
    {
        engine::Scene* scene = engine::Scene::create();
        if (layer) scene->addChild(layer);
        frameLoop->runWithScene(scene);
        frameLoop->mainLoop(kFrame);
        return scene;
    }

    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) frameLoop->mainLoop(kFrame);
    }
    void runSeconds(float seconds) { run(static_cast<int>(seconds * 60 + 0.5f)); }

    // A tap (down and up at one point, in design units) through the real touch dispatch.
    void tap(const engine::Vec2& at, int id = 1)
    {
        engine::EventDispatcher* events = frameLoop->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, id, at);
        events->dispatchTouch(engine::TouchPhase::Ended, id, at);
    }
    void backKey()
    {
        frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
        frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    }
    static long timesPlayed(GAME_RES_SOUND_ID id)
    {
        const auto& played = engine::AudioEngine::getInstance().getPlayedEffects();
        return std::count(played.begin(), played.end(), std::string(GameSoundMapping::getSoundPath(id)));
    }
    size_t hostCalls(const std::string& method) const { return host->callsOf(method).size(); }

    int windowWidth, windowHeight;
    bool startServices = true; // run GameMain::appStart in SetUp
    std::optional<HeadlessSession> session;
    engine::FrameLoop* frameLoop = nullptr;
    engine::DesktopHostBackend* host = nullptr; // owned by the bridge
};
