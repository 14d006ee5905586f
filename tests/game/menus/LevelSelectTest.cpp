// The level select: row states, scores and stars for a save, the opening offsets (as worked out,
// and as shown once brought within the list), score formatting, touching rows, and leaving by the
// back button (with its click) and the back key (without); the player's own levels after level 80.
#include "board/BubbleMap.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/LevelListLayer.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "services/GameData.h"
#include "services/ReplayFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A test calls open() with the unlocked level, which saves it, builds the level select and shows
// it, leaving the screen and its list in the two fields. Rows are then looked at through row(),
// and pictures() and texts() turn what a row holds into plain strings that can be counted or
// compared whole. Whatever a test wants on show, such as scores, stars or gold, is stored before
// open(), and a view size is set before the screen is created.
class LevelSelectTest : public ShellFixture {
protected:
    void open(int unlock)
    {
        // Stored before create(), because the list works out its opening offset from the unlocked
        // level during construction.
        KeyValueStore::shared().setIntegerForKey("UNLOCK_LEVEL", unlock);
        screen = LevelMain::create();
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void.
        ASSERT_NE(screen, nullptr);
        list = screen->getLevelList();
        show(screen);
    }
    // The row object the list builds for index i (a fresh one, as the table would get).
    TableViewCell* row(ssize_t i) { return list->tableCellAtIndex(list->getTableView(), i); }
    // The asset each sprite of a row shows.
    static std::string pictureOf(const Sprite* s)
    {
        static const char* const known[] = {"SelectLevel/Level_Lock.png", "SelectLevel/Level_Play.png",
                                            "SelectLevel/Level_Done.png", "SelectLevel/Star_Dim.png",
                                            "SelectLevel/Star_Light.png"};
        // A sprite is recognised by sharing the texture object cached under a path. The check for
        // a texture comes first so that a sprite without one cannot match a lookup that gives
        // null.
        for (const char* path : known)
            if (s->getTexture() &&
                s->getTexture() == FrameLoop::getInstance()->getTextureCache()->getTextureForKey(path))
                return path;
        return "";
    }
    // One entry for each sprite below the cell. A sprite showing none of the known pictures gives
    // an empty string, so counting by path passes over it.
    static std::vector<std::string> pictures(const Node* cell)
    {
        std::vector<std::string> out;
        for (Sprite* s : findAll<Sprite>(cell)) out.push_back(pictureOf(s));
        return out;
    }
    // The texts keep the order in which findAll meets the labels. The tests compare the whole
    // list, so a level row must give its number, then the score, then the best score.
    static std::vector<std::string> texts(const Node* cell)
    {
        std::vector<std::string> out;
        for (Label* l : findAll<Label>(cell)) out.push_back(l->getString());
        return out;
    }
    static long count(const std::vector<std::string>& v, const std::string& s)
    {
        return std::count(v.begin(), v.end(), s);
    }

    LevelMain* screen = nullptr;
    LevelListLayer* list = nullptr;
};

TEST(LevelListRulesTest, StatesOffsetsAndScores)
{
    using S = LevelListLayer::LevelState;
    // The level comes first and the unlocked level second: above it is locked, equal is the one to
    // play, below is done. With all 80 levels finished the unlocked level is 81, which makes level
    // 80 done too.
    EXPECT_EQ(LevelListLayer::stateOf(2, 1), S::Locked);
    EXPECT_EQ(LevelListLayer::stateOf(1, 1), S::Current);
    EXPECT_EQ(LevelListLayer::stateOf(1, 2), S::Done);
    EXPECT_EQ(LevelListLayer::stateOf(80, 81), S::Done);

    // From level 5 on the offset is 81 * level - 6480, so level 5 gives 405 - 6480 = -6075 and
    // level 80 gives 0. Levels 1 and 4 share -6320, where the formula would give -6156 for level
    // 4.
    const struct {
        int unlock;
        float y;
    } offsets[] = {{1, -6320}, {4, -6320}, {5, 81 * 5 - 6480}, {40, 81 * 40 - 6480}, {80, 0}};
    for (const auto& c : offsets) EXPECT_EQ(LevelListLayer::initialOffset(c.unlock), Vec2(0, c.y)) << c.unlock;

    // A single comma goes before the last three digits, even in millions, and those digits keep
    // their zeros: 1005 becomes "1,005", not "1,5".
    const struct {
        int value;
        const char* shown;
    } scores[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1005, "1,005"}, {21450, "21,450"}, {1234567, "1234,567"}};
    for (const auto& c : scores) EXPECT_EQ(LevelListLayer::formatScore(c.value), c.shown) << c.value;
}

