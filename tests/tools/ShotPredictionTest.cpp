// The bot's foresight against the game itself: shots played on a plain copy of the board
// (boardrules::playShot) end where the real board's shots end, with the same bubbles left.
#include "ToolScene.h"
#include "board/BubbleKind.h"
#include "board/BubbleMap.h"
#include "board/DoubleColor.h"
#include "engine/base/RefCounted.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "services/GameData.h"

#include <algorithm>
#include <set>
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

// A board ready to shoot: the plain copy's prediction of a shot, then the real shot.
class PredictionScene : public ToolScene {
protected:
    // The touch point of `angle`, and what the rule core predicts the current shot does there.
    boardrules::ShotResult predict(float angle, engine::Vec2& touch) const
    {
        BubbleList* b = board();
        const engine::Vec2 launcher = b->getLauncherPosition();
        touch = boardrules::aimPoint(launcher, angle, 200);
        return boardrules::playShot(AutoplayBot::observe(b), launcher, touch, planned(b->getCurrentShot()), {});
    }
    // Fires at `touch`; the shot ends, what it freed falls and fades (0.8 s), the next shot comes to
    // rest, and `after` frames more run.
    void fireAndSettle(engine::Vec2 touch, int after)
    {
        auto* events = frameLoop->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 7, touch);
        events->dispatchTouch(engine::TouchPhase::Ended, 7, touch);
        frames(5);
        until([&] { return board()->getPlayState() != 1 || ready(); });
        frames(after);
    }
};

class ShotPredictionTest : public PredictionScene, public ::testing::WithParamInterface<Case> {};

