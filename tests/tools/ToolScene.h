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
#include "engine/platform/AssetFiles.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/storage/KeyValueStore.h"
#include "game/board/BoardFixture.h"
#include "services/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class ToolScene : public BoardFixture {
protected:
    // Builds the game scene for `level` on `mapPath` ("" for the level's own file) and runs the first frame.
    void start(int level, const std::string& mapPath = "", std::vector<int> shots = {}, long seed = 1)
    {
        quietLog = true;
        startOnMapFile(mapPath, level, std::move(shots), seed);
    }

    BubbleList* board() const { return AutoplayBot::findBoard(); }
    // Playing, with a shot resting on the launcher.
    bool ready() const
    {
        const BubbleList* b = board();
        const Shot* s = b ? b->getCurrentShot() : nullptr;
        return b && b->getPlayState() == 1 && s && !s->isOnShot() && s->getPosition() == b->getLauncherPosition();
    }
};
