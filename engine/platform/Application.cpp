// The desktop frame loop.
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace engine {

namespace {
Application* current = nullptr;
} // namespace

Application::Application() { current = this; }

Application::~Application()
{
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

int Application::run(const RunOptions& options)
{
    std::string windowError;
    if (options.headless) {
        View::setDefaultFactory([&] { return View::createHeadless(options.width, options.height); });
    } else {
        View::setDefaultFactory([&]() -> View* {
            auto platform = createWindowPlatform(options.title, options.width, options.height, &windowError);
            return platform ? View::createWithPlatform(std::move(platform)) : nullptr;
        });
    }

    initGLContextAttrs();
    FrameLoop* frameLoop = FrameLoop::getInstance();
    if (!options.headless) {
        // Make the window first, so that a machine without a display is told so plainly.
        View* view = View::createDefault();
        if (!view) {
            std::fprintf(stderr, "orbvolley: cannot open a window (no display?): %s\n", windowError.c_str());
            View::setDefaultFactory(nullptr);
            return 1;
        }
        frameLoop->setView(view);
    }
    if (!applicationDidFinishLaunching()) {
        View::setDefaultFactory(nullptr);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(frameLoop->getAnimationInterval());
    auto nextFrame = Clock::now();
    std::vector<InputEvent> events;
    long frame = 0;
    while (!frameLoop->isEnded()) {
        View* view = frameLoop->getView();
        if (view) {
            events.clear();
            view->getPlatform().pollEvents(events);
            for (const InputEvent& e : events) {
                if (e.type == InputEvent::Type::Background && !background) {
                    background = true;
                    applicationDidEnterBackground();
                } else if (e.type == InputEvent::Type::Foreground && background) {
                    background = false;
                    applicationWillEnterForeground();
                } else {
                    frameLoop->handleInput(e);
                }
            }
        }
        const float dt = static_cast<float>(frameLoop->getAnimationInterval());
        if (options.headless) {
            frameLoop->mainLoop(dt);
            ++frame;
            if (options.frames > 0 && frame >= options.frames) break;
            continue;
        }
        if (!frameLoop->isAnimating()) {
            // Stopped (minimised): wait for the window to come back without spinning.
            if (view) view->getPlatform().waitForEvents(100);
            nextFrame = Clock::now();
            continue;
        }
        frameLoop->mainLoop(dt);
        nextFrame += std::chrono::duration_cast<Clock::duration>(interval);
        const auto now = Clock::now();
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else if (now - nextFrame > std::chrono::milliseconds(250)) {
            nextFrame = now; // far behind (a debugger, a stall): do not race to catch up
        }
    }
    if (options.headless && !options.screenshot.empty()) {
        std::string error;
        if (!frameLoop->saveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "orbvolley: cannot write %s: %s\n", options.screenshot.c_str(), error.c_str());
            return 1;
        }
    }
    FrameLoop::destroyInstance();
    View::setDefaultFactory(nullptr); // it refers to this call's options
    return 0;
}

} // namespace engine
