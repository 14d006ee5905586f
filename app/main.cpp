// The desktop program: reads the command line, opens the save, installs the desktop host and runs
// the game in a window (or headless); --demo shows the engine's demo scene instead, --autoplay lets
// the bot play every level that is opened.
#include "AutoplayBot.h"
#include "app/AppEntry.h"
#include "bridge/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kUsage =
    "usage: orbvolley [options]\n"
    "  --save PATH         the save file (default: $ORBVOLLEY_SAVE, else\n"
    "                      $XDG_DATA_HOME/orbvolley/save.db or ~/.local/share/orbvolley/save.db);\n"
    "                      ':memory:' plays without saving\n"
    "  --window WxH        window size in pixels (default 480x720)\n"
    "  --demo              show the engine's demo scene instead of the game\n"
    "  --autoplay          the bot plays each level that is opened, and goes on to the next\n"
    "  --level N           with --autoplay: open level N from the main menu at once\n"
    "  --headless          run without a window (needs --frames)\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot PATH   headless: write the last frame as a PNG\n"
    "  --help              show this help\n";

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

bool parseSize(const char* text, int& w, int& h)
{
    char extra = 0;
    return std::sscanf(text, "%dx%d%c", &w, &h, &extra) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

bool parseCount(const char* text, long& n)
{
    char* end = nullptr;
    n = std::strtol(text, &end, 10);
    return end && *end == '\0' && n > 0;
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
    long startLevel = 0;
    std::string savePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--window") {
            const char* v = value();
            if (!v || !parseSize(v, options.width, options.height)) {
                std::fprintf(stderr, "orbvolley: --window wants WxH, for example 480x720\n");
                return 2;
            }
        } else if (arg == "--save") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "orbvolley: --save wants a file name\n");
                return 2;
            }
            savePath = v;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--level") {
            const char* v = value();
            if (!v || !parseCount(v, startLevel) || startLevel > 80) {
                std::fprintf(stderr, "orbvolley: --level wants a level 1 to 80\n");
                return 2;
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !parseCount(v, options.frames)) {
                std::fprintf(stderr, "orbvolley: --frames wants a positive number\n");
                return 2;
            }
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "orbvolley: --screenshot wants a file name\n");
                return 2;
            }
            options.screenshot = v;
        } else {
            std::fprintf(stderr, "orbvolley: unknown option '%s' (try --help)\n", arg.c_str());
            return 2;
        }
    }
    if (startLevel > 0 && !autoplay) {
        std::fprintf(stderr, "orbvolley: --level goes with --autoplay\n");
        return 2;
    }
    if (options.headless && options.frames == 0) {
        std::fprintf(stderr, "orbvolley: --headless needs --frames N\n");
        return 2;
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
