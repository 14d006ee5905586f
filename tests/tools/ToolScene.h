// A headless game scene for the tool tests: fresh engine, in-memory save store, silent audio, a
// fixed local time, and a level map (a level's own file or a test map) played as a given level.
#pragma once

#include "AutoplayBot.h"
#include "app/GameMain.h"
#include "app/MainGame.h"
#include "board/BoardRules.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "board/Shot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class ToolScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void TearDown() override
    {
        GameMain::appEnd();
        engine::Director::destroyInstance();
        BubbleMap::setLevelFileOverride("");
        BubbleList::setScriptedShots({});
        boardrules::setLocalTimeSource({});
    }

    // Builds the game scene for `level` on `mapPath` ("" for the level's own file) and runs the first frame.
    void start(int level, const std::string& mapPath = "", std::vector<int> shots = {}, long seed = 1)
    {
        engine::Director::destroyInstance();
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        engine::FileUtils::getInstance().setAssetRoot(ORBVOLLEY_ASSET_ROOT);
        std::string message;
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(":memory:", &message));
        engine::AudioEngine::getInstance().useNullBackend();
        director = engine::Director::getInstance();
        director->setView(engine::View::createHeadless(480, 720));
        director->getView()->setDesignResolutionSize(480, 720, engine::ResolutionPolicy::FixedWidth);
        director->setRenderingEnabled(false);
        GameMain::appStart();
        GameData::getInstance()->setCurrLevel(level);
        BubbleMap::setLevelFileOverride(mapPath);
        BubbleList::setScriptedShots(shots);
        boardrules::setLocalTimeSource([] {
            std::tm t{};
            t.tm_min = 34;
            t.tm_sec = 56;
            return t;
        });
        srand48(seed);
        director->runWithScene(MainGame::createScene());
        frames(1);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) director->mainLoop(kDt);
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
    BubbleList* board() const { return AutoplayBot::findBoard(); }
    // Playing, with a shot resting on the launcher.
    bool ready() const
    {
        const BubbleList* b = board();
        const Shot* s = b ? b->getCurrentShot() : nullptr;
        return b && b->getPlayState() == 1 && s && !s->isOnShot() && s->getPosition() == b->getLauncherPosition();
    }

    engine::Director* director = nullptr;
};
