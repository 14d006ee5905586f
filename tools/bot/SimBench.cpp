// What orbvolley-sim costs per frame on a typical level (level 40: 13 rows that scroll into place),
// the game scene running headless without drawing as the runner runs it, while the autoplay bot
// plays; and what the bot's planning costs, of one shot and of every shot of a game.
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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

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

// What the bot sees when it plans a shot.
struct Position {
    boardrules::PlainBoard board;
    engine::Vec2 launcher;
    boardrules::PlannedShot current;
    std::optional<boardrules::PlannedShot> next;
    ShotPlanner::Standing standing;
};

boardrules::PlannedShot planned(const ShotSnapshot& s) { return {s.kind, s.firstColour, s.secondColour}; }

// The bot's two hands: its own (perfect aim, firing at once) and a player's (1.5 degrees off, a
// second to aim).
AutoplayBot::Options handOptions(int hand)
{
    AutoplayBot::Options o;
    if (hand == 1) {
        o.aimError = 1.5f;
        o.aimFrames = 60;
    }
    return o;
}

// Every position a game of `level` (seed 0) puts before the bot with that hand, as the bot saw it
// when it planned, up to 40 shots.
std::vector<Position> positionsOfAGame(int level, int hand)
{
    session.reset();
    engine::TextureCache::setKeepDecodedImages(true);
    HeadlessSession::Options o;
    o.quietLog = true;
    o.level = level;
    o.seed = 0;
    session.emplace(o);
    session->runGameScene();
    session->run(1);
    AutoplayBot bot(handOptions(hand));
    std::vector<Position> seen;
    int lastDecision = -1;
    for (int frame = 0; frame < 60 * 600 && seen.size() < 40 && AutoplayBot::boardState() == "playing"; ++frame) {
        const BubbleList* b = AutoplayBot::findBoard();
        const Shot* s = b->getCurrentShot();
        const int decisions = bot.getShotsFired() + bot.getSwaps();
        if (decisions != lastDecision && b->getPlayState() == 1 && s && !s->isOnShot() &&
            s->getPosition() == b->getLauncherPosition()) {
            const BoardSnapshot view = b->snapshot();
            if (view.currentShot) {
                Position p{view.board,
                           view.launcher,
                           planned(*view.currentShot),
                           std::nullopt,
                           {view.totalScore, view.targetScore}};
                if (view.nextShot) p.next = planned(*view.nextShot);
                seen.push_back(p);
                lastDecision = decisions;
            }
        }
        bot.tick();
        engine::FrameLoop::getInstance()->mainLoop(kFrame);
    }
    stop();
    return seen;
}

// The bot's plans over a whole game: every position of one game of the level, planned once per
// iteration as the bot's hand plans it (args: level, hand 0 own or 1 player). The time is for all
// the positions; "median_ms" is the median of the single plans over all iterations.
void BM_BotPlansTheShotsOfAGame(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int hand = static_cast<int>(state.range(1));
    const std::vector<Position> positions = positionsOfAGame(static_cast<int>(state.range(0)), hand);
    const AutoplayBot::Options bot = handOptions(hand);
    ShotPlanner::Options o;
    o.recoilFrames = 3 + bot.aimFrames;
    o.aimError = bot.aimError;
    const ShotPlanner planner(o);
    std::vector<double> times;
    for (auto _ : state)
        for (const Position& p : positions) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(planner.decide(p.board, p.launcher, p.current, p.next, p.standing));
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::sort(times.begin(), times.end());
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
}
BENCHMARK(BM_BotPlansTheShotsOfAGame)
    ->ArgsProduct({{10, 40, 70}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
