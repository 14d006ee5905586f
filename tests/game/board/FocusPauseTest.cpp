// Losing the window's focus in play: the pause popup opens at once, nothing moves while it is up,
// and after Resume the level goes on exactly as if the focus had never gone.
#include "BoardFixture.h"
#include "dialogs/BubbleLayerPlayPopup.h"

namespace {

class FocusPauseTest : public BoardFixture {
protected:
    // Level 1 with a shot fired, 10 frames into its flight; `away` frames with the focus gone
    // (and Resume pressed after them) or none; then 80 frames of play.
    BoardSnapshot playWithFocusLost(int away)
    {
        start("", 1, {0, 1, 2}, 3);
        shootAt(150, 500);
        frames(10);
        if (away > 0) {
            MainGame::pauseForFocusLoss();
            MainGame::pauseForFocusLoss(); // a second loss while paused adds nothing
            auto* popup = dynamic_cast<BubbleLayerPlayPopup*>(board()->getChildByTag(BubbleList::TAG_PAUSE_POPUP));
            EXPECT_NE(popup, nullptr);
            int popups = 0;
            for (engine::Node* child : board()->getChildren()) popups += child->getTag() == BubbleList::TAG_PAUSE_POPUP;
            EXPECT_EQ(popups, 1);
            const engine::Vec2 shotAt = board()->getCurrentShot()->getPosition();
            frames(away);
            EXPECT_EQ(board()->getCurrentShot()->getPosition(), shotAt) << "the shot flew on while paused";
            if (popup) popup->keyBackEvent(); // Resume
        }
        frames(80);
        return board()->snapshot();
    }
};

TEST_F(FocusPauseTest, ResumingBringsBackEveryTimerAsItWas)
{
    const BoardSnapshot straight = playWithFocusLost(0);
    const BoardSnapshot paused = playWithFocusLost(150);
    EXPECT_EQ(paused.totalScore, straight.totalScore);
    EXPECT_FLOAT_EQ(paused.boardY, straight.boardY);
    ASSERT_EQ(paused.board.rows(), straight.board.rows());
    for (int r = 0; r < straight.board.rows(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            EXPECT_EQ(paused.board.kindAt(r, c), straight.board.kindAt(r, c)) << r << "," << c;
            EXPECT_EQ(paused.board.at(r, c).position, straight.board.at(r, c).position) << r << "," << c;
        }
    ASSERT_TRUE(paused.currentShot && straight.currentShot);
    EXPECT_EQ(paused.currentShot->position, straight.currentShot->position);
}

TEST_F(FocusPauseTest, NoPopupOverAFinishedLevel)
{
    start("key_direct", 1, {0});
    shootAt(226.5f, 600);
    until([&] { return board()->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 600);
    MainGame::pauseForFocusLoss();
    EXPECT_EQ(board()->getChildByTag(BubbleList::TAG_PAUSE_POPUP), nullptr);
}

} // namespace
