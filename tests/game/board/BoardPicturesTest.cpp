// Headless pictures of the playing screen, written to the build tree's test-output folder: a
// level at the start, a shot in flight under a praise word, the pause popup, the level-complete
// popup with three stars and the game-over popup.
#include "BoardFixture.h"
#include "board/BubbleKind.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/input/Touch.h"
#include "widgets/PraiseText.h"

#include <sys/stat.h>

namespace {
std::string picture(const std::string& name)
{
    mkdir(ORBVOLLEY_TEST_OUTPUT, 0755);
    return std::string(ORBVOLLEY_TEST_OUTPUT) + "/" + name;
}
} // namespace

class BoardPictures : public BoardFixture {
protected:
    void save(const std::string& name)
    {
        std::string error;
        EXPECT_TRUE(frameLoop->saveScreenshot(picture(name), &error)) << error;
        struct stat st {};
        EXPECT_EQ(stat(picture(name).c_str(), &st), 0);
        EXPECT_GT(st.st_size, 10000) << name;
    }
};

TEST_F(BoardPictures, LevelStart)
{
    start("", 6, {KIND_RED, KIND_RAINBOW}, 1, {{"GOLD", 120}, {"FIRE_NUM", 2}, {"WAVE_NUM", 1}});
    until([&] { return settled(); });
    frames(20);
    save("board_start.png");
}

TEST_F(BoardPictures, ShotInFlightUnderAPraiseWord)
{
    start("praise", 1, {KIND_YELLOW, KIND_GREEN, KIND_RED});
    BubbleList* b = board();
    frames(110); // Ready and Go are over
    shootAt(240, 600);
    until([&] { return b->getPendingPraise() != nullptr; }, 60);
    ASSERT_NE(b->getPendingPraise(), nullptr);
    frames(100); // the word shows after 0.1 s per bubble and grows
    shootAt(330, 600);
    frames(9);
    ASSERT_TRUE(b->getCurrentShot() && b->getCurrentShot()->isOnShot());
    save("board_flight_praise.png");
}

TEST_F(BoardPictures, PausePopup)
{
    start("", 2, {KIND_BLUE, KIND_RED});
    until([&] { return settled(); });
    frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    frames(90);
    save("board_pause.png");
}

TEST_F(BoardPictures, LevelCompleteWithThreeStars)
{
    start("key_direct", 1, {KIND_RED});
    BubbleList* b = board();
    until([&] { return settled(); });
    b->addScore(b->getTargetScore() + 1200); // a level played to the full
    EXPECT_EQ(b->snapshot().stars, 3);
    shootAt(226.5f, 600);
    until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 400);
    auto* win = dynamic_cast<BubbleLayerPlayWin*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getShownStars(), 3);
    frames(100);
    save("board_win_three_stars.png");
}

TEST_F(BoardPictures, GameOver)
{
    start("death", 1, {KIND_RED});
    BubbleList* b = board();
    b->addScore(9000);
    shootAt(226.5f, 600);
    until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 600);
    frames(100);
    save("board_game_over.png");
}