TEST_F(LevelSelectTest, FreshSaveShowsLevelOneToPlayAndTheRestLocked)
{
    open(1);
    // The 80 levels lie between two blank rows, 0 and 81, so a row's index is also its level
    // number.
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), 82);
    for (ssize_t i : {0, 1, 41, 81})
        EXPECT_EQ(list->tableCellSizeForIndex(list->getTableView(), i), Size(460, 81)) << i;
    EXPECT_TRUE(row(0)->getChildren().empty());
    EXPECT_TRUE(row(81)->getChildren().empty());

    TableViewCell* first = row(1);
    auto p = pictures(first);
    EXPECT_EQ(count(p, "SelectLevel/Level_Play.png"), 1);
    EXPECT_EQ(count(p, "SelectLevel/Star_Dim.png"), 3);
    EXPECT_EQ(count(p, "SelectLevel/Star_Light.png"), 0);
    EXPECT_EQ(texts(first), (std::vector<std::string>{"1", "0", "0"}));

    // A locked row still has its three dim stars but no label at all, not even the level number.
    for (ssize_t i : {2, 50, 80}) {
        TableViewCell* locked = row(i);
        p = pictures(locked);
        EXPECT_EQ(count(p, "SelectLevel/Level_Lock.png"), 1) << i;
        EXPECT_EQ(count(p, "SelectLevel/Star_Dim.png"), 3) << i;
        EXPECT_TRUE(texts(locked).empty()) << i;
    }
}

TEST_F(LevelSelectTest, DoneRowsShowScoresAndLitStars)
{
    // Level 5 is left without any stored result on purpose. With level 6 unlocked it is done all
    // the same, and has to show zeros and no lit star.
    GameData* data = GameData::getInstance();
    data->setScore(3, 1005);
    data->setHighScore(3, 1234567);
    data->setStar(3, 2);
    data->setStar(4, 7); // more than three lights three
    open(6);
    TableViewCell* third = row(3);
    EXPECT_EQ(count(pictures(third), "SelectLevel/Level_Done.png"), 1);
    EXPECT_EQ(texts(third), (std::vector<std::string>{"3", "1,005", "1234,567"}));

    // Lit stars lie exactly on the dim ones: left and centre for two.
    std::vector<Vec2> dim, lit;
    for (Sprite* s : findAll<Sprite>(third)) {
        const std::string path = pictureOf(s);
        if (path == "SelectLevel/Star_Dim.png") dim.push_back(s->getPosition());
        if (path == "SelectLevel/Star_Light.png") lit.push_back(s->getPosition());
        // Both kinds of star are drawn at half size, so equal positions mean that a lit star
        // covers its dim one.
        if (path.find("Star_") != std::string::npos) {
            EXPECT_FLOAT_EQ(s->getScale(), 0.5f);
        }
    }
    ASSERT_EQ(dim.size(), 3u);
    // The middle star is at (375, 52) and its neighbours at x 338 and 412. Indexing them like this
    // relies on the row adding its stars from left to right.
    EXPECT_EQ(dim[1], Vec2(460 - 85, 10 + 42));
    EXPECT_EQ(dim[0], dim[1] - Vec2(37, 0));
    EXPECT_EQ(dim[2], dim[1] + Vec2(37, 0));
    EXPECT_EQ(lit, (std::vector<Vec2>{dim[0], dim[1]}));
    EXPECT_EQ(count(pictures(row(4)), "SelectLevel/Star_Light.png"), 3);
    EXPECT_EQ(count(pictures(row(5)), "SelectLevel/Star_Light.png"), 0) << "done with nothing stored";
    EXPECT_EQ(texts(row(5)), (std::vector<std::string>{"5", "0", "0"}));
    EXPECT_EQ(count(pictures(row(6)), "SelectLevel/Level_Play.png"), 1);
}

