// The bot's planner on plain boards: short games on three fixed openings, dealt from a fixed seed,
// must choose the same aims and swaps as recorded, so that making the planner faster never makes it
// play differently.
#include "ShotPlanner.h"

#include "board/BubbleKind.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace boardrules;

namespace {

// Openings as kinds (-1 empty), taken from levels 12, 40 and 66 as they stood when the choices
// below were recorded; they live here so that reworking the levels leaves this record alone.
const std::vector<std::vector<int>> kLevel12 = {
    {3, 2, 1, 0, 0, 0, 1, 2, 3},     {3, 2, 17, 1, 1, 17, 2, 3, -1}, {0, 4, 3, 9, 39, 9, 3, 4, 0},
    {0, 14, 3, 2, 2, 3, 14, 0, -1},  {1, 0, 17, 4, 3, 4, 17, 0, 1},  {-1, 1, 0, 14, 14, 0, 1, -1, -1},
    {-1, -1, 1, 0, 9, 0, 1, -1, -1},
};
const std::vector<std::vector<int>> kLevel40 = {
    {0, 0, 3, 3, 1, 4, 4, 0, 0},  {0, 0, 6, 1, 1, 4, 4, 0, -1},    {4, 2, 6, 6, 39, 1, 4, 4, 2},
    {2, 2, 6, 6, 1, 1, 5, 2, -1}, {12, 2, 31, 6, 6, 3, 37, 5, 13}, {5, 2, 2, 0, 3, 3, 5, 5, -1},
    {5, 5, 4, 0, 0, 3, 3, 5, 5},  {1, 4, 4, 0, 0, 3, 3, 1, -1},    {1, 1, 4, 4, 0, 0, 6, 1, 1},
    {1, 1, 4, 4, 2, 6, 6, 1, -1}, {6, 1, 1, 5, 2, 2, 6, 6, 1},     {6, 3, 5, 5, 2, 2, 6, 6, -1},
    {0, 3, 3, 5, 5, 2, 2, 0, 3},  {-1, 3, 3, 5, 5, 4, 0, -1, -1},  {-1, -1, 3, 3, 1, 4, 4, -1, -1},
};
const std::vector<std::vector<int>> kLevel66 = {
    {4, 0, 0, 2, 5, 4, 4, 3, 3},      {6, 0, 0, 1, 4, 4, 4, 4, -1},    {1, 5, 2, 3, 6, 6, 2, 2, 1},
    {4, 1, 6, 6, 39, 1, 2, 0, -1},    {4, 3, 0, 6, 1, 4, 4, 5, 1},     {2, 3, 23, 23, 23, 23, 0, 3, -1},
    {1, 2, 15, 2, 2, 2, 15, 0, 4},    {1, 5, 5, 2, 2, 2, 1, 4, -1},    {0, 2, 6, 2, 3, 4, 4, 4, 4},
    {21, 4, 15, 3, 3, 15, 3, 21, -1}, {3, 6, 4, 3, 3, 0, 3, 3, 2},     {6, 0, 2, 0, 0, 0, 0, 0, -1},
    {6, 4, 15, 4, 4, 6, 15, 3, 6},    {21, 1, 6, 5, 1, 2, 3, 21, -1},  {5, 0, 0, 2, 1, 2, 2, 3, 6},
    {-1, 5, 5, 1, 3, 5, 5, -1, -1},   {-1, -1, 1, 6, 3, 3, 1, -1, -1},
};

// The board once a shot's fades are over.
PlainBoard afterFades(PlainBoard b)
{
    for (auto& row : b.cells)
        for (PlainBubble& x : row)
            if (x.bursting) x = PlainBubble();
    return b;
}

// One short game on a plain board: shots dealt from the plain colours of the opening (every
// seventh a special), each planned and played, the board kept as the shot leaves it once its
// fades are over. The record: each shot's aim as its step on the cone ("s" before it for a swap),
// then the score.
std::string playGame(const std::vector<std::vector<int>>& opening, int level, unsigned seed,
                     const ShotPlanner::Options& options, int shots)
{
    const Metrics m = makeMetrics(1, 1, 720);
    PlainBoard board = startBoard(opening, m, 0, 720);
    const engine::Vec2 launcher = launcherPosition(240, 0);
    std::set<int> present;
    for (const auto& row : opening)
        for (int k : row)
            if (bubblekind::isPlainColour(k)) present.insert(k);
    const std::vector<int> colours(present.begin(), present.end());
    const int specials[] = {KIND_BOMB, KIND_RAINBOW, KIND_STEEL, KIND_FIRE};
    std::mt19937 deal(seed);
    int dealt = 0;
    auto nextShot = [&] {
        PlannedShot s;
        ++dealt;
        s.kind = dealt % 7 == 0 ? specials[(dealt / 7) % 4] : colours[deal() % colours.size()];
        return s;
    };
    PlannedShot current = nextShot(), next = nextShot();
    const ShotPlanner planner(options);
    const ShotPlanner::Standing standing0{0, level * 3000 + 18000};
    int score = 0;
    std::string record;
    for (int i = 0; i < shots; ++i) {
        const ShotPlanner::Standing standing{score, standing0.targetScore};
        ShotPlanner::Decision d = planner.decide(board, launcher, current, next, standing);
        if (d.swap) {
            std::swap(current, next);
            // The bot plans again for the shot now on the launcher, without a second swap.
            d = planner.decide(board, launcher, current, std::nullopt, standing);
            record += "s";
        }
        record += std::to_string(static_cast<int>(std::lround((d.choice.angle + 160) / options.angleStep))) + " ";
        const ShotResult& r = d.choice.result;
        score += r.score;
        board = afterFades(r.board);
        if (r.keyFreed || r.deathWall) break;
        current = next;
        next = nextShot();
    }
    return record + "= " + std::to_string(score);
}

} // namespace

