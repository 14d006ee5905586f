// The aim guide against the game itself: on every level, shots fired along the guide at random
// aims settle in the cell its ghost bubble showed, at the full and at half the creep speed.
#include "widgets/AimGuide.h"

#include "ToolScene.h"
#include "board/BubbleKind.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "services/GameSettings.h"

#include <string>

class AimGuideLevels : public ToolScene, public ::testing::WithParamInterface<int> {};

TEST_P(AimGuideLevels, ShotsFiredAlongTheGuideSettleInTheGhostsCell)
{
    static constexpr int kDealt[] = {KIND_RED, KIND_MYSTERY, KIND_TWO_COLOUR, KIND_GREEN};
    const int first = GetParam();
    int compared = 0;
    std::string report;
    for (int level = first; level < first + 10; ++level) {
        // Drawn before play: each game seeds the generator again.
        srand48(level * 7919);
        float angles[6];
        for (float& a : angles) a = -155 + static_cast<float>(lrand48() % 1300) / 10.0f;
        for (int aim = 0; aim < 6; ++aim) {
            const float angle = angles[aim];
            const int dealt = kDealt[(level + aim) % 4];
            quietLog = true;
            // Every other level creeps at half speed: the guide knows the speed the board moves at.
            startOnMapFile("", level, {dealt}, level + aim,
                           {{GameSettings::KEY_AIM_GUIDE, 2}, {GameSettings::KEY_CREEP, level % 2 ? 100 : 50}});
            if (until([&] { return ready(); }) < 0) {
                TearDown();
                continue;
            }
            BubbleList* b = board();
            const engine::Vec2 touch = boardrules::aimPoint(b->getLauncherPosition(), angle, 200);
            auto* events = frameLoop->getEventDispatcher();
            events->dispatchTouch(engine::TouchPhase::Began, 7, touch);
            // Held a while on every other aim: the guide is drawn again each frame as the board creeps.
            frames(aim % 2 ? 25 : 1);
            // The release comes before the next frame: the board has not moved since the guide was drawn.
            const AimPrediction shown = b->getAimGuide()->getShown();
            events->dispatchTouch(engine::TouchPhase::Ended, 7, touch);
            if (!shown.landing) {
                TearDown();
                continue;
            }
            ASSERT_GE(shown.path.size(), 2u);
            until([&] { return b->getLastPlacedCell().valid() || b->getPlayState() != 1; }, 600);
            ++compared;
            const boardrules::Cell placed = b->getLastPlacedCell();
            if (placed.row != shown.cell.row || placed.col != shown.cell.col)
                report += "level " + std::to_string(level) + " kind " + std::to_string(dealt) + " aim " +
                          std::to_string(angle) + ": the ghost stood in " + std::to_string(shown.cell.row) + "," +
                          std::to_string(shown.cell.col) + " but the shot settled in " + std::to_string(placed.row) +
                          "," + std::to_string(placed.col) + "\n";
            TearDown();
        }
    }
    EXPECT_GT(compared, 30);
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Levels, AimGuideLevels, ::testing::Values(1, 11, 21, 31, 41, 51, 61, 71),
                         [](const ::testing::TestParamInfo<int>& i) { return "From" + std::to_string(i.param); });
