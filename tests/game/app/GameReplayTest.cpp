// Watching a kept game from inside the game: it plays on a save of its own (the player's is not
// read or written), the player's touches and pointer do not reach it, the window's keys pace it
// and reach nothing else, and Escape gives the player's save back before leaving.
#include "app/GameReplay.h"

#include "HeadlessSession.h"
#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Platform.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

MainGame* runningGame()
{
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    for (Node* child : scene ? scene->getChildren() : std::vector<Node*>())
        if (auto* game = dynamic_cast<MainGame*>(child)) return game;
    return nullptr;
}

// A key pressed and let go in the window.
void press(int key)
{
    InputEvent e;
    e.keyCode = key;
    for (InputEvent::Type type : {InputEvent::Type::KeyPressed, InputEvent::Type::KeyReleased}) {
        e.type = type;
        FrameLoop::getInstance()->handleInput(e);
    }
}

} // namespace

TEST(GameReplay, WatchingLeavesThePlayersSaveAloneAndTakesNoTouch)
{
    HeadlessSession::Options o;
    o.save = {{"GOLD", 4321}, {"UNLOCK_LEVEL", 7}};
    HeadlessSession session(o);
    session.runEmptyScene();
    session.run(1);

    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / "game-replay" / std::to_string(::getpid());
    fs::create_directories(dir);
    ReplayFile replay;
    replay.level = 3;
    replay.seed = 11;
    replay.save = {{"GOLD", 55}};
    replay.result.frames = 600;
    std::string error;
    ASSERT_TRUE(replay.write((dir / "watch.json").string(), &error)) << error;

    bool left = false;
    ASSERT_TRUE(SceneManage::getInstance()->watchReplay((dir / "watch.json").string(), [&] { left = true; }, &error))
        << error;
    session.run(60);
    MainGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(GameReplay::isPlaying());
    // The replay's own save: its coins, no frontier of the player's; a write lands there.
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 55);
    EXPECT_EQ(GameData::getInstance()->getUnlockLevel(), 1);
    GameData::getInstance()->setGoldNum(9);

    // The player's touch stops ahead of the board.
    FrameLoop::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, Vec2(240, 400));
    EXPECT_TRUE(game->isTouchFree());
    FrameLoop::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 1, Vec2(240, 400));

    FrameLoop* loop = FrameLoop::getInstance();
    // The window's pointer is not the game's, and its keys reach no listener of the game's.
    const unsigned moves = loop->getPointerMoves();
    InputEvent pointer;
    pointer.type = InputEvent::Type::PointerMoved;
    pointer.pixel = Vec2(100, 100);
    loop->handleInput(pointer);
    EXPECT_EQ(loop->getPointerMoves(), moves);
    const unsigned long keys = loop->getEventDispatcher()->getKeySerial();
    press(KeyCode::letter('F'));
    EXPECT_EQ(loop->getEventDispatcher()->getKeySerial(), keys);
    EXPECT_EQ(loop->getFramesPerTick(), 2);
    press(KeyCode::Space);
    EXPECT_EQ(loop->getFramesPerTick(), 0);
    press(KeyCode::Right);
    EXPECT_EQ(loop->takeFramesForTick(), 1);
    EXPECT_EQ(loop->takeFramesForTick(), 0);
    press(KeyCode::Space);
    EXPECT_EQ(loop->getFramesPerTick(), 2);

    press(KeyCode::Back);
    EXPECT_TRUE(left);
    loop->handleInput(pointer);
    EXPECT_EQ(loop->getPointerMoves(), moves + 1);
    EXPECT_FALSE(GameReplay::isPlaying());
    EXPECT_EQ(loop->getFramesPerTick(), 1);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("GOLD"), 4321);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("UNLOCK_LEVEL"), 7);
    fs::remove_all(dir);
}
