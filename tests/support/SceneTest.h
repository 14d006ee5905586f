// A test fixture with a fresh FrameLoop running one empty scene, without drawing, stepped by the
// test one frame of 1/60 s at a time.
#pragma once

#include "HeadlessFrameLoop.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        headless.emplace(HeadlessFrameLoop::Options{});
        frameLoop = headless->frameLoop();
        scene = headless->runEmptyScene();
        frameLoop->mainLoop(kFrame); // the scene takes over
    }
    void TearDown() override { headless.reset(); }

    void run(int frames, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) frameLoop->mainLoop(dt);
    }
    // The number of frames run until `done` holds, or -1 after `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i) {
            frameLoop->mainLoop(kFrame);
            if (done()) return i;
        }
        return -1;
    }

    std::optional<HeadlessFrameLoop> headless;
    engine::FrameLoop* frameLoop = nullptr;
    engine::Scene* scene = nullptr;
};
