// The desktop program: reads the command line, opens the save, installs the desktop host and runs
// the game in a window (or headless); --demo shows the engine's demo scene instead, --autoplay lets
// the bot play every level that is opened, --replay watches a recorded game, --map plays a level file.
#include "AutoplayBot.h"
#include "LevelChecker.h"
#include "app/AppEntry.h"
#include "app/GameReplay.h"
#include "app/SceneManage.h"
#include "bridge/DesktopHost.h"
#include "dialogs/NewKindCard.h"
#include "engine/base/Log.h"
#include "engine/data/NumberParsing.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/KeyValueStore.h"
#include "menus/LevelListLayer.h"
#include "services/GameSettings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef ORBVOLLEY_INSTALLED_ASSET_DIR
#define ORBVOLLEY_INSTALLED_ASSET_DIR "../share/orbvolley"
#endif

namespace {

// About 190 days of frames at 60 a second: more than any run needs, well short of overflowing.
constexpr int64_t kMostFrames = 1000000000;

const char* const kUsage =
    "usage: orbvolley [options]\n"
    "  --save PATH         the save file (default: $ORBVOLLEY_SAVE, else\n"
    "                      $XDG_DATA_HOME/orbvolley/save.db or ~/.local/share/orbvolley/save.db);\n"
    "                      ':memory:' plays without saving\n"
    "  --window WxH        window size (default: as it was left last time, else 480x720)\n"
    "  --renderer R        auto, gpu or software (default auto: the GPU, unless OpenGL\n"
    "                      is only a software rasteriser; software redraws only what changed)\n"
    "  --demo              show the engine's demo scene instead of the game\n"
    "  --autoplay          the bot plays each level that is opened, and goes on to the next\n"
    "  --level N           with --autoplay: open level N from the main menu at once\n"
    "  --headless          run without a window (needs --frames)\n"
    "  --frames N          headless: stop after N frames\n"
    "  --screenshot PATH   headless: write the last frame as a PNG\n"
    "  --replay FILE       watch a recorded game (Space pauses, Right steps a frame, F doubles\n"
    "                      the speed, Escape leaves); nothing is saved\n"
    "  --map FILE.tmx      play a level file (not counted towards progress)\n"
    "Each game played is kept in $XDG_DATA_HOME/orbvolley/replays (not with --save :memory:);\n"
    "levels of your own go in $XDG_DATA_HOME/orbvolley/levels.\n"
    "  --help              show this help\n"
    "The pictures and sounds are read from $ORBVOLLEY_ASSETS, else from\n"
    "  " ORBVOLLEY_INSTALLED_ASSET_DIR " beside the program, else from the checkout it was built in.\n"
    "SIGINT or SIGTERM ends the game after the frame it is drawing; the save keeps every\n"
    "write made, and the exit status is 128 plus the signal's number (130, 143).\n";

// Shows the engine's demo scene.
class DemoApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        engine::FrameLoop* frameLoop = engine::FrameLoop::getInstance();
        if (!frameLoop->getView()) frameLoop->setView(engine::View::createDefault());
        if (!frameLoop->getView()) return false;
        frameLoop->getView()->setDesignResolutionSize(480, 720, engine::ResolutionPolicy::FixedWidth);
        frameLoop->setAnimationInterval(1.0 / 60);
        frameLoop->runWithScene(engine::DemoScene::createScene());
        return true;
    }
    void applicationDidEnterBackground() override { engine::FrameLoop::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::FrameLoop::getInstance()->startAnimation(); }
};

