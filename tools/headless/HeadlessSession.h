// One headless run of the real game, for the tests, orbvolley-sim, the bot's runners and the
// benchmarks: a fresh FrameLoop on a headless view, the game's assets, the save store in memory,
// silent audio, the game's services, and the board's test hooks (a level file, dealt shots, a
// fixed clock), plus the 48-bit generator's seed. Everything it sets is put back when it goes, in
// one order (see the destructor), so runs after it start clean. Not part of the shipped game: it
// carries the test hooks.
#pragma once

#include "HeadlessFrameLoop.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class FrameLoop;
class Scene;
enum class LogLevel;
} // namespace engine

class HeadlessSession final {
public:
    // What the board's shadow bubbles read as the local time.
    enum class Clock {
        System,      // the real clock
        Fixed,       // always 12:34:56 on 1 June 2024
        FollowsSeed, // Fixed moved on by `seed` minutes, so that every seed wobbles its shadows
                     // (and deals after them) its own way
    };
    using SaveValue = std::variant<int, bool>;

    struct Options {
        bool frameLoop = true;                     // false: no FrameLoop at all (service tests)
        int windowWidth = 480, windowHeight = 720; // pixels of the headless view
        bool designResolution = true;              // the game's 480 x 720 design, fixed width
        bool rendering = false;                    // draw every frame (screenshots draw anyway)
        bool quietLog = false;                     // only errors reach stderr
        std::string assetRoot;                     // "" for the game's own assets/
        std::function<void()> host;                // installs a host backend on the bridge, before the game starts
        bool startGame = true;                     // GameMain::appStart
        std::vector<std::pair<std::string, SaveValue>> save; // stored after the game starts
        int level = 0;                                       // the current level, when above 0
        std::string levelFile;                               // a map played in place of the level's own, "" for none
        std::vector<int> scriptedShots;                      // the shots dealt first, in order
        Clock clock = Clock::System;
        std::optional<long> seed; // srand48, last of all; none leaves the generator be
    };

    explicit HeadlessSession(const Options& options);
    // Puts everything back, in this order: the FrameLoop with its scenes (they may still call the
    // services on their way out), the board's hooks, the game's services (GameMain::appEnd, also
    // when the caller started them itself), the host backend (only one the session installed),
    // the audio engine, the save store, the asset root and the log level.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    static constexpr float kFrame = HeadlessFrameLoop::kFrame;

    // Null without a FrameLoop.
    engine::FrameLoop* frameLoop() const { return stage ? stage->frameLoop() : nullptr; }
    // A new empty scene, or the game scene of the current level; either takes over with the next frame.
    engine::Scene* runEmptyScene();
    void runGameScene();
    // Runs `frames` frames of `dt` seconds each.
    void run(int frames, float dt = kFrame);

private:
    std::optional<HeadlessFrameLoop> stage;
    bool installedHost = false;
    std::string savedAssetRoot;
    engine::LogLevel savedLogLevel;
};