TEST_F(LevelSelectTest, OpensOnTheCurrentLevelWithinTheList)
{
    // The worked-out offset is set at construction; shown, the list never opens past an end.
    const struct {
        int unlock;
        int w, h;
        float shownY; // after it is on screen
    } cases[] = {
        {1, 480, 720, 408 - 82 * 81},                                 // past the top: brought to the top
        {4, 480, 720, 408 - 82 * 81},   {5, 480, 720, 81 * 5 - 6480}, // in range: as worked out
        {40, 480, 720, 81 * 40 - 6480}, {80, 480, 720, 0},
        {5, 1080, 2340, 600 - 82 * 81}, // a tall phone: level 5 is near enough the top too
    };
    for (const auto& c : cases) {
        // The view is changed before the screen is built, since the height of the list depends on
        // it. The lowest offset allowed is that height less the 82 rows: 408 - 6642 = -6234 on 480
        // x 720, which level 5's -6075 is within, but 600 - 6642 = -6042 on the tall phone, which
        // it is past.
        makeView(c.w, c.h);
        KeyValueStore::shared().setIntegerForKey("UNLOCK_LEVEL", c.unlock);
        LevelMain* built = LevelMain::create();
        TableView* table = built->getLevelList()->getTableView();
        EXPECT_EQ(table->getContentOffset(), LevelListLayer::initialOffset(c.unlock)) << c.unlock;
        show(built);
        EXPECT_NEAR(table->getContentOffset().y, c.shownY, 0.01) << c.unlock << " on " << c.h;
        // The current level is then on screen.
        const float rowTop = table->getContentOffset().y + 82 * 81 - 81 * (c.unlock + 1);
        // For level 5 on 480 x 720 this is -6075 + 6642 - 486 = 81, counted up from the bottom of
        // the list's view.
        EXPECT_GE(rowTop, 0) << c.unlock;
        EXPECT_LE(rowTop, table->getViewSize().height + 0.01f) << c.unlock;
    }
}

TEST_F(LevelSelectTest, TouchingAnOpenRowStartsItsLevel)
{
    open(3);
    TableView* table = list->getTableView();
    const struct {
        ssize_t idx;
        bool starts;
    } cases[] = {{0, false}, {81, false}, {4, false}, {3, true}};
    // The rows that must do nothing come first: both blank rows and level 4, which is locked. Once
    // level 3 starts, the transition and the current level stay set and would spoil any check
    // after it.
    for (const auto& c : cases) {
        TableViewCell* cell = row(c.idx);
        // row() asks the list directly, without the table, so the index is set by hand; the touch
        // handler learns from the cell which row was meant.
        cell->setIdx(c.idx);
        list->tableCellTouched(table, cell);
        run(1);
        EXPECT_EQ(frameLoop->isInTransition(), c.starts) << c.idx;
        EXPECT_EQ(timesPlayed(SOUND_LEVEL_CLICK), c.starts ? 1 : 0) << c.idx;
        EXPECT_EQ(GameData::getInstance()->getCurrLevel(), c.starts ? 3 : 0) << c.idx;
    }
}

