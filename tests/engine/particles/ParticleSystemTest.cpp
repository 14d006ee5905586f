// Particle effects running in a headless FrameLoop: how many particles are made per frame, when
// they die, when a timed effect ends and clears itself away, how gravity and radius emitters move
// them, which space they live in, repeatable randomness, and a rendered frame checked pixel by
// pixel.
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
const std::string dataDir = std::string(ORBVOLLEY_TEST_DATA) + "/particles/";

// A gravity effect with no randomness: `total` particles living `life` seconds, made at the
// template's own rate, motionless unless a case says otherwise.
ValueMap plainTemplate(int total, float life, float duration = -1)
{
    return {{"maxParticles", total},   {"particleLifespan", life}, {"duration", duration}, {"emitterType", 0},
            {"startParticleSize", 10}, {"finishParticleSize", -1}, {"startColorRed", 1},   {"startColorGreen", 1},
            {"startColorBlue", 1},     {"startColorAlpha", 1},     {"finishColorRed", 1},  {"finishColorGreen", 1},
            {"finishColorBlue", 1},    {"finishColorAlpha", 1}};
}

class ParticleSystemTest : public SceneTest {
protected: // An effect that makes exactly one particle, in the first frame after it is added. Held, as a
    // timed effect lets go of itself once its particle is gone.
    RefPtr<ParticleSystem> addSingle(ValueMap dictionary, Node* parent = nullptr)
    {
        dictionary["maxParticles"] = 1;
        ParticleSystem* system = ParticleSystem::create(dictionary);
        EXPECT_NE(system, nullptr);
        system->setEmissionRate(1000);
        system->setDuration(kDt);
        (parent ? parent : scene)->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, RefusesUnusableTemplatesWithOneErrorLine)
{
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string&, const std::string& message) {
        if (level == LogLevel::Error) errors.push_back(message);
    });
    const struct {
        std::function<ParticleSystem*()> make;
        const char* fault;
    } cases[] = {
        {[] { return ParticleSystem::create(ValueMap{}); }, "particle dictionary: empty"},
        {[] {
             return ParticleSystem::create(ValueMap{{"maxParticles", 0}}, "particle/air.plist");
         },
         "particle/air.plist: maxParticles is 0"},
        {[] { return ParticleSystem::create(dataDir + "missing.plist"); }, "missing.plist"},
        {[] { return ParticleSystem::create(dataDir + "broken.plist"); }, "broken.plist:"},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_EQ(c.make(), nullptr) << c.fault;
        ASSERT_EQ(errors.size(), 1u) << c.fault;
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
    Log::setSink({});
}

