// One headless run of the real game, set up and put back in one order.
#include "HeadlessSession.h"

#include "app/GameMain.h"
#include "app/MainGame.h"
#include "board/BoardRules.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/bridge/HostBridge.h"
#include "engine/platform/AssetFiles.h"
#include "engine/scene/FrameLoop.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"

#include <cstdlib>

// Builds the global surroundings the real game runs in, then takes them down again in the
// destructor. The constructor saves the asset root and log level, puts in the store, silent audio,
// the optional frame loop, the host and the game, and only then the save entries, board hooks and
// seed. No game scene runs yet: the caller asks for one with runGameScene and plays it with run,
// and both do nothing without a frame loop. Nearly all this state belongs to the process, so two
// sessions must not overlap.
HeadlessSession::HeadlessSession(const Options& options)
    : savedAssetRoot(engine::AssetFiles::getInstance().getAssetRoot()), savedLogLevel(engine::Log::getMinimumLevel())
{
    if (options.quietLog) engine::Log::setMinimumLevel(engine::LogLevel::Error);
    engine::AssetFiles::getInstance().setAssetRoot(options.assetRoot.empty() ? std::string(ORBVOLLEY_ASSET_ROOT)
                                                                             : options.assetRoot);
    std::string message;
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(":memory:", &message));
    engine::AudioEngine::getInstance().useNullBackend();
    if (options.frameLoop) {
        HeadlessFrameLoop::Options view;
        view.windowWidth = options.windowWidth;
        view.windowHeight = options.windowHeight;
        if (options.designResolution) {
            view.designWidth = 480;
            view.designHeight = 720;
        }
        view.rendering = options.rendering;
        stage.emplace(view);
    }
    if (options.host) {
        options.host();
        installedHost = true;
    }
    if (options.startGame) GameMain::appStart();

    // Save entries and the level go in after the services exist: game data reads the store.
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (const auto& [key, value] : options.save) {
        if (const bool* flag = std::get_if<bool>(&value)) store.setBoolForKey(key, *flag);
        else store.setIntegerForKey(key, std::get<int>(value));
    }
    if (options.level > 0) GameData::getInstance()->setCurrLevel(options.level);

    BubbleMap::setLevelFileOverride(options.levelFile);
    BubbleList::setScriptedShots(options.scriptedShots);
    if (options.clock != Clock::System) {
        // Without a seed, FollowsSeed reads the same time as Fixed. With seed 90 the board sees
        // 14:04:56 instead of 12:34:56.
        const long clockSeed = options.clock == Clock::FollowsSeed ? options.seed.value_or(0) : 0;
        boardrules::setLocalTimeSource([clockSeed] { return boardrules::seededLocalTime(clockSeed); });
    }
    // Forgets sounds played during set-up, so the list starts with the run itself.
    engine::AudioEngine::getInstance().clearPlayedEffects();
    // Any number drawn while the game starts would shift the sequence, so seeding waits until
    // here.
    if (options.seed) srand48(*options.seed);
}

HeadlessSession::~HeadlessSession()
{
    stage.reset();
    // Cleared whatever the options said, so hooks a test set by hand during the session go too.
    BubbleMap::setLevelFileOverride("");
    BubbleList::setScriptedShots({});
    boardrules::setLocalTimeSource({});
    GameMain::appEnd();
    if (installedHost) engine::HostBridge::setBackend(nullptr);
    engine::AudioEngine::deleteInstance();
    engine::KeyValueStore::setShared(nullptr);
    engine::AssetFiles::getInstance().setAssetRoot(savedAssetRoot);
    engine::Log::setMinimumLevel(savedLogLevel);
}

engine::Scene* HeadlessSession::runEmptyScene() { return stage ? stage->runEmptyScene() : nullptr; }

void HeadlessSession::runGameScene()
{
    if (stage) stage->frameLoop()->runWithScene(MainGame::createScene());
}

void HeadlessSession::run(int frames, float dt)
{
    if (stage) stage->run(frames, dt);
}
