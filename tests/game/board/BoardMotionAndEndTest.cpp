// The board's motion and the end of a level on the real game scene: a landed bubble keeps to its
// cell, the motion requests and their order, the danger alarm, the loss and its throw-off, the win
// and what it saves, and the result popups leading on to the next scene.
#include "BoardFixture.h"
#include "app/SceneManage.h"
#include "board/BubbleKind.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelMain.h"

#include <functional>

using engine::Vec2;

class BoardEnding : public BoardFixture {
protected:
    // The game screen's board now on screen (a new one after a scene change).
    BubbleList* boardOnScreen() const { return board(); }
    int popupFrames(BubbleList* b, int limit = 400)
    {
        return until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, limit);
    }
};

TEST_F(BoardEnding, ALandedBubbleSitsInItsCellWhileTheBoardMoves)
{
    // a one-row map sinks at 100 units a second, also while the shot slides into its cell
    start("red_pair", 1, {KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return b->getBubble(1, 3) && !b->getBubble(1, 3)->getIsActionRunning(); }, 60);
    frames(3);
    ASSERT_FLOAT_EQ(b->getBoardSpeed(), -100);
    Bubble* landed = b->getBubble(1, 3);
    ASSERT_NE(landed, nullptr);
    EXPECT_NEAR(landed->getPositionX(), 203, 0.01f);
    EXPECT_NEAR(landed->getPositionY() - b->getManagedPosition().y, 634.5f - 41, 0.05f);
    EXPECT_NEAR(landed->getPositionY() - b->getBubble(0, 3)->getPositionY(), -41, 0.05f);
}

TEST_F(BoardEnding, MotionRequestsLastTheirTimeAndTheFirstFlagSetDecides)
{
    const struct {
        const char* what;
        std::function<void(BubbleList*)> request;
        float speed;
        int frames; // until every flag is clear again
    } cases[] = {
        {"burst",
         [](BubbleList* b) {
             b->setRisingFlag(true);
             b->upShangShen();
         },
         70, 21},
        {"steel",
         [](BubbleList* b) {
             b->setRisingFlag(true);
             b->upShangShen1();
         },
         70, 30},
        {"rise wall", [](BubbleList* b) { b->setRomveUp(); }, 150, 60},
        {"fall wall", [](BubbleList* b) { b->RomveDown(); }, -150, 30},
        {"rise and fall",
         [](BubbleList* b) {
             b->RomveDown();
             b->setRomveUp();
         },
         150, 60},
        {"burst and fall",
         [](BubbleList* b) {
             b->RomveDown();
             b->setRisingFlag(true);
             b->upShangShen();
         },
         70, 30},
    };
    for (const auto& c : cases) {
        start("tall");
        BubbleList* b = board();
        until([&] { return b->getPlayState() == 1; }, 100);
        frames(1);
        ASSERT_GE(b->getBottomRowDepth(), 6) << c.what;
        ASSERT_FLOAT_EQ(b->getBoardSpeed(), -9.5f) << c.what;
        c.request(b);
        frames(1);
        EXPECT_FLOAT_EQ(b->getBoardSpeed(), c.speed) << c.what;
        const int cleared = until([&] { return !b->getRisingFlag() && !b->getMoveUpFlag() && !b->getMoveDownFlag(); },
                                  200);
        EXPECT_NEAR(cleared + 1, c.frames, 1) << c.what;
        TearDown();
    }
}

TEST_F(BoardEnding, AlarmRingsWithinADiameterOfTheDangerLineAndStopsWhenTheBoardRises)
{
    start("tall", 1, {}, 1, {{"WAVE_NUM", 1}});
    BubbleList* b = board();
    auto lowestBottom = [&] { return b->getBubble(b->getLastRow(), 0)->getPositionY() - 23.5f; };
    float before = 0;
    const int first = until(
        [&] {
            if (countSound("SOUND_ALARM") > 0) return true;
            before = lowestBottom();
            return false;
        },
        2400);
    ASSERT_GT(first, 0);
    EXPECT_EQ(b->getPlayState(), 1);
    EXPECT_LT(lowestBottom(), b->getDangerLineY() + 47);
    EXPECT_GE(before, b->getDangerLineY() + 47); // not in the frame before
    const int second = until([&] { return countSound("SOUND_ALARM") > 1; }, 100);
    EXPECT_NEAR(second, 61, 1);
    // the wave lifts the board out of the alarm band
    b->menuWaveCallback(nullptr);
    until([&] { return lowestBottom() >= b->getDangerLineY() + 47; }, 120);
    frames(1);
    EXPECT_FLOAT_EQ(b->getAlarmTimer(), 99);
    const int rung = countSound("SOUND_ALARM");
    frames(90);
    EXPECT_EQ(countSound("SOUND_ALARM"), rung);
}

