// What orbvolley-sim costs per frame on a typical level (level 40: 13 rows that scroll into place),
// the game scene running headless without drawing as the runner runs it, while the autoplay bot
// plays; and what the bot's planning of one shot costs.
#include "AutoplayBot.h"
#include "ShotPlanner.h"
#include "app/GameMain.h"
#include "app/MainGame.h"
#include "board/BoardRules.h"
#include "board/BubbleList.h"
#include "board/DoubleColor.h"
#include "board/Shot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevel = 40;

// A fresh engine and game scene on the level, as the scenario runner builds it.
void startLevel(long seed)
{
    engine::Director::destroyInstance();
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    engine::FileUtils::getInstance().setAssetRoot(ORBVOLLEY_ASSET_ROOT);
    std::string message;
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(":memory:", &message));
    engine::AudioEngine::getInstance().useNullBackend();
    engine::Director* director = engine::Director::getInstance();
    director->setView(engine::View::createHeadless(480, 720));
    director->getView()->setDesignResolutionSize(480, 720, engine::ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(1.0 / 60);
    director->setRenderingEnabled(false);
    GameMain::appStart();
    GameData::getInstance()->setCurrLevel(kLevel);
    srand48(seed);
    director->runWithScene(MainGame::createScene());
    director->mainLoop(kFrame);
}

void stop()
{
    GameMain::appEnd();
    engine::Director::destroyInstance();
}

// One frame while the bot plays; the bot's own looking and planning is not counted. A level that
// ends is started again (not counted either).
void BM_SimFrameWhileTheBotPlays(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    long seed = 0;
    startLevel(seed);
    auto bot = std::make_unique<AutoplayBot>();
    for (auto _ : state) {
        state.PauseTiming();
        if (AutoplayBot::boardState() != "playing") {
            stop();
            startLevel(++seed);
            bot = std::make_unique<AutoplayBot>();
        }
        bot->tick();
        state.ResumeTiming();
        engine::Director::getInstance()->mainLoop(kFrame);
    }
    state.counters["levels"] = static_cast<double>(seed + 1);
    bot.reset();
    stop();
}
BENCHMARK(BM_SimFrameWhileTheBotPlays)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The bot's plan for the first shot of the level: both shots it sees, every aim across the cone.
void BM_BotPlansOneShot(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    startLevel(3);
    for (int i = 0; i < 600 && AutoplayBot::boardState() == "playing"; ++i) {
        const BubbleList* b = AutoplayBot::findBoard();
        const Shot* s = b->getCurrentShot();
        if (b->getPlayState() == 1 && s && !s->isOnShot() && s->getPosition() == b->getLauncherPosition()) break;
        engine::Director::getInstance()->mainLoop(kFrame);
    }
    const BubbleList* b = AutoplayBot::findBoard();
    const boardrules::PlainBoard board = AutoplayBot::observe(b);
    boardrules::PlannedShot current, next;
    current.kind = b->getCurrentShot()->getType();
    next.kind = b->getNextShot()->getType();
    const ShotPlanner planner;
    for (auto _ : state) benchmark::DoNotOptimize(planner.decide(board, b->getLauncherPosition(), current, next));
    stop();
}
BENCHMARK(BM_BotPlansOneShot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
