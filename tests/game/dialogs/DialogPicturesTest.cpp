// Renders the in-game dialogs headless over the game's background, as a player sees them once
// their buttons have faded in: the pause popup, the level-complete popup with three stars, and
// the game-over popup. The pictures go to test-output/ in the build tree.
#include "GameSceneFixture.h"
#include "StandInGame.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DialogPicturesTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        const Rect visible = frameLoop->getVisibleRect();
        Sprite* background = Sprite::create("GameMain_BG.png");
        background->setAnchorPoint(Vec2(0.5f, 0));
        background->setScaleY(visible.size.height / 720);
        background->setPosition(visible.getMidX(), visible.getMinY());
        scene->addChild(background, 0);
        game = StandInGame::create();
        game->spinner->setVisible(false);
        game->mover->setVisible(false);
        scene->addChild(game, 1);
        centre = Vec2(visible.getMidX(), visible.getMidY());
        run(1);
    }

    // Alpha-blind check that a point of the picture is not the plain background any more.
    Color4B at(const Vec2& p) const
    {
        Color4B c;
        EXPECT_TRUE(frameLoop->getRenderer()->readPixel(static_cast<int>(p.x), 719 - static_cast<int>(p.y), c));
        return c;
    }

    StandInGame* game = nullptr;
    Vec2 centre;
};

TEST_F(DialogPicturesTest, PausePopup)
{
    game->pauseMenu->addPause();
    run(120);
    screenshot("dialog_pause.png");
}

TEST_F(DialogPicturesTest, LevelCompleteWithThreeStars)
{
    GameData::getInstance()->setCurrLevel(12);
    GameData::getInstance()->setScore(12, 24500);
    BubbleLayerPlayWin* popup = BubbleLayerPlayWin::createWin(21000);
    popup->setPosition(centre);
    game->board->addChild(popup, 20, 3007);
    ASSERT_EQ(popup->getShownStars(), 3);
    run(20); // the stars' sparkle bursts in the first second
    screenshot("dialog_win_3_stars_burst.png");
    run(100);
    screenshot("dialog_win_3_stars.png");
}

TEST_F(DialogPicturesTest, GameOver)
{
    GameData::getInstance()->setCurrLevel(12);
    BubbleLayerPlayFail* popup = BubbleLayerPlayFail::createFail(37);
    popup->setPosition(centre);
    game->board->addChild(popup, 20, 3007);
    run(120);
    screenshot("dialog_game_over.png");
}

} // namespace

namespace {

// A taller phone (9:16): the panels stretch with the screen height, the titles keep to the top.
class TallDialogPicturesTest : public DialogPicturesTest {
protected:
    void SetUp() override
    {
        windowWidth = 540;
        windowHeight = 960;
        DialogPicturesTest::SetUp();
    }
};

TEST_F(TallDialogPicturesTest, LevelCompleteOnATallScreen)
{
    GameData::getInstance()->setCurrLevel(3);
    GameData::getInstance()->setScore(3, 15000);
    BubbleLayerPlayWin* popup = BubbleLayerPlayWin::createWin(21000);
    popup->setPosition(centre);
    game->board->addChild(popup, 20, 3007);
    run(120);
    EXPECT_EQ(popup->getShownStars(), 2);
    screenshot("dialog_win_tall.png");
}

} // namespace