TEST_F(LevelSelectTest, BackKeyLeavesSilentlyTheButtonWithAClick)
{
    // The pass number is also the number of clicks expected: 0 for the back key, 1 for the button.
    for (int viaButton = 0; viaButton < 2; ++viaButton) {
        open(1);
        // Clearing the record here lets each pass count its own clicks only.
        AudioEngine::getInstance().clearPlayedEffects();
        if (viaButton) {
            const auto buttons = findAll<MenuItemImage>(screen);
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0]->getNormalImagePath(), "SelectLevel/Btn_Back.png");
            tap(worldCentre(buttons[0]));
        } else {
            backKey();
        }
        EXPECT_EQ(timesPlayed(SOUND_CLICK), viaButton);
        run(1);
        EXPECT_TRUE(frameLoop->isInTransition());
        // Long enough for the transition to end, so that the running scene is the main menu's.
        runSeconds(0.6f);
        Node* menu = frameLoop->getRunningScene()->getChildren().front();
        EXPECT_NE(dynamic_cast<MainLayer*>(menu), nullptr);
        EXPECT_EQ(menu->getTag(), 9999999);
        EXPECT_EQ(menu->getLocalZOrder(), 2);
    }
}

TEST_F(LevelSelectTest, CoinCountIsTheSavedBalance)
{
    GameData::getInstance()->setGoldNum(1234);
    open(1);
    bool found = false;
    // Only labels directly on the screen count, which rules out those in the list's rows. The
    // balance has no comma, unlike a score.
    for (Label* l : findAll<Label>(screen))
        if (l->getString() == "1234" && l->getParent() == screen) found = true;
    EXPECT_TRUE(found);
}

} // namespace

TEST_F(LevelSelectTest, OwnLevelsFollowLevelEightyOpenAndStartAsOwnLevels)
{
    namespace fs = std::filesystem;
    // The process id in the path keeps test runs at the same time out of each other's files.
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / "own-levels" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Kept by content: two files of the same bytes would share one best score.
    fs::copy_file(fs::path(ORBVOLLEY_ASSET_ROOT) / "Bubble" / "2.tmx", dir / "b_castle.tmx");
    fs::copy_file(fs::path(ORBVOLLEY_ASSET_ROOT) / "Bubble" / "3.tmx", dir / "a_tower.tmx");
    // This file must not be listed: it would make 86 rows instead of 85.
    std::ofstream(dir / "notes.txt") << "not a level";
    LevelListLayer::setOwnLevelFolder(dir.string());
    const std::string castle = (dir / "b_castle.tmx").string();
    // The best score is kept under the hash of the file's content, not under its name.
    KeyValueStore::shared().setIntegerForKey(GameData::ownLevelBestKey(ReplayFile::fileHash(castle)), 30000);
    // Three more rows at the bottom push the levels up by 243, so level 5 opens at -6075 - 243 =
    // -6318.
    open(5);
    // The list has taken in the folder by now and goes on giving the rows of both files.
    LevelListLayer::setOwnLevelFolder("");

    // The 82 rows, the heading, then the files by name; the best score lights its stars.
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), 85);
    EXPECT_EQ(texts(row(82)), (std::vector<std::string>{"Your levels"}));
    EXPECT_EQ(texts(row(83)), (std::vector<std::string>{"1", "a_tower", "0"}));
    EXPECT_EQ(texts(row(84)), (std::vector<std::string>{"2", "b_castle", "30,000"}));
    EXPECT_EQ(count(pictures(row(84)), "SelectLevel/Star_Light.png"), 3);
    // The list still opens on the current level.
    EXPECT_EQ(list->getTableView()->getContentOffset(), LevelListLayer::initialOffset(5) - Vec2(0, 3 * 81));

    TableViewCell* cell = row(84);
    cell->setIdx(84);
    list->tableCellTouched(list->getTableView(), cell);
    // A chosen file is held in two places, its hash in GameData for the score and its path in
    // BubbleMap for the board, and picking a built-in level has to reset both.
    EXPECT_EQ(GameData::getInstance()->getOwnLevel(), ReplayFile::fileHash(castle));
    EXPECT_EQ(BubbleMap::getLevelFileOverride(), castle);
    // Choosing one of the 80 afterwards plays it, not the file.
    cell = row(3);
    cell->setIdx(3);
    list->tableCellTouched(list->getTableView(), cell);
    EXPECT_EQ(GameData::getInstance()->getOwnLevel(), "");
    EXPECT_EQ(BubbleMap::getLevelFileOverride(), "");
    fs::remove_all(dir);
}
