// The frame scheduler at scale: scheduling and unscheduling an update and a timer for each of N
// targets, and loading a tall level map into the game (every bubble is a node with its own update).
// Both should grow in proportion to N and to the map's rows.
#include "HeadlessSession.h"
#include "app/MainGame.h"
#include "board/BubbleList.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// N targets each get an update and a timer, one frame runs, then every target is let go in the
// order it came (as nodes leave the scene one by one).
void BM_ScheduleAndUnscheduleTargets(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<char> targets(n);
    int runs = 0;
    for (auto _ : state) {
        engine::Scheduler s;
        for (size_t i = 0; i < n; ++i) {
            s.scheduleUpdate(&targets[i], static_cast<int>(i % 7), false, [&](float) { ++runs; });
            s.schedule([&](float) { ++runs; }, &targets[i], 0.5f, engine::Scheduler::REPEAT_FOREVER, 0, false, "t");
        }
        s.update(1.0f / 60);
        for (size_t i = 0; i < n; ++i) s.unscheduleAllForTarget(&targets[i]);
    }
    benchmark::DoNotOptimize(runs);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScheduleAndUnscheduleTargets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A map of `rows` rows of 9, every cell a plain colour in stripes, with the key on the top row.
std::string writeTallMap(int rows)
{
    const std::string path = "/tmp/orbvolley_bench_tall_" + std::to_string(rows) + ".tmx";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"9\" "
        << "height=\"" << rows << "\" tilewidth=\"47\" tileheight=\"47\">\n"
        << " <tileset firstgid=\"1\" name=\"b\" tilewidth=\"47\" tileheight=\"47\"/>\n"
        << " <layer id=\"1\" name=\"Layer\" width=\"9\" height=\"" << rows << "\">\n  <data encoding=\"csv\">\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int kind = r == 0 && c == 8 ? 39 : (r + c) % 6;
            out << kind + 1 << (r == rows - 1 && c == 8 ? "" : ",");
        }
        out << "\n";
    }
    out << "</data>\n </layer>\n</map>\n";
    return path;
}

// From starting the game scene on the map to its first frame with the board built.
void BM_LoadTallMap(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    HeadlessSession::Options o;
    o.level = 1;
    o.levelFile = writeTallMap(rows);
    o.seed = 1;
    o.quietLog = true;
    for (auto _ : state) {
        std::optional<HeadlessSession> session;
        session.emplace(o);
        session->runGameScene();
        session->run(1);
        state.PauseTiming();
        BubbleList* board = nullptr;
        for (engine::Node* n : session->frameLoop()->getRunningScene()->getChildren())
            if (auto* game = dynamic_cast<MainGame*>(n)) board = game->getBoardLayer();
        if (!board || !board->getLoadError().empty()) state.SkipWithError("the board did not load the map");
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTallMap)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
