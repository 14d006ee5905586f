// The board's costs on a tall, full board (10 rows of 9): one frame update with a shot in flight
// (the collision sweep over every row included), and the colour-group and falling searches.
#include "HeadlessSession.h"
#include "app/MainGame.h"
#include "board/BubbleList.h"
#include "board/LiveBoard.h"
#include "board/Shot.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// A 10-row map, every cell filled; `colours` kinds in stripes (1 makes one single-colour group).
std::string writeMap(int colours)
{
    const std::string path = "/tmp/orbvolley_bench_" + std::to_string(colours) + ".tmx";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"9\" "
           "height=\"10\" "
           "tilewidth=\"47\" tileheight=\"47\">\n <tileset firstgid=\"1\" name=\"b\" tilewidth=\"47\" "
           "tileheight=\"47\"/>\n"
           " <layer id=\"1\" name=\"Layer\" width=\"9\" height=\"10\">\n  <data encoding=\"csv\">\n";
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 9; ++c) out << ((r + c) % colours) + 1 << (r == 9 && c == 8 ? "" : ",");
        out << "\n";
    }
    out << "</data>\n </layer>\n</map>\n";
    return path;
}

std::optional<HeadlessSession> session;

// A playing board on the map; the engine keeps running underneath.
BubbleList* startBoard(int colours)
{
    session.reset();
    HeadlessSession::Options o;
    o.level = 1;
    o.levelFile = writeMap(colours);
    o.scriptedShots = {0, 0};
    o.seed = 1;
    session.emplace(o);
    session->runGameScene();
    session->run(120);
    for (engine::Node* n : session->frameLoop()->getRunningScene()->getChildren())
        if (auto* game = dynamic_cast<MainGame*>(n)) return game->getBoardLayer();
    return nullptr;
}

void stopBoard() { session.reset(); }

void BM_BoardFrameWithShotInFlight(benchmark::State& state)
{
    BubbleList* board = startBoard(3);
    Shot* shot = board ? board->getCurrentShot() : nullptr;
    if (!shot || board->getPlayState() != 1) {
        state.SkipWithError("the board did not start");
        stopBoard();
        return;
    }
    // In flight below the lowest row, heading up and to the left at the base speed.
    shot->onShot();
    shot->setMoveVector(-0.6f, 0.8f);
    for (auto _ : state) {
        shot->setPosition(240, 260); // above the danger line (211), below the lowest row
        shot->onUpdate(0);           // the sweep starts here
        board->onManagedUpdate(1.0f / 60);
        benchmark::DoNotOptimize(board->getHitBubble());
    }
    stopBoard();
}
BENCHMARK(BM_BoardFrameWithShotInFlight);

void BM_GroupSearchFullBoard(benchmark::State& state)
{
    BubbleList* board = startBoard(1); // one colour: the group is the whole board
    if (!board) {
        state.SkipWithError("the board did not start");
        return;
    }
    Bubble* start = board->getBubble(9, 4);
    size_t found = 0;
    const LiveBoard live(board);
    for (auto _ : state) {
        const std::vector<boardrules::Cell> group = boardrules::colourGroup(live, start->getRow(), start->getCol());
        found = group.size();
    }
    state.counters["bubbles"] = static_cast<double>(found);
    stopBoard();
}
BENCHMARK(BM_GroupSearchFullBoard);

void BM_FallSearchFullBoard(benchmark::State& state)
{
    BubbleList* board = startBoard(3);
    if (!board) {
        state.SkipWithError("the board did not start");
        return;
    }
    Bubble* start = board->getBubble(9, 4);
    size_t visited = 0;
    const LiveBoard live(board);
    for (auto _ : state) {
        // What falls once the bubble in (9, 4) goes.
        const std::vector<boardrules::Cell> part = boardrules::hangingCells(live, {LiveBoard::cellOf(start)});
        visited = part.size();
    }
    state.counters["bubbles"] = static_cast<double>(visited);
    stopBoard();
}
BENCHMARK(BM_FallSearchFullBoard);

} // namespace

BENCHMARK_MAIN();
