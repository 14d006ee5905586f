// What orbvolley-sim costs per frame on a typical level (level 40: 13 rows that scroll into place),
// the game scene running headless without drawing as the runner runs it, while the autoplay bot
// plays; and what the bot's planning of one shot costs.
#include "AutoplayBot.h"
#include "HeadlessSession.h"
#include "ShotPlanner.h"
#include "board/BoardRules.h"
#include "board/BubbleList.h"
#include "board/DoubleColor.h"
#include "board/Shot.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevel = 40;

std::optional<HeadlessSession> session;

// A fresh engine and game scene on the level, as the scenario runner builds it.
void startLevel(long seed)
{
    session.reset();
    engine::TextureCache::setKeepDecodedImages(true); // as orbvolley-sim runs its games
    HeadlessSession::Options o;
    o.quietLog = true;
    o.level = kLevel;
    o.seed = seed;
    session.emplace(o);
    session->runGameScene();
    session->run(1);
}

void stop() { session.reset(); }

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
        engine::FrameLoop::getInstance()->mainLoop(kFrame);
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
        engine::FrameLoop::getInstance()->mainLoop(kFrame);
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
