// The dialogs on the real game screen of a level: the back key's three paths (pause popup open,
// closed again, result popup -> level select), the freeze of the board while paused, and
// pictures of the three popups over the board.
#include "GameSceneFixture.h"
#include "app/MainGame.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayPopup.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "menus/LevelMain.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class GameScreenDialogsTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp(); // the game's start caches every particle template
        startLevel(1);
    }

    // Plays a six-row board that creeps from the start, whatever the shipped levels hold.
    void startLevel(int level)
    {
        BubbleMap::setLevelFileOverride(std::string(ORBVOLLEY_TEST_DATA) + "/maps/six_rows.tmx");
        GameData::getInstance()->setCurrLevel(level);
        frameLoop->replaceScene(MainGame::createScene());
        run(1);
        mainGame = nullptr;
        for (Node* child : frameLoop->getRunningScene()->getChildren())
            if (auto* game = dynamic_cast<MainGame*>(child)) mainGame = game;
        ASSERT_NE(mainGame, nullptr);
        board = mainGame->getBoardLayer();
        ASSERT_NE(board, nullptr);
    }

    BubbleLayerPlayPopup* popup() const { return dynamic_cast<BubbleLayerPlayPopup*>(board->getChildByTag(3003)); }
    bool levelSelectShows() const
    {
        for (Node* child : frameLoop->getRunningScene()->getChildren())
            if (dynamic_cast<LevelMain*>(child)) return true;
        return false;
    }
    Vec2 visibleCentre() const
    {
        const Rect r = frameLoop->getVisibleRect();
        return Vec2(r.getMidX(), r.getMidY());
    }
    // Everything on the board that moves or counts time, as one comparable snapshot.
    struct Snapshot {
        Vec2 boardPosition;
        int playState;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const { return {board->getManagedPosition(), board->getPlayState()}; }

    MainGame* mainGame = nullptr;
    BubbleList* board = nullptr;
};

TEST_F(GameScreenDialogsTest, BackKeyPausesTheStartingBoardClosesSilentlyAndPausesAgain)
{
    run(20); // the board is starting: scrolling into place, Ready and Go
    const Snapshot before = snapshot();
    backKey();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), 20);
    EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());
    run(600);
    EXPECT_EQ(snapshot(), before) << "the board stands still for as long as the popup is up";
    const long clicks = timesPlayed(SOUND_CLICK);

    backKey();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), clicks);
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
    EXPECT_NE(framesUntil([&] { return !(snapshot() == before); }, 600), -1) << "and goes on once it is gone";

    backKey();
    EXPECT_NE(popup(), nullptr);
}

TEST_F(GameScreenDialogsTest, BackKeyWithAResultPopupLeavesForTheLevelSelect)
{
    for (const bool won : {true, false}) {
        if (!won) startLevel(2);
        Layer* result = won ? static_cast<Layer*>(BubbleLayerPlayWin::createWin(21000))
                            : static_cast<Layer*>(BubbleLayerPlayFail::createFail(30));
        result->setPosition(visibleCentre());
        board->addChild(result, 20, 3007);
        run(1);
        backKey();
        EXPECT_EQ(popup(), nullptr) << (won ? "win" : "fail");
        EXPECT_EQ(framesUntil([&] { return levelSelectShows(); }, 60), 1) << (won ? "win" : "fail");
        run(40);
    }
}

TEST_F(GameScreenDialogsTest, PicturesOverTheBoard)
{
    run(240); // the level is in place and playing
    backKey();
    run(120);
    screenshot("board_pause.png");
    backKey();
    run(1);

    GameData::getInstance()->setScore(1, 25000);
    BubbleLayerPlayWin* win = BubbleLayerPlayWin::createWin(21000);
    win->setPosition(visibleCentre());
    board->addChild(win, 20, 3007);
    run(30);
    screenshot("board_win_3_stars.png");
    board->removeChild(win);

    BubbleLayerPlayFail* fail = BubbleLayerPlayFail::createFail(37);
    fail->setPosition(visibleCentre());
    board->addChild(fail, 20, 3007);
    run(120);
    screenshot("board_game_over.png");
}

} // namespace
