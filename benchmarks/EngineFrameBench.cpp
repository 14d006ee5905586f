// One engine frame of a busy scene: 300 moving sprites and 5 particle systems of 100 particles,
// updated only, and updated and drawn by the software renderer at 480 x 720.
#include "HeadlessFrameLoop.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

// A fixed step handed to each frame, so every iteration simulates the same time however fast the
// machine is.
constexpr float kDt = 1.0f / 60;

// Copies the key table into a fresh map on each call; the pair type widens the whole numbers, so
// every Value is built from a double.
ValueMap particleTemplate()
{
    ValueMap t;
    const std::pair<const char*, double> keys[] = {{"maxParticles", 100},
                                                   {"duration", -1},
                                                   {"particleLifespan", 1.0},
                                                   {"emitterType", 0},
                                                   {"speed", 120},
                                                   {"speedVariance", 40},
                                                   {"angle", 90},
                                                   {"angleVariance", 180},
                                                   {"gravityy", -200},
                                                   {"startParticleSize", 24},
                                                   {"finishParticleSize", 4},
                                                   {"startColorRed", 1.0},
                                                   {"startColorGreen", 0.8},
                                                   {"startColorBlue", 0.3},
                                                   {"startColorAlpha", 1.0},
                                                   {"finishColorAlpha", 0.0},
                                                   {"blendFuncSource", 770},
                                                   {"blendFuncDestination", 1}};
    for (const auto& [key, value] : keys) t[key] = Value(value);
    return t;
}

// Builds the scene and runs it for a second so that the particle systems are full.
std::optional<HeadlessFrameLoop> headless;

// Replaces the shared headless loop, so each benchmark starts from the same scene; the caller
// resets it when done. Both benchmarks call this before their timed loop, so building is not
// measured.
void buildScene()
{
    headless.emplace(HeadlessFrameLoop::Options{480, 720, 480, 720, false});
    FrameLoop* frameLoop = headless->frameLoop();
    Scene* scene = Scene::create();
    // Opaque white, four bytes a pixel; this one texture serves all the sprites and particle
    // systems.
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    Texture2D* texture = frameLoop->getTextureCache()->addRGBA("bench/white", 32, 32, px.data());
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // The multipliers scatter the sprites while the remainders keep x in 20 to 459 and y in 20
        // to 699, inside 480 x 720. Sprite 12 has 444 % 440 = 4, so its x is 24.
        s->setPosition(static_cast<float>(20 + (i * 37) % 440), static_cast<float>(20 + (i * 53) % 680));
        // The casts wrap modulo 256: sprite 37 gets red 259 - 256 = 3.
        s->setColor({static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), 200});
        s->setRotation(static_cast<float>(i % 90));
        // The second move undoes the first, so the sprites stay near their places however many
        // frames are run.
        s->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(1, {10, 5}), MoveBy::create(1, {-10, -5})})));
        scene->addChild(s);
    }
    for (int i = 0; i < 5; ++i) {
        ParticleSystem* p = ParticleSystem::create(particleTemplate());
        p->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, 32, 32)));
        p->setPosition(static_cast<float>(60 + i * 90), 360);
        scene->addChild(p);
    }
    frameLoop->runWithScene(scene);
    // Ninety steps of 1/60 s make 1.5 s, longer than the 1.0 s particle lifespan, so measuring
    // starts after the initial build-up.
    headless->run(90, kDt);
}

void BM_FrameUpdateOnly(benchmark::State& state)
{
    buildScene();
    FrameLoop* frameLoop = FrameLoop::getInstance();
    // With drawing off, the gap between this result and the other benchmark's is roughly the cost
    // of rendering.
    frameLoop->setRenderingEnabled(false);
    for (auto _ : state) frameLoop->mainLoop(kDt);
    // Comes after the timed loop, so tearing down the scene is not counted.
    headless.reset();
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndSoftwareRender(benchmark::State& state)
{
    buildScene();
    FrameLoop* frameLoop = FrameLoop::getInstance();
    frameLoop->setRenderingEnabled(true);
    for (auto _ : state) frameLoop->mainLoop(kDt);
    headless.reset();
}
BENCHMARK(BM_FrameUpdateAndSoftwareRender)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