// "WxH" with each side 64 to 8192 pixels.
bool parseSize(const std::string& text, int& w, int& h)
{
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = engine::parseIntegerIn(std::string_view(text).substr(0, x), 64, 8192);
    const auto height = engine::parseIntegerIn(std::string_view(text).substr(x + 1), 64, 8192);
    if (!width || !height) return false;
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

// One line on stderr and the exit status of a command line the program refuses.
int refuse(const std::string& why)
{
    std::fprintf(stderr, "orbvolley: %s\n", why.c_str());
    return 2;
}

// Opens the save at `path` and makes it the game's store. A corrupt file is set aside and a fresh
// save started (one line says where the old one went); a file that cannot be used at all ends
// the program with one line and what to do instead.
bool openSave(const std::string& path)
{
    std::string message;
    // The store reports the same fault to the log; here it is said once, on its own line.
    engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::open(path, &message);
    engine::Log::setSink({});
    if (!store) {
        std::fprintf(stderr,
                     "orbvolley: cannot use the save file: %s. Choose another with --save PATH (or "
                     "ORBVOLLEY_SAVE), or play without saving with --save :memory:\n",
                     message.c_str());
        return false;
    }
    if (!message.empty()) std::fprintf(stderr, "orbvolley: %s\n", message.c_str());
    engine::KeyValueStore::setShared(std::move(store));
    return true;
}

// The folder of the player's own levels, made with a copy of the game's tile set in it: a map
// reads its tile set from beside itself, so maps drawn and saved here in Tiled find it.
std::string prepareOwnLevels(const std::string& folder, const std::string& assetRoot)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const char* name : {"tiles.tsx", "tiles.png"})
        if (!fs::exists(fs::path(folder) / name, ec))
            fs::copy_file(fs::path(assetRoot) / "Bubble" / name, fs::path(folder) / name, ec);
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    engine::RunOptions options;
    bool demo = false;
    bool autoplay = false;
    bool windowGiven = false;
    bool rendererChosen = false;
    long startLevel = 0;
    std::string savePath, replayPath, mapPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string v = hasValue ? argv[i + 1] : "";
        // Flags that take a value say so when it is missing; in "--save --headless" the next flag
        // is no file name.
        if ((arg == "--window" || arg == "--save" || arg == "--level" || arg == "--frames" || arg == "--screenshot" ||
             arg == "--replay" || arg == "--map" || arg == "--renderer") &&
            (!hasValue || v.rfind("--", 0) == 0))
            return refuse(arg + " wants a value (try --help)");
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--window") {
            ++i;
            windowGiven = true;
            if (!parseSize(v, options.window.width, options.window.height))
                return refuse("--window wants WxH, each side 64 to 8192 pixels, for example 480x720 (not '" + v + "')");
        } else if (arg == "--renderer") {
            ++i;
            if (v == "auto") options.renderer = engine::RendererChoice::Auto;
            else if (v == "gpu") options.renderer = engine::RendererChoice::Gpu;
            else if (v == "software") options.renderer = engine::RendererChoice::Software;
            else return refuse("--renderer wants auto, gpu or software (not '" + v + "')");
            rendererChosen = true;
        } else if (arg == "--save") {
            ++i;
            if (v.empty()) return refuse("--save wants a file name");
            savePath = v;
        } else if (arg == "--replay" || arg == "--map") {
            ++i;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(v, ec)) return refuse(arg + ": no such file: " + v);
            (arg == "--replay" ? replayPath : mapPath) = std::filesystem::absolute(v, ec).string();
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--level") {
            ++i;
            const auto n = engine::parseIntegerIn(v, 1, 80);
            if (!n) return refuse("--level wants a level 1 to 80 (not '" + v + "')");
            startLevel = *n;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            ++i;
            const auto n = engine::parseIntegerIn(v, 1, kMostFrames);
            if (!n)
                return refuse("--frames wants a number of frames 1 to " + std::to_string(kMostFrames) + " (not '" + v +
                              "')");
            options.frames = static_cast<long>(*n);
        } else if (arg == "--screenshot") {
            ++i;
            if (v.empty()) return refuse("--screenshot wants a file name");
            options.screenshot = v;
        } else {
            return refuse("unknown option '" + arg + "' (try --help)");
        }
    }
    // A replay the window cannot play is told first, with the file's name and its fault.
    ReplayFile replay;
    std::string why;
    if (!replayPath.empty() && !ReplayFile::read(replayPath, replay, &why)) return refuse(why);
    // A replay shows as much of the board as its game did, unless told otherwise.
    if (replay.windowWidth > 0 && !windowGiven) {
        options.window.width = replay.windowWidth;
        options.window.height = replay.windowHeight;
    }
    // A flag that cannot take effect is refused rather than quietly dropped.
    if (startLevel > 0 && !autoplay) return refuse("--level goes with --autoplay");
    if (options.headless && options.frames == 0) return refuse("--headless needs --frames N");
    if (!options.headless && options.frames > 0) return refuse("--frames goes with --headless");
    if (!options.headless && !options.screenshot.empty()) return refuse("--screenshot goes with --headless");
    // Headless drawing is always SDL's software renderer; "software" there redraws by rectangles.
    if (options.headless && rendererChosen && options.renderer == engine::RendererChoice::Gpu)
        return refuse("--renderer gpu does not go with --headless");
    if (demo && (autoplay || !savePath.empty()))
        return refuse(std::string(autoplay ? "--autoplay" : "--save") + " does not go with --demo");
    if (!replayPath.empty() && (demo || autoplay || !savePath.empty() || !mapPath.empty()))
        return refuse(std::string(demo               ? "--demo"
                                  : autoplay         ? "--autoplay"
                                  : !mapPath.empty() ? "--map"
                                                     : "--save") +
                      " does not go with --replay");
    if (!mapPath.empty() && demo) return refuse("--map does not go with --demo");

    // Without its pictures the game could only show a black window; say where they were sought.
    const engine::AssetFiles& files = engine::AssetFiles::getInstance();
    if (files.getAssetRoot().empty()) {
        std::fprintf(stderr, "orbvolley: %s\n", files.getRootSearch().failureMessage().c_str());
        return 1;
    }
    if (demo) {
        DemoApplication app;
        return app.run(options);
    }

    // A replay plays on a save of its own and leaves the player's alone.
    if (!replayPath.empty()) savePath = ":memory:";
    if (!openSave(savePath.empty() ? engine::KeyValueStore::defaultPath() : savePath)) return 1;
    // Every game played is recorded, unless nothing is being saved.
    if (savePath != ":memory:") GameReplay::setRecordFolder(ReplayFolder::defaultPath());
    if (const std::string data = engine::KeyValueStore::dataFolder(); !data.empty())
        LevelListLayer::setOwnLevelFolder(prepareOwnLevels(data + "/levels", files.getAssetRoot()));
    if (!replayPath.empty()) {
        SceneManage::setFirstScreen([replayPath] {
            std::string error;
            if (!SceneManage::getInstance()->watchReplay(
                    replayPath, [] { engine::FrameLoop::getInstance()->end(); }, &error)) {
                std::fprintf(stderr, "orbvolley: %s\n", error.c_str());
                engine::FrameLoop::getInstance()->end();
            }
        });
    }
    if (!mapPath.empty()) {
        // The checker's findings are warnings: the map plays as it is (a map that breaks the
        // file contract shows the game's broken-level panel).
        std::vector<std::string> findings;
        LevelChecker().check(mapPath, findings);
        for (const std::string& f : findings) std::fprintf(stderr, "orbvolley: warning: %s\n", f.c_str());
        SceneManage::setFirstScreen([mapPath] { SceneManage::getInstance()->playOwnLevel(mapPath); });
    }
    DesktopHost::install();
    // The window comes back as it was left, unless the command line names a size.
    engine::WindowPlacement saved;
    if (!options.headless && !windowGiven && GameSettings::getInstance()->getSavedWindow(saved)) options.window = saved;
    // The bot looks at the screen once a frame, after the game's own updates, and plays with
    // touches as a player would; it rests its finger on each aim for a moment so that it is seen.
    AutoplayBot::Options botOptions;
    botOptions.aimFrames = 20;
    botOptions.pressResultButtons = true;
    botOptions.maxShots = 100000;
    botOptions.startLevel = static_cast<int>(startLevel);
    AutoplayBot bot(botOptions);
    if (autoplay)
        engine::FrameLoop::getInstance()->getScheduler()->scheduleUpdate(&bot, 1 << 20, false,
                                                                         [&bot](float) { bot.tick(); });
    orbvolley_app_init(nullptr, nullptr);
    // The bot plays the levels as they were, with no cards to read first.
    if (autoplay) NewKindCard::setEnabled(false);
    engine::Application* app = engine::Application::getInstance();
    const int status = app ? app->run(options) : 1;
    // The application's end deletes the game's singletons; some of them are nodes, which touch
    // the FrameLoop as they go, so it is torn down once more afterwards.
    delete app;
    engine::FrameLoop::destroyInstance();
    engine::KeyValueStore::setShared(nullptr);
    return status;
}
