// The application base the game derives from, and the desktop frame loop that drives it: launch,
// background and foreground hooks, and a loop paced to the FrameLoop's frame interval that
// sleeps on input through the frames in which nothing would happen.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

namespace engine {

struct RunOptions {
    std::string title = "Orb Volley";
    // The window's size in pixels (the headless surface's too), place and fullscreen state.
    WindowPlacement window;
    // No window: a headless surface, stepped `frames` times at the frame interval (for demos and
    // screenshots on machines without a display). 0 frames runs until the game ends.
    bool headless = false;
    long frames = 0;
    std::string screenshot; // headless: a PNG written after the last frame
    // What the window draws with; headless, Software redraws only what changed (as a window
    // without a GPU does) instead of each changed frame whole.
    RendererChoice renderer = RendererChoice::Auto;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Before the drawing surface is made: ask for its attributes.
    virtual void initGLContextAttrs() {}
    // The engine is ready; build the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The loop has ended and the window is still there (also after SIGINT or SIGTERM): the last
    // moment to read what the window looks like.
    virtual void applicationWillEnd() {}

    // Runs until the FrameLoop ends or the window closes. Returns the process exit code; 1 with a
    // one-line message on stderr when no window can be opened. SIGINT or SIGTERM ends the loop
    // after the current frame, with one line on stderr and 128 plus the signal's number.
    int run(const RunOptions& options);

    bool isInBackground() const { return background; }

private:
    bool background = false;
};

} // namespace engine