TEST_F(BoardEnding, LossThrowsRowsOffFromTheBottomAndTheGameOverComesFourSecondsLater)
{
    start("tall");
    BubbleList* b = board();
    ASSERT_GT(until([&] { return b->getPlayState() == 2; }, 2400), 0);
    EXPECT_EQ(b->getCurrentShot(), nullptr);
    EXPECT_FLOAT_EQ(b->getBoardSpeed(), -9.5f);
    const int last = b->getLastRow();
    ASSERT_EQ(last, 9);
    // the frame in which each row's bubbles start to fall
    std::vector<int> thrown(static_cast<size_t>(last + 1), -1);
    for (int f = 1; f <= 70; ++f) {
        frames(1);
        for (int row = 0; row <= last; ++row) {
            Bubble* x = b->getBubble(row, 4);
            if (thrown[static_cast<size_t>(row)] < 0 && x && x->getStatus() == 2) {
                thrown[static_cast<size_t>(row)] = f;
                EXPECT_GE(x->getAccelerationY(), -400) << row;
                EXPECT_LT(x->getAccelerationY(), -350) << row;
                for (int col = 0; col < 9; ++col)
                    EXPECT_EQ(b->getBubble(row, col)->getStatus(), 2) << row << "," << col;
            }
        }
    }
    for (int row = 0; row <= last; ++row) EXPECT_NEAR(thrown[static_cast<size_t>(row)], (last - row + 1) * 6, 1) << row;
    EXPECT_FALSE(b->touchBegan(Vec2(240, 600)));
    // 4 s after the loss: 70 frames have passed
    const int popup = popupFrames(b);
    EXPECT_NEAR(popup + 70, 240, 1);
    EXPECT_EQ(countSound("SOUND_LOSE"), 1);
    EXPECT_NE(dynamic_cast<BubbleLayerPlayFail*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP)), nullptr);
    // by now every bubble has fallen below the pop line, burst into air and left the grid
    EXPECT_GT(countSound("SOUND_HIT_AIR"), 80);
    for (int row = 0; row <= last; ++row)
        for (int col = 0; col < 9; ++col) EXPECT_EQ(b->getBubble(row, col), nullptr) << row << "," << col;
}

