// A flying shot never passes over a live bubble: it lands, pops or bounces where its path first
// touches one, even when it is fired while the last burst is still fading.
#include "ToolScene.h"
#include "board/Bubble.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

// Closest approach of the flying shot to the centre of a bubble that is not fading, over a run.
struct Approach {
    float distance = std::numeric_limits<float>::max();
    int row = -1, col = -1, frame = -1, kind = -1;
};

} // namespace

class FlightContactTest : public ToolScene {
protected:
    // Runs one frame and folds the flying shot's distance to every live bubble into `a`.
    void frameWatching(Approach& a, int frame)
    {
        frames(1);
        BubbleList* b = board();
        const Shot* s = b ? b->getCurrentShot() : nullptr;
        // The steel ball is meant to fly through what it touches. Below the danger line the board
        // tests no contacts (a bubble down there loses the level), so the frame a shot crosses it
        // is left out too.
        const float oneFrame = 1500.0f / 60; // the tests play at 480 x 720
        if (!s || !s->isOnShot() || s->getType() == KIND_STEEL || s->getPositionY() <= b->getDangerLineY() + oneFrame)
            return;
        for (int r = 0; r < b->getGridRows(); ++r)
            for (int c = 0; c < boardrules::COLUMNS; ++c) {
                const Bubble* x = b->getBubble(r, c);
                if (!x || x->isOnBurst()) continue;
                const float d = s->getPosition().distance(x->getPosition());
                if (d < a.distance) a = {d, r, c, frame, s->getType()};
            }
    }
    // The board's play state, or 9 when there is no board.
    int state() const { return board() ? board()->getPlayState() : 9; }
    void fireAt(engine::Vec2 p)
    {
        auto* events = frameLoop->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 3, p);
        events->dispatchTouch(engine::TouchPhase::Ended, 3, p);
    }
};

// Contact is at half a diameter (a whole one beside the walls) and a shot moves 25 units a frame,
// so a shot that keeps to the rules never comes nearer than about 20 units to a live bubble.
constexpr float kNearest = 20;

// Random games on every level, each shot fired the moment the launcher is loaded.
class FlightContactLevels : public FlightContactTest, public ::testing::WithParamInterface<int> {};

TEST_P(FlightContactLevels, NoShotPassesOverALiveBubble)
{
    const int first = GetParam();
    std::ostringstream faults;
    for (int level = first; level < first + 10; ++level) {
        start(level, "", {}, level);
        srand48(level * 7919);
        Approach worst;
        for (int shot = 0; shot < 24 && state() <= 1; ++shot) {
            if (until([&] { return ready() || state() > 1; }, 900) < 0 || state() > 1) break;
            const float angle = -155 + static_cast<float>(lrand48() % 1300) / 10.0f;
            fireAt(boardrules::aimPoint(board()->getLauncherPosition(), angle, 200));
            for (int f = 0; f < 90 && state() <= 1; ++f) {
                frameWatching(worst, shot);
                const Shot* s = board() ? board()->getCurrentShot() : nullptr;
                if (f > 5 && (!s || !s->isOnShot())) break;
            }
        }
        if (worst.distance < kNearest)
            faults << "level " << level << ": shot " << worst.frame << " came within " << worst.distance << " of ("
                   << worst.row << ", " << worst.col << ") as a shot of kind " << worst.kind << "\n";
        TearDown();
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, FlightContactLevels, ::testing::Values(1, 11, 21, 31, 41, 51, 61, 71),
                         [](const ::testing::TestParamInfo<int>& i) { return "From" + std::to_string(i.param); });

// Shots turning at a side wall beside bubbles of the side columns: the sweep of the frame that
// turns them must find those bubbles before the shot is drawn over them.
TEST_F(FlightContactTest, ShotsTurningAtAWallTouchTheSideColumnsInTime)
{
    std::ostringstream faults;
    for (int seed = 40; seed <= 60; ++seed) {
        start(5, std::string(ORBVOLLEY_TEST_DATA) + "/levels/side_columns.tmx", {}, seed);
        srand48(seed * 7919);
        for (int shot = 0; shot < 24 && state() <= 1; ++shot) {
            if (until([&] { return ready() || state() > 1; }, 900) < 0 || state() > 1) break;
            const float angle = -155 + static_cast<float>(lrand48() % 1300) / 10.0f;
            fireAt(boardrules::aimPoint(board()->getLauncherPosition(), angle, 200));
            Approach worst;
            for (int f = 0; f < 90 && state() <= 1; ++f) {
                frameWatching(worst, shot);
                const Shot* s = board() ? board()->getCurrentShot() : nullptr;
                if (f > 5 && (!s || !s->isOnShot())) break;
            }
            if (worst.distance < kNearest)
                faults << "seed " << seed << ", shot " << shot << " at " << angle << " degrees came within "
                       << worst.distance << " of (" << worst.row << ", " << worst.col << ")\n";
        }
        TearDown();
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}
