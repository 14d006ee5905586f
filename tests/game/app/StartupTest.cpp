// Start-up and screen switching: the launch settings, the loading screen's two moments (the
// singletons and particle templates at 1/30 s, the main menu and music at 2 s), background and
// foreground, the five switches of the scene switcher, and the singletons' life cycle.
#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "engine/scene/Scheduler.h"
#include "game/app/ShellFixture.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"
#include "widgets/ParticleManager.h"

using namespace engine;

namespace {

class StartupTest : public ShellFixture {
protected:
    StartupTest() { startServices = false; }

    // The first layer of the running scene, as T (null when it is something else).
    template <class T>
    T* screen() const
    {
        Scene* scene = frameLoop->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    static bool singletonsExist()
    {
        return GameSaveManage::mCurrInstance && GameSoundManage::mCurrInstance && SceneManage::mCurrInstance &&
               LanguageData::iInstance;
    }
};

TEST_F(StartupTest, LaunchSetsTheScreenAndRunsTheLoadingScreen)
{
    GameApplication app;
    View* view = frameLoop->getView();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(frameLoop->getView(), view) << "a view already installed is reused";
    EXPECT_EQ(view->getDesignResolutionSize(), Size(480, 720));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(frameLoop->getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(frameLoop->isDisplayStats());
    EXPECT_DOUBLE_EQ(frameLoop->getAnimationInterval(), 1.0 / 60);
    run(1);
    EXPECT_NE(screen<LoadingScene>(), nullptr);
    // A second launch notice keeps the same view.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(frameLoop->getView(), view);
}

TEST_F(StartupTest, LoadingScreenPreloadsThenMovesOnWithMusic)
{
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    run(1); // the loading screen takes over and starts its clock
    EXPECT_FALSE(singletonsExist()) << "nothing is made before the preload moment";
    run(2); // 2/60 s = 1/30 s
    EXPECT_TRUE(singletonsExist());
    for (const char* path : GameMain::kParticleTemplates)
        EXPECT_FALSE(ParticleManager::getInstance()->GetPlistData(path).empty()) << path;
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());

    run(120 - 3); // one frame short of 2 s
    EXPECT_NE(screen<LoadingScene>(), nullptr);
    run(1); // 2.0 s: the menu is asked for, without a fade
    EXPECT_FALSE(frameLoop->isInTransition());
    EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicPath(), GameSoundMapping::getSoundPath(SOUND_BG));
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.5f);
    run(1);
    EXPECT_NE(screen<MainLayer>(), nullptr);
}

TEST_F(StartupTest, MusicSavedOffStaysSilentAtStart)
{
    KeyValueStore::shared().setBoolForKey("IS_MUSIC_ON", false);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runSeconds(2.1f);
    EXPECT_NE(screen<MainLayer>(), nullptr);
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(StartupTest, BackgroundStopsOnlyTheFrameLoop)
{
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    run(30);
    const unsigned long frames = frameLoop->getTotalFrames();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(frameLoop->isAnimating());
    run(600); // ten seconds "minimised"
    EXPECT_EQ(frameLoop->getTotalFrames(), frames) << "a stopped loop runs no frames";
    EXPECT_FALSE(singletonsExist() && screen<MainLayer>()) << "the loading screen's clock stood still";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(frameLoop->isAnimating());
    run(90); // the rest of the two seconds, counted from where it stopped
    run(1);
    EXPECT_NE(screen<MainLayer>(), nullptr);
}

TEST_F(StartupTest, SwitchesBuildFreshScenes)
{
    GameMain::appStart();
    struct Case {
        const char* name;
        void (SceneManage::*go)();
        bool fades;
        bool levelSelect; // else the main menu
        int z, tag;
    };
    const Case cases[] = {
        {"startScene", &SceneManage::startScene, false, false, 0, Node::INVALID_TAG},
        {"toStartScene", &SceneManage::toStartScene, true, false, 2, SceneManage::TAG_MAIN_MENU_RETURN},
        {"gotoSelectScene", &SceneManage::gotoSelectScene, true, true, 0, Node::INVALID_TAG},
        {"goSelectScene", &SceneManage::goSelectScene, false, true, 0, Node::INVALID_TAG},
    };
    for (const Case& c : cases) {
        show(nullptr);
        Scene* before = frameLoop->getRunningScene();
        (SceneManage::getInstance()->*c.go)();
        run(1);
        EXPECT_EQ(frameLoop->isInTransition(), c.fades) << c.name;
        runSeconds(SceneManage::FADE_SECONDS + 0.1f);
        Scene* after = frameLoop->getRunningScene();
        ASSERT_NE(after, before) << c.name;
        ASSERT_EQ(after->getChildrenCount(), 1u) << c.name;
        Node* layer = after->getChildren().front();
        EXPECT_EQ(dynamic_cast<LevelMain*>(layer) != nullptr, c.levelSelect) << c.name;
        EXPECT_EQ(dynamic_cast<MainLayer*>(layer) != nullptr, !c.levelSelect) << c.name;
        EXPECT_EQ(layer->getLocalZOrder(), c.z) << c.name;
        EXPECT_EQ(layer->getTag(), c.tag) << c.name;
    }
    // The game scene: with a fade, built for the level set beforehand.
    GameData::getInstance()->setCurrLevel(7);
    SceneManage::getInstance()->playScene();
    run(1);
    EXPECT_TRUE(frameLoop->isInTransition());
    runSeconds(SceneManage::FADE_SECONDS + 0.1f);
    EXPECT_NE(screen<MainGame>(), nullptr);
}

TEST_F(StartupTest, SingletonsComeAndGoInOrder)
{
    // A switcher asked for early is made on demand and survives the start-up.
    SceneManage* early = SceneManage::getInstance();
    GameSaveManage::createInstance();
    GameSaveManage* store = GameSaveManage::mCurrInstance;
    GameMain::appStart();
    EXPECT_EQ(SceneManage::getInstance(), early);
    EXPECT_EQ(GameSaveManage::mCurrInstance, store);
    ASSERT_TRUE(singletonsExist());
    // Game data and the host bridge start afresh on every start.
    GameData::getInstance()->setCurrLevel(12);
    LanguageData::getInstance()->setCoins(3);
    GameMain::appStart();
    EXPECT_EQ(GameData::getInstance()->getCurrLevel(), 0);
    EXPECT_EQ(LanguageData::getInstance()->getCoins(), 0);

    GameMain::appEnd();
    EXPECT_EQ(GameSaveManage::mCurrInstance, nullptr);
    EXPECT_EQ(GameSoundManage::mCurrInstance, nullptr);
    EXPECT_EQ(SceneManage::mCurrInstance, nullptr);
    EXPECT_EQ(LanguageData::iInstance, nullptr);
}

TEST_F(StartupTest, DestroyingTheApplicationEndsTheGame)
{
    {
        GameApplication app;
        GameMain::appStart();
        ASSERT_TRUE(singletonsExist());
    }
    EXPECT_FALSE(GameSaveManage::mCurrInstance || GameSoundManage::mCurrInstance || SceneManage::mCurrInstance ||
                 LanguageData::iInstance);
}

} // namespace
