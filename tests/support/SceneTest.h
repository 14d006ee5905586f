// A test fixture with a fresh director running one empty scene, without drawing, stepped by the
// test one frame of 1/60 s at a time.
#pragma once

#include "HeadlessDirector.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        headless.emplace(HeadlessDirector::Options{});
        director = headless->director();
        scene = headless->runEmptyScene();
        director->mainLoop(kFrame); // the scene takes over
    }
    void TearDown() override { headless.reset(); }

    void run(int frames, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) director->mainLoop(dt);
    }
    // The number of frames run until `done` holds, or -1 after `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i) {
            director->mainLoop(kFrame);
            if (done()) return i;
        }
        return -1;
    }

    std::optional<HeadlessDirector> headless;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};
