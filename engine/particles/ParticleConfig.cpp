// Reading the settings of a particle effect out of its template dictionary.
#include "engine/particles/ParticleConfig.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kGlOne = 1;

// Reads numbers out of the dictionary; a missing key gives the fallback, and the first key whose
// value is not a finite number is remembered for the error line.
class NumberReader final {
public:
    explicit NumberReader(const ValueMap& d) : dictionary(d) {}

    float number(const char* key, float fallback)
    {
        const Value& v = valueForKey(dictionary, key);
        if (v.isNull()) return fallback;
        const double x = v.asDouble();
        if (!std::isfinite(x) || std::fabs(x) > 1e30) {
            if (badKey.empty()) badKey = key;
            return fallback;
        }
        return static_cast<float>(x);
    }
    int integer(const char* key, int fallback)
    {
        const float x = number(key, static_cast<float>(fallback));
        if (std::fabs(x) > 2e9f) {
            if (badKey.empty()) badKey = key;
            return fallback;
        }
        return static_cast<int>(x);
    }
    Color4F color(const char* prefix, const Color4F& fallback)
    {
        const std::string p(prefix);
        return {number((p + "Red").c_str(), fallback.r), number((p + "Green").c_str(), fallback.g),
                number((p + "Blue").c_str(), fallback.b), number((p + "Alpha").c_str(), fallback.a)};
    }
    const std::string& firstBadKey() const { return badKey; }

private:
    const ValueMap& dictionary;
    std::string badKey;
};

bool fail(std::string* error, const std::string& message)
{
    if (error) *error = message;
    return false;
}

} // namespace

BlendMode ParticleConfig::blendModeForFactors(int, int destination)
{
    // ONE as the destination factor keeps what is below and adds the particle on top (770/1,
    // 1/1); every other pair (770/771, the premultiplied 1/771, ...) reads as ordinary blending.
    return destination == kGlOne ? BlendMode::Additive : BlendMode::Normal;
}

std::optional<ParticleConfig> ParticleConfig::fromDictionary(const ValueMap& d, std::string* error)
{
    if (d.empty()) {
        fail(error, "empty particle dictionary (missing or unreadable template?)");
        return std::nullopt;
    }
    NumberReader in(d);
    ParticleConfig c;

    c.totalParticles = in.integer("maxParticles", 0);
    c.duration = in.number("duration", DURATION_FOREVER);
    c.life = in.number("particleLifespan", 0);
    c.lifeVar = in.number("particleLifespanVariance", 0);
    c.angle = in.number("angle", 0);
    c.angleVar = in.number("angleVariance", 0);
    // sourcePositionx/y is where the effect's author put the emitter on the editing canvas; in the
    // game the node's position is the emitter, so only the spread is read.
    c.posVar = {in.number("sourcePositionVariancex", 0), in.number("sourcePositionVariancey", 0)};

    c.startColor = in.color("startColor", {1, 1, 1, 1});
    c.startColorVar = in.color("startColorVariance", {0, 0, 0, 0});
    c.endColor = in.color("finishColor", c.startColor);
    c.endColorVar = in.color("finishColorVariance", {0, 0, 0, 0});

    c.startSize = in.number("startParticleSize", 0);
    c.startSizeVar = in.number("startParticleSizeVariance", 0);
    c.endSize = in.number("finishParticleSize", SAME_AS_START);
    c.endSizeVar = in.number("finishParticleSizeVariance", 0);
    c.startSpin = in.number("rotationStart", 0);
    c.startSpinVar = in.number("rotationStartVariance", 0);
    c.endSpin = in.number("rotationEnd", c.startSpin);
    c.endSpinVar = in.number("rotationEndVariance", 0);

    c.blend = blendModeForFactors(in.integer("blendFuncSource", 770), in.integer("blendFuncDestination", 771));

    const int emitterType = in.integer("emitterType", 0);

    c.gravity.gravity = {in.number("gravityx", 0), in.number("gravityy", 0)};
    c.gravity.speed = in.number("speed", 0);
    c.gravity.speedVar = in.number("speedVariance", 0);
    c.gravity.radialAccel = in.number("radialAcceleration", 0);
    c.gravity.radialAccelVar = in.number("radialAccelVariance", 0);
    c.gravity.tangentialAccel = in.number("tangentialAcceleration", 0);
    c.gravity.tangentialAccelVar = in.number("tangentialAccelVariance", 0);
    c.gravity.rotationIsDir = valueForKey(d, "rotationIsDir").asBool();

    // The radius emitter starts each particle at maxRadius and ends it at minRadius.
    c.radius.startRadius = in.number("maxRadius", 0);
    c.radius.startRadiusVar = in.number("maxRadiusVariance", 0);
    c.radius.endRadius = in.number("minRadius", SAME_AS_START);
    c.radius.endRadiusVar = in.number("minRadiusVariance", 0);
    c.radius.rotatePerSecond = in.number("rotatePerSecond", 0);
    c.radius.rotatePerSecondVar = in.number("rotatePerSecondVariance", 0);

    c.textureFileName = valueForKey(d, "textureFileName").asString();
    if (!valueForKey(d, "textureImageData").asString().empty())
        Log::debug("particles", "embedded textureImageData ignored: the image comes from the sprite "
                                "frame given to the effect, or from textureFileName");

    if (!in.firstBadKey().empty()) {
        fail(error, in.firstBadKey() + " is not a usable number");
        return std::nullopt;
    }
    if (c.totalParticles <= 0) {
        fail(error, "maxParticles is " + std::to_string(c.totalParticles) + ": no particles to show");
        return std::nullopt;
    }
    if (c.totalParticles > MAX_PARTICLES_LIMIT) {
        fail(error, "maxParticles " + std::to_string(c.totalParticles) + " is more than " +
                        std::to_string(MAX_PARTICLES_LIMIT));
        return std::nullopt;
    }
    if (emitterType != 0 && emitterType != 1) {
        fail(error, "unknown emitterType " + std::to_string(emitterType) + " (0 gravity, 1 radius)");
        return std::nullopt;
    }
    c.mode = emitterType == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    // The pool is refilled as fast as particles die.
    c.emissionRate = c.life > 0 ? static_cast<float>(c.totalParticles) / c.life : 0;
    return c;
}

} // namespace engine
