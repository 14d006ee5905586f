// The bot's foresight against the game itself: shots played on a plain copy of the board
// (boardrules::playShot) end where the real board's shots end, with the same bubbles left.
#include "ToolScene.h"

#include "board/BubbleKind.h"
#include "board/DoubleColor.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

#include <sstream>

namespace {

// The kinds of the bubbles that are not bursting, row by row.
std::vector<std::vector<int>> standing(const boardrules::PlainBoard& b)
{
    std::vector<std::vector<int>> out;
    for (int r = 0; r < b.rows(); ++r) {
        std::vector<int> row;
        bool any = false;
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            row.push_back(b.kindAt(r, c));
            any = any || row.back() >= 0;
        }
        out.push_back(row);
    }
    while (!out.empty()) {
        bool any = false;
        for (int k : out.back()) any = any || k >= 0;
        if (any) break;
        out.pop_back();
    }
    return out;
}

std::string show(const std::vector<std::vector<int>>& g)
{
    std::ostringstream s;
    for (const auto& row : g) {
        for (int k : row) s << (k < 0 ? "." : std::to_string(k)) << ' ';
        s << '\n';
    }
    return s.str();
}

boardrules::PlannedShot planned(const Shot* s)
{
    boardrules::PlannedShot p;
    p.kind = s->getType();
    if (const auto* pair = dynamic_cast<const DoubleColor*>(s)) {
        p.firstColour = pair->getFirstColour();
        p.secondColour = pair->getSecondColour();
    }
    return p;
}

struct Case {
    const char* name;
    int level;
    const char* map; // a test map of tests/data/maps, or "" for the level's own file
    std::vector<int> shots;
};

// Test names show the case's name, not its bytes.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

} // namespace

class ShotPredictionTest : public ToolScene, public ::testing::WithParamInterface<Case> {};

TEST_P(ShotPredictionTest, PlannedShotsEndAsTheGamesDo)
{
    const Case& c = GetParam();
    int compared = 0, agreed = 0;
    std::string report;
    // Aims across the cone; every aim on a fresh board so that each one starts from the map.
    for (float angle = -157; angle <= -23; angle += 6.7f) {
        start(c.level, *c.map ? std::string(ORBVOLLEY_TEST_DATA) + "/maps/" + c.map + ".tmx" : "", c.shots, 3);
        ASSERT_GT(until([&] { return ready(); }), 0);
        BubbleList* b = board();
        const boardrules::PlainBoard before = AutoplayBot::observe(b);
        const engine::Vec2 launcher = b->getLauncherPosition();
        const engine::Vec2 touch = boardrules::aimPoint(launcher, angle, 200);
        const boardrules::ShotResult predicted = boardrules::playShot(before, launcher, touch, planned(b->getCurrentShot()), {});

        auto* events = director->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 7, touch);
        events->dispatchTouch(engine::TouchPhase::Ended, 7, touch);
        frames(5);
        // The shot ends, what it freed falls and fades (0.8 s), the next shot comes to rest.
        until([&] { return board()->getPlayState() != 1 || ready(); });
        frames(60);
        ++compared;
        const bool won = board()->getPlayState() == 3;
        const auto actual = standing(AutoplayBot::observe(board()));
        const auto expected = standing(predicted.board);
        if (won == predicted.keyFreed && (won || actual == expected)) {
            ++agreed;
        } else {
            report += "aim " + std::to_string(angle) + ": expected (end " + std::to_string(static_cast<int>(predicted.end)) +
                      ", cell " + std::to_string(predicted.cell.row) + "," + std::to_string(predicted.cell.col) + ", key " +
                      std::to_string(predicted.keyFreed) + ")\n" + show(expected) + "but the game left (won " + std::to_string(won) +
                      ")\n" + show(actual);
        }
        TearDown();
    }
    EXPECT_EQ(agreed, compared) << report;
}

INSTANTIATE_TEST_SUITE_P(Maps, ShotPredictionTest,
                         ::testing::Values(Case{"Level1", 1, "", {0}}, Case{"Level1Blue", 1, "", {1}},
                                           Case{"Level5", 5, "", {3}}, Case{"Level6Rainbow", 6, "", {9}},
                                           Case{"Level7Bomb", 7, "", {10}}, Case{"Level8", 8, "", {5}},
                                           Case{"Level9", 9, "", {4}}, Case{"Level10Tall", 10, "", {0}},
                                           Case{"Level10Steel", 10, "", {11}}, Case{"Coin", 1, "coin", {0}},
                                           Case{"Shadow", 1, "shadow", {0}}, Case{"Laser", 1, "laser", {0}},
                                           Case{"Split", 1, "split", {0}}, Case{"TwoColour", 6, "red_pair", {8}}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