TEST_F(ParticleSystemTest, MakesParticlesAtTheRateTheTemplateImplies)
{
    const struct {
        int total;
        float life;
        float rate;
        float dt;
        int frames;
        size_t count;
    } cases[] = {
        {60, 1, 0, kDt, 30, 30},       // 60 a second: one a frame
        {60, 1, 0, 1.0f / 30, 15, 30}, // the same rate at another frame length
        {100, 0.5f, 0, kDt, 10, 33},   // 200 a second: 3.33 a frame, fractions carried over
        {10, 10, 0, kDt, 90, 1},       // one a second
        {10, 100, 1000, kDt, 5, 10},   // a rate set by hand, capped by the pool
    };
    for (const auto& c : cases) {
        ParticleSystem* system = ParticleSystem::create(plainTemplate(c.total, c.life));
        ASSERT_NE(system, nullptr);
        RefPtr<ParticleSystem> keep(system); // frames drain the autorelease pool
        if (c.rate > 0) system->setEmissionRate(c.rate);
        run(3); // nothing happens before it is in the scene
        EXPECT_EQ(system->getParticleCount(), 0u);
        scene->addChild(system);
        const ParticleSystem::Particle* pool = system->getParticles().data();
        run(c.frames, c.dt);
        EXPECT_EQ(system->getParticleCount(), c.count) << c.total << " over " << c.life << " s";
        EXPECT_EQ(system->getParticles().data(), pool); // the pool never moves: no allocation
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieInTheFrameTheirLifeIsOver)
{
    RefPtr<ParticleSystem> system = addSingle(plainTemplate(1, 0.5f));
    run(29); // born in frame 1, aged 29 frames
    EXPECT_EQ(system->getParticleCount(), 1u);
    run(1);
    EXPECT_EQ(system->getParticleCount(), 0u);

    // With a varied life, every particle dies between the shortest and the longest life.
    ValueMap varied = plainTemplate(200, 1);
    varied["particleLifespanVariance"] = 0.25f;
    RefPtr<ParticleSystem> many(ParticleSystem::create(varied));
    many->setEmissionRate(60000);
    many->setDuration(kDt);
    scene->addChild(many.get());
    run(44); // 0.73 s
    EXPECT_EQ(many->getParticleCount(), 200u);
    run(32); // 1.27 s
    EXPECT_EQ(many->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ATimedEffectStopsAndRemovesItselfAfterItsLastParticle)
{
    // The game's pattern: create from a template copy, place, add, and never look at it again.
    ParticleSystem* system = ParticleSystem::create(plainTemplate(60, 0.5f, 0.25f));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    RefPtr<ParticleSystem> watch(system);
    system->setPosition(100, 100);
    scene->addChild(system, 6);

    run(14);
    EXPECT_TRUE(system->isActive());
    run(1); // 0.25 s: 120 a second for a quarter second
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 30u);
    run(10);
    EXPECT_EQ(system->getParticleCount(), 30u); // no more are made
    // The last particle, made in frame 15, dies 30 frames after it was made.
    EXPECT_EQ(framesUntil([&] { return system->getParent() == nullptr; }), 19);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    run(1);
    EXPECT_EQ(watch->getReferenceCount(), 1u); // nothing but this test holds it any more

    // An endless effect stays when stopped, unless asked to go.
    for (bool autoRemove : {false, true}) {
        RefPtr<ParticleSystem> endless(ParticleSystem::create(plainTemplate(60, 0.5f)));
        EXPECT_FALSE(endless->isAutoRemoveOnFinish());
        endless->setAutoRemoveOnFinish(autoRemove);
        scene->addChild(endless.get());
        run(10);
        endless->stopSystem();
        run(40);
        EXPECT_EQ(endless->getParticleCount(), 0u);
        EXPECT_EQ(endless->getParent() != nullptr, !autoRemove);
        if (!autoRemove) {
            endless->resetSystem();
            run(10);
            EXPECT_EQ(endless->getParticleCount(), 20u); // 120 a second again
            endless->removeFromParent();
        }
    }
}

TEST_F(ParticleSystemTest, GravityAndAccelerationsPushParticles)
{
    // One particle after 0.5 s (30 frames). Gravity adds 1/2 g t^2 (within the frame stepping).
    const struct {
        const char* what;
        ValueMap keys;
        Vec2 expected;
        float tolerance;
    } cases[] = {
        {"down", {{"gravityy", -200}}, {0, -25}, 1.2f},
        {"right", {{"gravityx", 100}}, {12.5f, 0}, 0.6f},
        {"straight up", {{"speed", 60}, {"angle", 90}}, {0, 30}, 1e-3f},
        {"left", {{"speed", 60}, {"angle", 180}}, {-30, 0}, 1e-3f},
        {"thrown up, falling back", {{"speed", 100}, {"angle", 90}, {"gravityy", -400}}, {0, 0}, 2.5f},
        {"pushed outwards", {{"speed", 10}, {"radialAcceleration", 80}}, {15, 0}, 0.6f},
        {"turned anticlockwise", {{"speed", 40}, {"tangentialAcceleration", 100}}, {17.7f, 11.7f}, 0.5f},
    };
    for (const auto& c : cases) {
        ValueMap d = plainTemplate(1, 10);
        for (const auto& [key, value] : c.keys) d[key] = value;
        RefPtr<ParticleSystem> system = addSingle(d);
        run(30);
        ASSERT_EQ(system->getParticleCount(), 1u) << c.what;
        const Vec2 at = system->getParticles()[0].offset;
        EXPECT_NEAR(at.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, c.tolerance) << c.what;
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RadiusEmittersCircleTheirBirthPoint)
{
    ValueMap d = plainTemplate(1, 10);
    d["emitterType"] = 1;
    d["maxRadius"] = 50;
    d["minRadius"] = -1; // keeps its radius
    d["rotatePerSecond"] = 90;
    RefPtr<ParticleSystem> orbit = addSingle(d);
    for (int quarter = 1; quarter <= 4; ++quarter) {
        run(15);
        const Vec2 at = orbit->getParticles()[0].offset;
        EXPECT_NEAR(at.length(), 50, 1e-3) << "quarter " << quarter;
    }
    // One second at 90 degrees a second: from the left of the centre (angle 0 travels right)
    // a quarter turn anticlockwise, to below it.
    const Vec2 at = orbit->getParticles()[0].offset;
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, -50, 1e-3);

    // The radius goes from maxRadius to minRadius over the particle's life.
    d["particleLifespan"] = 1;
    d["maxRadius"] = 100;
    d["minRadius"] = 20;
    d["rotatePerSecond"] = 0;
    RefPtr<ParticleSystem> shrinking = addSingle(d);
    run(30);
    EXPECT_NEAR(shrinking->getParticles()[0].offset.x, -60, 1e-3);
}

TEST_F(ParticleSystemTest, ParticlesReachTheirFinishLookAtTheEndOfLife)
{
    ValueMap d = plainTemplate(1, 1);
    d["startColorGreen"] = 0;
    d["startColorBlue"] = 0;
    d["finishColorRed"] = 0;
    d["finishColorGreen"] = 0;
    d["finishColorAlpha"] = 0;
    d["finishParticleSize"] = 40;
    d["rotationEnd"] = 90;
    RefPtr<ParticleSystem> system = addSingle(d);
    run(30);
    const auto& half = system->getParticles()[0];
    EXPECT_NEAR(half.color.r, 0.5f, 1e-4);
    EXPECT_NEAR(half.color.b, 0.5f, 1e-4);
    EXPECT_NEAR(half.size, 25, 1e-3);
    EXPECT_NEAR(half.rotation, 45, 1e-3);
    run(29); // the last frame it is seen in: one frame from the finish
    const auto& last = system->getParticles()[0];
    const float step = 1.0f / 60;
    EXPECT_NEAR(last.color.r, step, 1e-4);
    EXPECT_NEAR(last.color.g, 0, 1e-4);
    EXPECT_NEAR(last.color.b, 1 - step, 1e-4);
    EXPECT_NEAR(last.color.a, step, 1e-4);
    EXPECT_NEAR(last.size, 40 - 30 * step, 1e-3);
    EXPECT_NEAR(last.rotation, 90 - 90 * step, 1e-3);
}

TEST_F(ParticleSystemTest, ParticlesStayWhereTheyWereMadeUnlessGrouped)
{
    Node* parent = Node::create();
    parent->setPosition(50, 0);
    scene->addChild(parent);
    const struct {
        ParticleSystem::PositionType type;
        Vec2 origin;
    } cases[] = {
        {ParticleSystem::PositionType::Parent, {100, 100}}, // where it was, in the parent
        {ParticleSystem::PositionType::World, {150, 100}},  // where it was, on screen
        {ParticleSystem::PositionType::Grouped, {0, 0}},    // it follows the emitter
    };
    for (const auto& c : cases) {
        ValueMap d = plainTemplate(1, 10);
        d["speed"] = 60;
        ParticleSystem* system = ParticleSystem::create(d);
        system->setPositionType(c.type);
        system->setEmissionRate(1000);
        system->setPosition(100, 100);
        parent->addChild(system);
        run(1);
        system->setPosition(300, 300); // moved after its particle was made
        run(29);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const auto& p = system->getParticles()[0];
        EXPECT_EQ(p.origin, c.origin);
        EXPECT_NEAR(p.offset.x, 30, 1e-3);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ASeedRepeatsAnEffectAndTheGameGeneratorIsUntouched)
{
    auto make = [&](uint64_t seed) {
        ParticleSystem* system = ParticleSystem::create(dataDir + "gravity.plist");
        system->setRandomSeed(seed);
        scene->addChild(system);
        return system;
    };
    ::srand48(42);
    const long expected = ::lrand48();
    ::srand48(42);
    ParticleSystem* a = make(7);
    ParticleSystem* b = make(7);
    ParticleSystem* c = make(8);
    run(20);
    EXPECT_EQ(::lrand48(), expected);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_GT(a->getParticleCount(), 5u);
    bool allSame = true, anyDifferent = false;
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        const auto& pa = a->getParticles()[i];
        const auto& pb = b->getParticles()[i];
        const auto& pc = c->getParticles()[i];
        allSame = allSame && pa.offset == pb.offset && pa.size == pb.size && pa.color == pb.color;
        anyDifferent = anyDifferent || pa.offset != pc.offset;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

// --- drawing -----------------------------------------------------------------------------------

// Reads back what the headless view drew, at design points of a 480 x 720 view (y up).
struct Picture {
    explicit Picture(Renderer& r) : renderer(r) {}
    Color4B at(float x, float y) const
    {
        Color4B c;
        EXPECT_TRUE(renderer.readPixel(static_cast<int>(x), 719 - static_cast<int>(y), c));
        return c;
    }
    Renderer& renderer;
};

TEST_F(ParticleSystemTest, DrawsEachEffectInOneBatchThroughItsParentsTransform)
{
    frameLoop->setView(View::createHeadless(480, 720));
    frameLoop->setRenderingEnabled(true);

    // A turned and scaled parent: a quarter turn clockwise and twice the size.
    Node* board = Node::create();
    board->setPosition(240, 400);
    board->setRotation(90);
    board->setScale(2);
    scene->addChild(board);

    // Additive, its image found beside the template (textureFileName). At (60, 0) in the board,
    // which puts it 120 below the board's position on screen.
    ParticleSystem* glow = ParticleSystem::create(dataDir + "gravity.plist");
    ASSERT_NE(glow, nullptr);
    // Normal blending, with the image given as a frame covering a whole texture, as the game does.
    ParticleSystem* plain = ParticleSystem::create(dataDir + "gravity.plist");
    Texture2D* spark = frameLoop->getTextureCache()->addImage(dataDir + "spark.png");
    ASSERT_NE(spark, nullptr);
    plain->setDisplayFrame(SpriteFrame::create(spark, Rect(0, 0, 16, 16)));
    plain->setBlendMode(BlendMode::Normal);
    const Vec2 places[2] = {{60, 0}, {-60, 0}}; // on screen (240, 280) and (240, 520)
    ParticleSystem* systems[2] = {glow, plain};
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* s = systems[i];
        s->setPosition(places[i]);
        s->setSpeed(0, 0);
        s->setGravity({0, 0});
        s->setRadialAccel(0, 0);
        s->setTangentialAccel(0, 0);
        s->setStartColor({1, 0.5f, 0.25f, 1}, {0, 0, 0, 0});
        s->setEndColor({1, 0.5f, 0.25f, 1}, {0, 0, 0, 0});
        board->addChild(s);
    }
    run(20);
    ASSERT_GT(glow->getParticleCount(), 10u);

    const std::string outDir = std::string(ORBVOLLEY_TEST_OUTPUT);
    std::filesystem::create_directories(outDir);
    const std::string path = outDir + "/particles.png";
    std::string error;
    ASSERT_TRUE(frameLoop->saveScreenshot(path, &error)) << error;
    EXPECT_EQ(frameLoop->getRenderer()->getDrawCalls(), 2u);

    Picture shot(*frameLoop->getRenderer());
    // Overlapping additive sparks add up towards white; normal ones keep their colour.
    const Color4B glowCentre = shot.at(240, 280);
    EXPECT_EQ(glowCentre.r, 255);
    EXPECT_GT(glowCentre.g, 200);
    EXPECT_GT(glowCentre.b, 150);
    const Color4B plainCentre = shot.at(240, 520);
    EXPECT_GT(plainCentre.r, 240);
    EXPECT_NEAR(plainCentre.g, 128, 16);
    EXPECT_NEAR(plainCentre.b, 64, 16);
    // Lit around the emitters (the sparks are 48 units across on screen), dark well away.
    for (const Vec2 p : {Vec2(240, 296), Vec2(256, 280), Vec2(224, 280)})
        EXPECT_GT(shot.at(p.x, p.y).r, 100) << p.x << "," << p.y;
    for (const Vec2 p : {Vec2(300, 400), Vec2(240, 400), Vec2(240, 200), Vec2(330, 280), Vec2(20, 20)})
        EXPECT_EQ(shot.at(p.x, p.y).r, 0) << p.x << "," << p.y;
}

} // namespace
