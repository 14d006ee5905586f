// The desktop program: reads the command line, opens the save, installs the desktop host and runs
// the game in a window (or headless); --demo shows the engine's demo scene instead, --autoplay lets
// the bot play every level that is opened.
#include "AutoplayBot.h"
#include "app/AppEntry.h"
#include "bridge/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/data/NumberParsing.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/KeyValueStore.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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
    "  --window WxH        window size in pixels (default 480x720)\n"
    "  --renderer R        auto, gpu or software (default auto: the GPU, unless OpenGL\n"
    "                      is only a software rasteriser; software redraws only what changed)\n"
    "  --demo              show the engine's demo scene instead of the game\n"
    "  --autoplay          the bot plays each level that is opened, and goes on to the next\n"
    "  --level N           with --autoplay: open level N from the main menu at once\n"
    "  --headless          run without a window (needs --frames)\n"
    "  --frames N          headless: stop after N frames\n"
    "  --screenshot PATH   headless: write the last frame as a PNG\n"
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

} // namespace

int main(int argc, char** argv)
{
    engine::RunOptions options;
    bool demo = false;
    bool autoplay = false;
    bool rendererChosen = false;
    long startLevel = 0;
    std::string savePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string v = hasValue ? argv[i + 1] : "";
        // Flags that take a value say so when it is missing; in "--save --headless" the next flag
        // is no file name.
        if ((arg == "--window" || arg == "--save" || arg == "--level" || arg == "--frames" || arg == "--screenshot" ||
             arg == "--renderer") &&
            (!hasValue || v.rfind("--", 0) == 0))
            return refuse(arg + " wants a value (try --help)");
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--window") {
            ++i;
            if (!parseSize(v, options.width, options.height))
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

    if (!openSave(savePath.empty() ? engine::KeyValueStore::defaultPath() : savePath)) return 1;
    DesktopHost::install();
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
    engine::Application* app = engine::Application::getInstance();
    const int status = app ? app->run(options) : 1;
    // The application's end deletes the game's singletons; some of them are nodes, which touch
    // the FrameLoop as they go, so it is torn down once more afterwards.
    delete app;
    engine::FrameLoop::destroyInstance();
    engine::KeyValueStore::setShared(nullptr);
    return status;
}