TEST(ShotPlanner, ChoosesAsRecordedOnFixedOpeningsAndSeeds)
{
    ShotPlanner::Options perfect, player;
    player.aimError = 1.5f;
    player.recoilFrames = 3 + 60;
    ShotPlanner::Options perfectKey = perfect, playerKey = player;
    perfectKey.playForStars = playerKey.playForStars = false;
    struct Case {
        const char* hand;
        const ShotPlanner::Options* options;
        const std::vector<std::vector<int>>* opening;
        int level;
        unsigned seed;
        const char* expected;
    };
    const Case cases[] = {
        {"perfect, stars", &perfect, &kLevel12, 12, 1, "25 213 s321 213 230 s230 = 6100"},
        {"perfect, stars", &perfect, &kLevel40, 40, 2, "s64 s1 304 305 s15 s445 s58 s243 209 212 = 21600"},
        {"perfect, stars", &perfect, &kLevel66, 66, 3, "s28 137 1 s123 123 s77 92 s275 449 s93 = 7600"},
        {"player, stars", &player, &kLevel12, 12, 4, "41 s136 s210 117 = 2200"},
        {"player, stars", &player, &kLevel40, 40, 5, "251 153 s84 s205 s154 s151 177 247 190 s1 = 17200"},
        {"player, stars", &player, &kLevel66, 66, 6, "s153 145 377 147 131 s440 433 s118 s153 219 = 1900"},
        {"perfect, key", &perfectKey, &kLevel12, 12, 7, "25 s13 s120 s106 117 = 2700"},
        {"perfect, key", &perfectKey, &kLevel40, 40, 8, "54 s54 79 85 s118 s243 159 s163 = 28600"},
        {"player, key", &playerKey, &kLevel40, 40, 9, "1 306 481 12 s80 s211 142 203 215 s148 = 13900"},
        {"player, key", &playerKey, &kLevel66, 66, 10, "s153 145 147 121 377 s64 148 139 149 s286 = 1600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playGame(*c.opening, c.level, c.seed, *c.options, 10), c.expected)
            << c.hand << ", level " << c.level << ", seed " << c.seed;
}

TEST(ShotPlanner, LooksTwoShotsAheadForABigFall)
{
    // Ten blues hang from one red at the top; two reds wait at the right. Two red shots: bursting
    // the right-hand reds at once is the best single shot, but a red beside the hanging one sets
    // up the second to bring all ten blues down.
    const int R = KIND_RED, B = KIND_BLUE, E = -1;
    const PlainBoard board = startBoard({{E, E, E, E, R, E, E, R, R},
                                         {E, E, E, B, B, E, E, E, E},
                                         {E, E, E, B, B, B, E, E, E},
                                         {E, E, E, B, B, E, E, E, E},
                                         {E, E, E, B, B, B, E, E, E}},
                                        makeMetrics(1, 1, 720), 0, 720);
    const engine::Vec2 launcher = launcherPosition(240, 0);
    PlannedShot red;
    red.kind = R;
    const ShotPlanner::Standing standing{0, 21000};
    ShotPlanner::Options o;
    o.lookAhead = 6;
    const ShotPlanner planner(o);

    const ShotPlanner::Choice once = planner.bestAim(board, launcher, red, standing);
    EXPECT_EQ(once.result.burst, 3);
    const ShotPlanner::Choice first = planner.bestPair(board, launcher, red, red, standing);
    EXPECT_EQ(first.result.burst, 0);
    const ShotPlanner::Choice second = planner.bestAim(afterFades(first.result.board), launcher, red,
                                                       {first.result.score, 21000});
    EXPECT_EQ(second.result.dropped, 10);
    EXPECT_GT(first.value, once.value);

    // The decision follows: it looks ahead only with a following shot, and keeps a key-first
    // planner one shot ahead.
    EXPECT_EQ(planner.decide(board, launcher, red, std::nullopt, standing, red).choice.angle, first.angle);
    EXPECT_EQ(planner.decide(board, launcher, red, std::nullopt, standing).choice.angle, once.angle);
    ShotPlanner::Options keyFirst = o;
    keyFirst.playForStars = false;
    EXPECT_EQ(ShotPlanner(keyFirst).decide(board, launcher, red, std::nullopt, standing, red).choice.angle,
              ShotPlanner(keyFirst).bestAim(board, launcher, red, standing).angle);
}
