// A headless game scene for board tests: fresh engine, in-memory save store, silent audio, the
// game's singletons, a fixed local time, and a level map of tests/data/maps played as level 1.
#pragma once

#include "HeadlessSession.h"
#include "app/GameMain.h"
#include "app/MainGame.h"
#include "board/BoardRules.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "board/Shot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"
#include "services/GameSoundMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void TearDown() override { session.reset(); }

    // Builds the game scene on `map` (a file of tests/data/maps, or "" for the level's own file)
    // and runs the first frame. `save` entries are stored first.
    void start(const std::string& map, int level = 1, std::vector<int> shots = {}, long seed = 1,
               const std::vector<std::pair<std::string, int>>& save = {}, int width = 480, int height = 720)
    {
        startOnMapFile(map.empty() ? std::string() : std::string(ORBVOLLEY_TEST_DATA) + "/maps/" + map + ".tmx", level,
                       std::move(shots), seed, save, width, height);
    }

    // The same on a map file anywhere ("" for the level's own file).
    void startOnMapFile(const std::string& mapPath, int level, std::vector<int> shots = {}, long seed = 1,
                        const std::vector<std::pair<std::string, int>>& save = {}, int width = 480, int height = 720)
    {
        session.reset(); // the last game goes before the next one starts
        HeadlessSession::Options o;
        o.windowWidth = width;
        o.windowHeight = height;
        o.save.assign(save.begin(), save.end());
        o.level = level;
        o.levelFile = mapPath;
        o.scriptedShots = std::move(shots);
        o.clock = HeadlessSession::Clock::Fixed;
        o.seed = seed;
        o.quietLog = quietLog;
        session.emplace(o);
        frameLoop = session->frameLoop();
        session->runGameScene();
        frames(1);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frameLoop->mainLoop(kDt);
    }
    // Runs frames until `done`; returns how many, or -1 after `limit`.
    int until(const std::function<bool()>& done, int limit = 1200)
    {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    MainGame* game() const
    {
        for (engine::Node* n : frameLoop->getRunningScene()->getChildren())
            if (auto* g = dynamic_cast<MainGame*>(n)) return g;
        return nullptr;
    }
    BubbleList* board() const { return game() ? game()->getBoardLayer() : nullptr; }

    void touch(engine::TouchPhase phase, float x, float y, int id = 1)
    {
        frameLoop->getEventDispatcher()->dispatchTouch(phase, id, engine::Vec2(x, y));
    }
    // Waits for the board to play with a shot on the launcher, then fires at (x, y).
    void shootAt(float x, float y)
    {
        until([&] { return settled(); });
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
    bool settled() const
    {
        BubbleList* b = board();
        if (!b || b->getPlayState() != 1) return b && b->getPlayState() > 1;
        Shot* s = b->getCurrentShot();
        // A rainbow or a fire ball keeps spinning on the launcher: that is its only action then.
        const int spin = s && (s->getType() == KIND_RAINBOW || s->getType() == KIND_FIRE) ? 1 : 0;
        return s && !s->isOnShot() && s->getPosition() == b->getLauncherPosition() &&
               static_cast<int>(s->getNumberOfRunningActions()) <= spin;
    }
    // Effects played so far, by sound name.
    std::vector<std::string> sounds() const
    {
        std::vector<std::string> out;
        for (const std::string& path : engine::AudioEngine::getInstance().getPlayedEffects()) {
            for (int id = 0; id < SOUND_ID_COUNT; ++id) {
                const std::string p = GameSoundMapping::getSoundPath(static_cast<GAME_RES_SOUND_ID>(id));
                if (path.size() >= p.size() && path.compare(path.size() - p.size(), p.size(), p) == 0) {
                    out.push_back(GameSoundMapping::getSoundName(static_cast<GAME_RES_SOUND_ID>(id)));
                    break;
                }
            }
        }
        return out;
    }
    int countSound(const std::string& name) const
    {
        const auto all = sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    int kindAt(int row, int col) const
    {
        Bubble* b = board()->getBubble(row, col);
        return b && !b->isOnBurst() ? b->getType() : -1;
    }

    bool quietLog = false; // only errors reach stderr
    std::optional<HeadlessSession> session;
    engine::FrameLoop* frameLoop = nullptr;
};
