// Particle templates read into effect settings: both emitter kinds with numbers in every form the
// files use, blend factors, and the templates that cannot make an effect.
#include "engine/particles/ParticleConfig.h"

#include "engine/data/PlistReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

const std::string dataDir = std::string(ORBVOLLEY_TEST_DATA) + "/particles/";

// Uses EXPECT because gtest's ASSERT macros return without a value and so fit only void functions.
// A file that cannot be read goes on as an empty dictionary, which is refused in turn, and the
// caller receives default settings: the test is already marked as failed but does not crash.
ParticleConfig readFixture(const std::string& name)
{
    std::string error;
    const auto root = PlistReader::readFile(dataDir + name, &error);
    EXPECT_TRUE(root) << error;
    const auto config = ParticleConfig::fromDictionary(root ? root->asMap() : ValueMap{}, &error);
    EXPECT_TRUE(config) << error;
    return config.value_or(ParticleConfig{});
}

// Compares channel by channel with float tolerance. A failure is reported at these lines and not
// at the caller's, so `what` is needed to tell which colour was wrong.
void expectColor(const Color4F& actual, const Color4F& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

TEST(ParticleConfigTest, ReadsAGravityTemplate)
{
    const ParticleConfig c = readFixture("gravity.plist");
    EXPECT_EQ(c.totalParticles, 50);
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.life, 1.0f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    // Particle count over lifespan: 50 / 1.0 s = 50 a second.
    EXPECT_FLOAT_EQ(c.emissionRate, 50.0f); // the pool refills once per lifespan
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVar, 30); // written as a <string>
    EXPECT_EQ(c.posVar, Vec2(5, 6)); // the editing canvas position is not used
    expectColor(c.startColor, {1, 0.5f, 0.25f, 1}, "start");
    expectColor(c.startColorVar, {0.1f, 0.2f, 0, 0}, "start variance");
    expectColor(c.endColor, {0, 0, 1, 0}, "finish");
    expectColor(c.endColorVar, {0, 0, 0, 0.3f}, "finish variance");
    EXPECT_FLOAT_EQ(c.startSize, 24);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4); // an <integer>
    // A marker and not a real size, so code that blends from start to end size has to test for it
    // first.
    EXPECT_FLOAT_EQ(c.endSize, ParticleConfig::SAME_AS_START);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.startSpinVar, 2);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    EXPECT_FLOAT_EQ(c.endSpinVar, 3);
    EXPECT_EQ(c.gravity.gravity, Vec2(0, -200));
    EXPECT_FLOAT_EQ(c.gravity.speed, 150);
    EXPECT_FLOAT_EQ(c.gravity.speedVar, 20);
    EXPECT_FLOAT_EQ(c.gravity.radialAccel, 10);
    EXPECT_FLOAT_EQ(c.gravity.radialAccelVar, 1);
    EXPECT_FLOAT_EQ(c.gravity.tangentialAccel, -5);
    EXPECT_FLOAT_EQ(c.gravity.tangentialAccelVar, 2);
    EXPECT_TRUE(c.gravity.rotationIsDir);
    EXPECT_EQ(c.textureFileName, "spark.png");
}

TEST(ParticleConfigTest, ReadsARadiusTemplate)
{
    const ParticleConfig c = readFixture("radius.plist");
    EXPECT_EQ(c.totalParticles, 30);        // a <string>
    EXPECT_EQ(c.mode, EmitterMode::Radius); // emitterType as a <string>
    EXPECT_EQ(c.blend, BlendMode::Normal);
    // A negative duration means an endless effect, so the sign is what counts here.
    EXPECT_LT(c.duration, 0);
    // The rate is derived, not read: 30 particles at 15 a second means a lifespan of 2 s.
    EXPECT_FLOAT_EQ(c.emissionRate, 15.0f);
    EXPECT_FLOAT_EQ(c.angleVar, 360);
    EXPECT_FLOAT_EQ(c.radius.startRadius, 80);
    EXPECT_FLOAT_EQ(c.radius.startRadiusVar, 5);
    EXPECT_FLOAT_EQ(c.radius.endRadius, 10);
    EXPECT_FLOAT_EQ(c.radius.endRadiusVar, 2);
    EXPECT_FLOAT_EQ(c.radius.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.radius.rotatePerSecondVar, 20);
    EXPECT_FLOAT_EQ(c.startSize, 12);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.endSizeVar, 1);
    expectColor(c.endColor, {1, 1, 1, 0}, "finish");
    // A template without a texture name is still valid; the name simply stays empty.
    EXPECT_TRUE(c.textureFileName.empty());
}

TEST(ParticleConfigTest, BlendFactorsMapToAdditiveOnlyWhenTheDestinationIsOne)
{
    // The pairs share sources on purpose: 770 and 1 each appear with destination 771 and with
    // destination 1, and the mode changes with the destination alone.
    const struct {
        int source, destination;
        BlendMode mode;
    } cases[] = {
        {770, 771, BlendMode::Normal},                              // source alpha, one minus source alpha
        {770, 1, BlendMode::Additive},                              // source alpha, one
        {1, 1, BlendMode::Additive},   {1, 771, BlendMode::Normal}, // premultiplied alpha
        {774, 0, BlendMode::Normal},                                // anything else blends normally
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParticleConfig::blendModeForFactors(c.source, c.destination), c.mode)
            << c.source << "/" << c.destination;
}

TEST(ParticleConfigTest, RefusesTemplatesThatCannotMakeAnEffect)
{
    // Each dictionary has one fault, and `fault` is just a part of the expected message. A missing
    // maxParticles counts as 0 and is refused like one. The numbers given as strings are parsed
    // before they are checked, so "2000000" runs into the upper limit, and "nan" and "inf" are
    // refused by key name before they can spread through later arithmetic.
    const struct {
        ValueMap dictionary;
        const char* fault;
    } cases[] = {
        {{}, "empty"},
        {{{"particleLifespan", 1}}, "maxParticles is 0"},
        {{{"maxParticles", -5}}, "maxParticles is -5"},
        {{{"maxParticles", "2000000"}}, "more than"},
        {{{"maxParticles", 10}, {"emitterType", 3}}, "unknown emitterType 3"},
        {{{"maxParticles", 10}, {"particleLifespan", "nan"}}, "particleLifespan"},
        {{{"maxParticles", 10}, {"speed", "inf"}}, "speed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromDictionary(c.dictionary, &error)) << c.fault;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    // A template with everything but a lifespan is usable; it just emits nothing by itself.
    const auto lifeless = ParticleConfig::fromDictionary({{"maxParticles", 10}}, nullptr);
    // An ASSERT, since the next line dereferences the optional. The null error pointer above is
    // accepted as well.
    ASSERT_TRUE(lifeless);
    // Count over lifespan would be 10 / 0 here, so a zero lifespan needs its own case to give a
    // rate of 0 and not infinity.
    EXPECT_EQ(lifeless->emissionRate, 0);
}

} // namespace