TEST_F(BoardEnding, WinSavesTheScoreKeepsTheBestAndPaysOneCoinPerTwoThousand)
{
    // The stars and the unlocked level are saved with the rest when the key is freed, not when
    // the popup shows them 2.5 s later.
    const struct {
        int total, bestBefore, goldBefore;
        int best, gold, stars;
    } cases[] = {
        {45000, 0, 3, 45000, 25, 3},     // 22 coins
        {45000, 50000, 0, 50000, 22, 3}, // a better old score stays
        {1999, 0, 10, 1999, 10, 1},      // no coin below 2000
    };
    for (const auto& c : cases) {
        start("key_direct", 1, {}, 1, {{"GOLD", c.goldBefore}});
        BubbleList* b = board();
        GameData* data = GameData::getInstance();
        data->setHighScore(1, c.bestBefore);
        frames(1);
        b->addScore(c.total);
        b->setPlayState(3);
        Bubble* key = b->getBubble(1, 4);
        b->gameWin(key->getPosition());
        EXPECT_EQ(data->getScore(1), c.total);
        EXPECT_EQ(data->getHighScore(1), c.best);
        EXPECT_EQ(data->getGoldNum(), c.gold);
        EXPECT_EQ(data->getStar(1), c.stars);
        EXPECT_EQ(data->getUnlockLevel(), 2);
        ASSERT_EQ(b->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
        // nothing on the board runs any more: the bubbles drift on at their last speed
        const float speed = b->getBoardSpeed();
        const float y = key->getPositionY();
        const float managed = b->getManagedPosition().y;
        const int popup = popupFrames(b);
        EXPECT_NEAR(popup, 150, 1) << c.total;
        EXPECT_EQ(countSound("SOUND_WIN"), 1);
        EXPECT_NEAR(key->getPositionY() - y, speed * popup / 60, 0.5f);
        EXPECT_FLOAT_EQ(b->getManagedPosition().y, managed);
        TearDown();
    }
}

TEST_F(BoardEnding, ResultPopupButtonsLeadToTheNextScene)
{
    auto changesScene = [&](engine::MenuItem* item) {
        engine::Scene* before = frameLoop->getRunningScene();
        item->activate();
        frames(40); // through the 0.5 s fade
        return frameLoop->getRunningScene() != before;
    };
    // won on level 80: Next plays level 80 again
    start("key_direct", 80);
    BubbleList* b = board();
    frames(1);
    b->setPlayState(3);
    b->gameWin(Vec2(240, 600));
    ASSERT_GT(popupFrames(b), 0);
    auto* win = dynamic_cast<BubbleLayerPlayWin*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP));
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(changesScene(win->getNextItem()));
    ASSERT_NE(boardOnScreen(), nullptr);
    EXPECT_EQ(boardOnScreen()->getLevel(), 80);
    EXPECT_EQ(boardOnScreen()->getTotalScore(), 0);
    EXPECT_EQ(countSound("SOUND_CLICK"), 1);
    TearDown();

    // lost: Shop covers the popup on the board, Restart builds a new game of the same level
    start("key_direct", 4);
    b = board();
    frames(1);
    b->showDie(nullptr);
    ASSERT_GT(popupFrames(b), 0);
    auto* fail = dynamic_cast<BubbleLayerPlayFail*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP));
    ASSERT_NE(fail, nullptr);
    fail->getShopItem()->activate();
    EXPECT_NE(b->getChildByTag(BubbleList::TAG_SHOP), nullptr);
    EXPECT_EQ(b->getChildByTag(BubbleList::TAG_RESULT_POPUP), fail);
    ASSERT_TRUE(changesScene(fail->getRestartItem()));
    ASSERT_NE(boardOnScreen(), nullptr);
    EXPECT_NE(boardOnScreen(), b);
    EXPECT_EQ(boardOnScreen()->getLevel(), 4);
    EXPECT_EQ(boardOnScreen()->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
    TearDown();

    // won on the frontier level: the next one is unlocked; Back goes to the level select
    start("key_direct", 2, {}, 1, {{"UNLOCK_LEVEL", 2}});
    b = board();
    frames(1);
    b->setPlayState(3);
    b->gameWin(Vec2(240, 600));
    ASSERT_GT(popupFrames(b), 0);
    win = dynamic_cast<BubbleLayerPlayWin*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP));
    ASSERT_TRUE(changesScene(win->getBackItem()));
    bool levelSelect = false;
    for (engine::Node* n : frameLoop->getRunningScene()->getChildren())
        levelSelect = levelSelect || dynamic_cast<LevelMain*>(n);
    EXPECT_TRUE(levelSelect);
    EXPECT_EQ(GameData::getInstance()->getUnlockLevel(), 3);
}

TEST_F(BoardEnding, ABubbleSlidingIntoItsCellBelowTheDangerLineLosesOnlyWhenItArrives)
{
    // a one-row map with a bubble landed below its middle line sinks fast: soon a bubble in row 2
    // would reach below the danger line, while row 1 is still above it
    start("red_pair", 1, {KIND_BLUE, KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    ASSERT_GT(until([&] { return b->getManagedPosition().y < -40; }, 120), 0);
    ASSERT_EQ(b->getPlayState(), 1);
    ASSERT_TRUE(settled());
    ASSERT_EQ(kindAt(1, 3), KIND_BLUE);
    // the shot on the launcher lands in (2, 3) from where it sits, far below the line
    Bubble* landed = b->changeShotToBubbleOnList(240, 126, 2, 3);
    ASSERT_NE(landed, nullptr);
    EXPECT_TRUE(landed->getIsActionRunning());
    const int lost = until([&] { return b->getPlayState() == 2; }, 10);
    EXPECT_GE(lost, 2);
    EXPECT_LE(lost, 3);
    EXPECT_FALSE(landed->getIsActionRunning());
    EXPECT_LT(landed->getPositionY() - 23.5f, b->getDangerLineY());
}
