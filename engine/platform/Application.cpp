// The desktop frame loop, and the stop signals that end it between two frames.
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

namespace engine {

namespace {

Application* current = nullptr;

// The signal that asked the running loop to stop, 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int sig) { stopSignal = sig; }

// SIGINT and SIGTERM for the length of one run: they only raise stopSignal, and the loop ends
// after the frame in hand, so that the program leaves through its own tear-down (the save store
// is closed, not cut off). SDL is asked to leave the signals alone: its own handlers turn them into
// quit events, which a headless run never reads. The previous handlers come back afterwards.
class StopSignals final {
public:
    StopSignals()
    {
        stopSignal = 0;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt);
        sigaction(SIGTERM, &action, &previousTerm);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt = {};
    struct sigaction previousTerm = {};
};

} // namespace

Application::Application() { current = this; }

Application::~Application()
{
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

int Application::run(const RunOptions& options)
{
    const StopSignals signals;
    std::string windowError;
    if (options.headless) {
        View::setDefaultFactory([&] {
            View* view = View::createHeadless(options.window.width, options.window.height);
            if (view && options.renderer == RendererChoice::Software)
                view->getPlatform().getRenderer().setFrameMode(Renderer::FrameMode::Damage);
            return view;
        });
    } else {
        View::setDefaultFactory([&]() -> View* {
            auto platform = createWindowPlatform(options.title, options.window, &windowError, options.renderer);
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
    // Nobody sees a headless run's frames: only its screenshot, which draws the last one itself.
    if (options.headless) frameLoop->setRenderingEnabled(false);

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(frameLoop->getAnimationInterval());
    auto nextFrame = Clock::now();
    std::vector<InputEvent> events;
    long frame = 0;
    while (!frameLoop->isEnded() && !stopSignal) {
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
        // A replay may run several frames a tick, drawing the last, or none (paused).
        const int frames = frameLoop->takeFramesForTick();
        if (frames == 0) frameLoop->redraw();
        for (int i = 0; i < frames && !frameLoop->isEnded(); ++i) frameLoop->mainLoop(dt, i + 1 == frames);
        const auto frameLength = std::chrono::duration_cast<Clock::duration>(interval);
        nextFrame += frameLength;
        View* shown = frameLoop->getView();
        if (const long idle = shown ? frameLoop->getIdleFrames(dt) : 0; idle > 0) {
            // The next `idle` frames would do nothing: sleep until input comes or the frame
            // with work is due, then leave out those frames whose time has passed. The game's
            // clock moves on by as many 1/60 s steps as before; they cost nothing.
            constexpr long kLongest = 60L * 60 * 60; // frames; longer is "until input"
            const bool forever = idle >= kLongest;
            const auto due = nextFrame + frameLength * (forever ? 0 : idle);
            for (;;) {
                if (stopSignal) break;
                const auto left = due - Clock::now();
                if (!forever && left <= Clock::duration::zero()) break;
                // In slices, so that a stop signal is seen soon.
                const long ms = forever ? 250
                                        : std::clamp<long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(),
                                                           1, 250);
                if (shown->getPlatform().waitForEvents(static_cast<int>(ms))) break;
            }
            const auto woke = Clock::now();
            const long passed = woke < nextFrame
                                    ? 0
                                    : std::min(idle, 1 + static_cast<long>((woke - nextFrame) / frameLength));
            frameLoop->skipIdleFrames(passed, dt);
            nextFrame += frameLength * passed;
            continue;
        }
        const auto now = Clock::now();
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else if (now - nextFrame > std::chrono::milliseconds(250)) {
            nextFrame = now; // far behind (a debugger, a stall): do not race to catch up
        }
    }
    applicationWillEnd();
    if (stopSignal) {
        // Cut short: the last frame was never reached, so there is no screenshot of it.
        const int sig = stopSignal;
        std::fprintf(stderr, "orbvolley: stopped by %s\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
        FrameLoop::destroyInstance();
        View::setDefaultFactory(nullptr);
        return 128 + sig;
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
