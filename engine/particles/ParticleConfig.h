// The settings of a particle effect, as a particle template (a plist dictionary) describes them:
// how many particles, how fast they are made and for how long, how each one starts and ends, and
// how it moves (pushed by gravity and accelerations, or circling its birth point).
#pragma once

#include "engine/base/Value.h"
#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <string>

namespace engine {

enum class EmitterMode { Gravity, Radius };

struct ParticleConfig {
    // Seconds of emission; a negative value (the templates write -1) emits for ever.
    static constexpr float DURATION_FOREVER = -1;
    // As an end size or end radius: the same as the start value.
    static constexpr float SAME_AS_START = -1;
    // More particles than this in one template is taken for a broken file.
    static constexpr int MAX_PARTICLES_LIMIT = 20000;

    int totalParticles = 0; // the pool size: never more particles alive than this
    float duration = DURATION_FOREVER;
    float emissionRate = 0;      // particles per second (the templates imply total / life)
    float life = 0, lifeVar = 0; // seconds each particle lives
    // Degrees, anticlockwise from +x: the direction of travel (for a radius emitter, of travel
    // while the radius shrinks: a particle starts at that angle + 180 degrees from its centre).
    float angle = 0, angleVar = 0;
    Vec2 posVar; // birth spread around the emitter, +- units per axis

    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}; // 0..1 per channel
    Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0; // design units across
    float endSize = SAME_AS_START, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0; // degrees, clockwise like node rotation
    float endSpin = 0, endSpinVar = 0;

    BlendMode blend = BlendMode::Normal;
    EmitterMode mode = EmitterMode::Gravity;

    struct Gravity {
        Vec2 gravity;                                      // units / s^2
        float speed = 0, speedVar = 0;                     // units / s
        float radialAccel = 0, radialAccelVar = 0;         // away from the birth point, units / s^2
        float tangentialAccel = 0, tangentialAccelVar = 0; // anticlockwise around it, units / s^2
        bool rotationIsDir = false;                        // each particle starts turned along its direction of travel
    } gravity;

    struct Radius {
        float startRadius = 0, startRadiusVar = 0; // distance from the birth point, units
        float endRadius = SAME_AS_START, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0; // degrees / s, anticlockwise
    } radius;

    std::string textureFileName; // as the template writes it, relative to the template's folder

    // Reads the standard particle-template keys. Numbers may be stored as <real>, <integer> or
    // <string>. nullopt with a one-line reason in *error when the template cannot make an effect
    // (empty, no particles, an unknown emitter type, a number that is not finite).
    static std::optional<ParticleConfig> fromDictionary(const ValueMap& dictionary, std::string* error);

    // What the template's blend factors (GL enum values) amount to: an additive destination
    // factor (ONE) adds light, anything else blends normally.
    static BlendMode blendModeForFactors(int source, int destination);
};

} // namespace engine
