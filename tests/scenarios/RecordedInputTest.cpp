// A game played by keys, by pad and by "point and click" in the game loop, headless, is recorded
// as a replay (with a pause on losing focus); orbvolley-sim's runner plays the file to the same
// end (grid, score, coins and result), and so does watching it in the game. The player's fire key
// is rebound and the board creeps at half speed, so the replay's save must carry both.
#include "HeadlessSession.h"
#include "ScenarioRunner.h"
#include "app/GameReplay.h"
#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "board/BubbleList.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/platform/Platform.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "services/GameData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

BubbleList* runningBoard()
{
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    for (Node* child : scene ? scene->getChildren() : std::vector<Node*>())
        if (auto* game = dynamic_cast<MainGame*>(child)) return game->getBoardLayer();
    return nullptr;
}

} // namespace

TEST(RecordedInput, KeysPadAndPointerReplayToTheSameEnd)
{
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / ("recorded-input-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    GameReplay::setRecordFolder(dir.string());
    int score = 0, coins = 0;
    std::string state;
    {
        HeadlessSession::Options o;
        o.quietLog = true;
        o.level = 10;
        o.clock = HeadlessSession::Clock::FollowsSeed;
        o.save = {{"INPUT_KEY_FIRE", KeyCode::letter('K')}, {"INPUT_POINT_AND_CLICK", true}, {"OPT_CREEP_PERCENT", 50}};
        HeadlessSession session(o);
        session.runGameScene();
        session.run(90);
        EventDispatcher* events = FrameLoop::getInstance()->getEventDispatcher();
        BubbleList* board = runningBoard();
        ASSERT_NE(board, nullptr);
        // Once the result popup is up the recording is over; the script gives no more input, so
        // that no key of it presses a popup's button and leaves the game.
        bool over = false;
        auto run = [&](int frames) {
            for (int i = 0; i < frames && !over; ++i) {
                session.run(1);
                over = board->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr;
            }
        };
        auto key = [&](int code, int hold) {
            if (over) return;
            events->dispatchKey(code, true);
            run(hold);
            events->dispatchKey(code, false);
        };
        auto click = [&](Vec2 at) {
            if (over) return;
            events->dispatchTouch(TouchPhase::Began, 0, at);
            run(1);
            events->dispatchTouch(TouchPhase::Ended, 0, at);
        };
        for (int shot = 0; shot < 300 && !over; ++shot) {
            switch (shot % 4) {
            case 0: // Shift held over Left for fine steps, then the rebound fire key
                events->dispatchKey(KeyCode::Shift, true);
                key(KeyCode::Left, 10 + shot % 7);
                events->dispatchKey(KeyCode::Shift, false);
                key(KeyCode::letter('K'), 1);
                break;
            case 1: // the window loses focus (the game pauses), Start resumes; the stick, a swap and A
                MainGame::pauseForFocusLoss();
                run(40);
                key(KeyCode::PadStart, 1);
                key(KeyCode::PadRight, 4 + shot % 5);
                key(KeyCode::PadX, 2);
                key(KeyCode::PadA, 0);
                break;
            case 2: // the launcher follows the wandering pointer, and the fire key lets go
                for (int step = 0; step < 6 && !over; ++step) {
                    FrameLoop::getInstance()->movePointer(Vec2(60.0f + 55 * step + shot % 9, 420.0f + 9 * step));
                    run(2);
                }
                key(KeyCode::letter('K'), 1);
                break;
            case 3: // pause with Start, a focus move in the popup, Start again, then a click fires
                key(KeyCode::PadStart, 1);
                key(KeyCode::PadDown, 1);
                key(KeyCode::PadStart, 1);
                click(Vec2(400.0f - 7 * shot, 450));
                break;
            }
            run(70);
        }
        ASSERT_NE(board->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr) << "the game did not end";
        session.run(2);
        const BoardSnapshot s = board->snapshot();
        score = s.totalScore;
        coins = GameData::getInstance()->getGoldNum();
        state = s.playState == 3 ? "won" : "lost";
    }
    GameReplay::setRecordFolder("");

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::stringstream text;
    text << std::ifstream(files.front()).rdbuf();
    for (const char* kept : {R"({"press":"Shift"})", R"({"release":"Left"})", R"({"press":"K"})",
                             R"({"press":"Pad X"})", R"({"release":"Pad Start"})", R"({"pointer":[)",
                             R"({"focus":"lost"})", R"("INPUT_KEY_FIRE":75)", R"("OPT_CREEP_PERCENT":50)"})
        EXPECT_NE(text.str().find(kept), std::string::npos) << kept;

    ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.loadFile(files.front().string(), &error)) << error;
    ASSERT_TRUE(runner.run(&error)) << error;
    const Json::Value& report = runner.getReport();
    EXPECT_TRUE(runner.matchesRecording()) << runner.reportText();
    EXPECT_EQ(report["replay"]["result"].asString(), state);
    EXPECT_EQ(report["totalScore"].asInt(), score);
    EXPECT_EQ(report["replay"]["coins"].asInt(), coins);

    // Watched in the game the file comes to the same end, and Escape (in the window) leaves it.
    {
        HeadlessSession::Options o;
        o.quietLog = true;
        HeadlessSession session(o);
        session.runEmptyScene();
        session.run(1);
        bool left = false;
        ASSERT_TRUE(SceneManage::getInstance()->watchReplay(
            files.front().string(), [&] { left = true; }, &error))
            << error;
        session.run(report["frame"].asInt() + 120);
        BubbleList* board = runningBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_NE(board->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
        EXPECT_EQ(board->snapshot().totalScore, score);
        EXPECT_EQ(board->snapshot().playState == 3 ? "won" : "lost", state);
        EXPECT_EQ(GameData::getInstance()->getGoldNum(), coins);
        InputEvent escape;
        escape.keyCode = KeyCode::Back;
        escape.type = InputEvent::Type::KeyReleased;
        FrameLoop::getInstance()->handleInput(escape);
        EXPECT_TRUE(left);
    }
    fs::remove_all(dir);
}