TEST_P(ShotPredictionTest, PlannedShotsEndAsTheGamesDo)
{
    const Case& c = GetParam();
    int compared = 0, agreed = 0;
    std::string report;
    // Aims across the cone; every aim on a fresh board so that each one starts from the map.
    for (float angle = -157; angle <= -23; angle += 6.7f) {
        start(c.level, *c.map ? std::string(ORBVOLLEY_TEST_DATA) + "/maps/" + c.map + ".tmx" : "", c.shots, 3);
        ASSERT_GT(until([&] { return ready(); }), 0);
        engine::Vec2 touch;
        const boardrules::ShotResult predicted = predict(angle, touch);
        fireAndSettle(touch, 60);
        ++compared;
        const bool won = board()->getPlayState() == 3;
        const auto actual = standing(AutoplayBot::observe(board()));
        const auto expected = standing(predicted.board);
        if (won == predicted.keyFreed && (won || actual == expected)) {
            ++agreed;
        } else {
            report += "aim " + std::to_string(angle) + ": expected (end " +
                      std::to_string(static_cast<int>(predicted.end)) + ", cell " + std::to_string(predicted.cell.row) +
                      "," + std::to_string(predicted.cell.col) + ", key " + std::to_string(predicted.keyFreed) + ")\n" +
                      show(expected) + "but the game left (won " + std::to_string(won) + ")\n" + show(actual);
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

// Random shots on every level, each from a fresh board: the rule core's prediction on the plain
// copy of the board must be what the live board then does (cells, score, coins, the result), and
// between them the levels and the dealt kinds bring every special kind into play.
namespace {

struct RandomShot {
    int dealt;   // the kind dealt onto the launcher
    float angle; // the aim, degrees
};

// The shots fired on a level: six, aimed at random across the cone, dealt each kind in turn.
std::vector<RandomShot> randomShots(int level)
{
    static constexpr int kDealt[] = {KIND_RED, KIND_MYSTERY, KIND_TWO_COLOUR, KIND_RAINBOW, KIND_BOMB, KIND_STEEL};
    srand48(level * 104729);
    std::vector<RandomShot> out;
    for (int aim = 0; aim < 6; ++aim)
        out.push_back({kDealt[(level + aim) % 6], -155 + static_cast<float>(lrand48() % 1300) / 10.0f});
    return out;
}

// Boards beside the levels for kinds that the levels keep out of a first shot's way (the key is
// always buried): test maps of tests/data/maps, played as level 1 and numbered on from 81 for
// their shots.
const char* const kExtraMaps[] = {"key_foot", "steel_laser", "dye_fire_foot"};
constexpr int kExtraMapCount = sizeof kExtraMaps / sizeof kExtraMaps[0];

std::string boardMap(int board)
{
    return board <= 80 ? "" : std::string(ORBVOLLEY_TEST_DATA) + "/maps/" + kExtraMaps[board - 81] + ".tmx";
}

} // namespace

class ShotPredictionLevels : public PredictionScene, public ::testing::WithParamInterface<int> {};

TEST_P(ShotPredictionLevels, TheCorePredictsCellsScoreCoinsAndResult)
{
    const int first = GetParam();
    const int last = first > 80 ? 80 + kExtraMapCount : first + 9;
    std::string report;
    int compared = 0;
    for (int level = first; level <= last; ++level) {
        const std::vector<RandomShot> shots = randomShots(level);
        for (int aim = 0; aim < static_cast<int>(shots.size()); ++aim) {
            const int dealt = shots[static_cast<size_t>(aim)].dealt;
            const float angle = shots[static_cast<size_t>(aim)].angle;
            start(level > 80 ? 1 : level, boardMap(level), {dealt}, level + aim);
            if (until([&] { return ready(); }) < 0) {
                TearDown();
                continue;
            }
            engine::Vec2 touch;
            const boardrules::ShotResult predicted = predict(angle, touch);
            const int score0 = board()->getTotalScore(), gold0 = GameData::getInstance()->getGoldNum();
            fireAndSettle(touch, 150); // fades end, coins reach the counter
            ++compared;
            const bool won = board()->getPlayState() == 3;
            // A landing against a death wall loses the level 1.5 s later.
            const bool lost = board()->getPlayState() == 2;
            const int score = board()->getTotalScore() - score0, coins = GameData::getInstance()->getGoldNum() - gold0;
            const auto actual = standing(AutoplayBot::observe(board()));
            const auto expected = standing(predicted.board);
            // A won level pays out its score in coins as well, and a lost one throws its bubbles
            // off: then the result is what counts.
            const bool same = won == predicted.keyFreed && lost == (predicted.deathWall && !won) &&
                              (won || lost ||
                               (actual == expected && score == predicted.score && coins == predicted.coins));
            if (!same)
                report += "level " + std::to_string(level) + " kind " + std::to_string(dealt) + " aim " +
                          std::to_string(angle) + ": predicted score " + std::to_string(predicted.score) + " coins " +
                          std::to_string(predicted.coins) + " key " + std::to_string(predicted.keyFreed) + "\n" +
                          show(expected) + "but the game made score " + std::to_string(score) + " coins " +
                          std::to_string(coins) + " won " + std::to_string(won) + " lost " + std::to_string(lost) +
                          "\n" + show(actual);
            TearDown();
        }
    }
    EXPECT_GT(compared, 5 * (last - first));
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShotPredictionLevels, ::testing::Values(1, 11, 21, 31, 41, 51, 61, 71, 81),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param > 80 ? std::string("TestMaps") : "From" + std::to_string(i.param);
                         });

// The same shots, planned on the plain copy of each level (and test map) as it starts, between them
// touch, blast, sweep, drop or recolour every kind the levels and the deal hold.
TEST(ShotPredictionCoverage, TheRandomShotsBringEveryKindIntoPlay)
{
    std::set<int> seen;
    const boardrules::Metrics m = boardrules::makeMetrics(1, 1, 720);
    const engine::Vec2 launcher = boardrules::launcherPosition(240, 0);
    for (int level = 1; level <= 80 + kExtraMapCount; ++level) {
        std::vector<std::vector<int>> kinds;
        std::vector<std::string> error;
        const std::string path = level > 80 ? boardMap(level)
                                            : std::string(ORBVOLLEY_ASSET_ROOT) + "/Bubble/" + std::to_string(level) + ".tmx";
        const bool read = BubbleMap::readLevelFile(path, std::to_string(level) + ".tmx", kinds, error);
        engine::AutoreleasePool::getInstance().drain(); // the tile map, with no frame loop to let it go
        ASSERT_TRUE(read) << error.front();
        const boardrules::PlainBoard start = boardrules::startBoard(kinds, m, 0, 720);
        for (const RandomShot& s : randomShots(level)) {
            boardrules::PlannedShot shot;
            shot.kind = s.dealt;
            if (s.dealt == KIND_TWO_COLOUR) {
                shot.firstColour = KIND_RED;
                shot.secondColour = KIND_BLUE;
            }
            const boardrules::ShotResult r = boardrules::playShot(
                start, launcher, boardrules::aimPoint(launcher, s.angle, 200), shot, {});
            seen.insert(s.dealt);
            // Every cell whose bubble the shot took away or turned.
            for (int row = 0; row < start.rows(); ++row)
                for (int col = 0; col < boardrules::COLUMNS; ++col)
                    if (start.holds(row, col) && r.board.kindAt(row, col) != start.kindAt(row, col))
                        seen.insert(start.kindAt(row, col));
            if (r.touched.valid() && start.holds(r.touched.row, r.touched.col))
                seen.insert(start.kindAt(r.touched.row, r.touched.col));
        }
    }
    const int wanted[] = {KIND_DYE_RED,   KIND_SPLIT_BLUE,   KIND_SHADOW,     KIND_COIN,        KIND_BOX,
                          KIND_WALL_RISE, KIND_WALL_FALL,    KIND_WALL_DEATH, KIND_WALL_WOOD,   KIND_WALL_STONE,
                          KIND_WALL_IRON, KIND_WALL_DIAMOND, KIND_LASER_LEFT, KIND_LASER_RIGHT, KIND_BOMB,
                          KIND_FIRE,      KIND_RAINBOW,      KIND_TWO_COLOUR, KIND_MYSTERY,     KIND_STEEL,
                          KIND_KEY};
    std::string missing;
    for (int k : wanted) {
        const bool any = k == KIND_DYE_RED      ? std::any_of(seen.begin(), seen.end(), bubblekind::isDye)
                         : k == KIND_SPLIT_BLUE ? std::any_of(seen.begin(), seen.end(), bubblekind::isSplit)
                                                : seen.count(k) > 0;
        if (!any) missing += std::string(bubblekind::kindName(k)) + " ";
    }
    EXPECT_TRUE(missing.empty()) << "never in play: " << missing;
}
