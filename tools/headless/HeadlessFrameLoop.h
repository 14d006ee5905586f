// A fresh FrameLoop for one headless run, engine only: made on construction (any FrameLoop left
// over is destroyed first), with an optional headless view and drawing off unless asked for, and
// destroyed with every scene it holds on destruction. The engine's own tests use it alone; the
// game's headless session builds on it.
#pragma once

namespace engine {
class FrameLoop;
class Scene;
} // namespace engine

class HeadlessFrameLoop final {
public:
    struct Options {
        int windowWidth = 0, windowHeight = 0;   // pixels of the headless view; 0 makes no view
        float designWidth = 0, designHeight = 0; // design units, fixed width; 0 keeps the window's pixels
        bool rendering = false;                  // draw every frame (screenshots draw on their own)
    };

    explicit HeadlessFrameLoop(const Options& options);
    ~HeadlessFrameLoop();
    HeadlessFrameLoop(const HeadlessFrameLoop&) = delete;
    HeadlessFrameLoop& operator=(const HeadlessFrameLoop&) = delete;

    static constexpr float kFrame = 1.0f / 60; // seconds of one frame

    // The engine's FrameLoop (one a caller made in place of this one's, too).
    engine::FrameLoop* frameLoop() const;
    // Runs a new empty scene; it takes over with the next frame.
    engine::Scene* runEmptyScene();
    // Runs `frames` frames of `dt` seconds each.
    void run(int frames, float dt = kFrame);
};
