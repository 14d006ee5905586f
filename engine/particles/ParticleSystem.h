// A particle effect on screen: bursts, sparks, smoke and stars made from a particle template.
// The node is the emitter; it makes particles while active, moves and fades them every frame and
// draws them all in one batch, blended normally or additively. It removes itself when a timed
// effect is over, so "create, place, add" leaves nothing behind.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/Value.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

class ParticleSystem : public Node {
public:
    // Which space a particle lives in once it is made.
    enum class PositionType {
        // The parent's space (the default): a particle stays where it was made in the parent even
        // when the emitter moves on afterwards, and it moves with the parent (a scrolling board
        // carries its bursts along).
        Parent,
        // The scene's space: a particle stays put on screen whatever its emitter or the emitter's
        // parents do later.
        World,
        // The emitter's own space: every particle follows the emitter as a group.
        Grouped,
    };

    // One live particle. Exposed read-only for tests and tools.
    struct Particle {
        Vec2 origin;                           // where the emitter stood at birth, in the space of the PositionType
        Vec2 offset;                           // from origin, in the emitter's own (unscaled, unturned) units
        Color4F color;                         // 0..1; drawn clamped
        Color4F deltaColor;                    // per second
        float size = 0, deltaSize = 0;         // units across; per second
        float rotation = 0, deltaRotation = 0; // degrees clockwise; per second
        double timeToLive = 0;                 // seconds
        // Gravity emitters.
        Vec2 velocity; // units / s
        float radialAccel = 0, tangentialAccel = 0;
        // Radius emitters.
        Vec2 centre;                           // the point circled, from origin (the birth spread)
        float angle = 0, radiansPerSecond = 0; // radians, anticlockwise
        float radius = 0, deltaRadius = 0;     // units; per second
    };

    // From a template dictionary (as the particle cache hands it out). `sourcePath` is the
    // template's file: it names the template in error lines, and textureFileName is found beside
    // it (without it, textureFileName is an asset path). Autoreleased; null with one error line
    // when the dictionary cannot make an effect.
    static ParticleSystem* create(const ValueMap& dictionary);
    static ParticleSystem* create(const ValueMap& dictionary, const std::string& sourcePath);
    // Reads the template file itself.
    static ParticleSystem* create(const std::string& plistPath);

    // --- the particle image ----------------------------------------------------------------------
    // The picture every particle shows, drawn as large as the particle's size on its longer side.
    // Without one, the template's textureFileName is loaded through the texture cache the first
    // time the effect is drawn.
    void setDisplayFrame(SpriteFrame* frame);
    void setTexture(Texture2D* texture);
    SpriteFrame* getDisplayFrame() const { return frame.get(); }
    Texture2D* getTexture() const;

    // --- running ---------------------------------------------------------------------------------
    // Stops making particles; those alive live out their lives.
    void stopSystem();
    // Starts over: the live particles vanish and emission restarts from the beginning.
    void resetSystem();
    bool isActive() const { return active; }
    size_t getParticleCount() const { return particles.size(); }
    bool isFull() const { return particles.size() >= static_cast<size_t>(config.totalParticles); }
    // When on, the effect takes itself out of its parent once it is no longer active and its last
    // particle has died. On by default for timed effects, off for endless ones.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    void setPositionType(PositionType type)
    {
        if (positionType != type) DamageTracker::markDirty();
        positionType = type;
    }
    PositionType getPositionType() const { return positionType; }
    // Each effect draws from its own generator, seeded differently for every effect made; a seed
    // set here makes an effect repeat exactly. The game's own random numbers are never touched.
    void setRandomSeed(uint64_t seed);

    // --- tweaking the template's settings ------------------------------------------------------
    const ParticleConfig& getConfig() const { return config; }
    // A pool of a new size; the live particles beyond it vanish. Values below 1 are ignored.
    void setTotalParticles(int total);
    int getTotalParticles() const { return config.totalParticles; }
    void setDuration(float seconds) { config.duration = seconds; }
    float getDuration() const { return config.duration; }
    void setEmissionRate(float perSecond) { config.emissionRate = perSecond; }
    float getEmissionRate() const { return config.emissionRate; }
    void setLife(float seconds, float variance)
    {
        config.life = seconds;
        config.lifeVar = variance;
    }
    void setAngle(float degrees, float variance)
    {
        config.angle = degrees;
        config.angleVar = variance;
    }
    void setPosVar(const Vec2& spread) { config.posVar = spread; }
    void setStartSize(float size, float variance)
    {
        config.startSize = size;
        config.startSizeVar = variance;
    }
    void setEndSize(float size, float variance)
    {
        config.endSize = size;
        config.endSizeVar = variance;
    }
    void setStartColor(const Color4F& color, const Color4F& variance);
    void setEndColor(const Color4F& color, const Color4F& variance);
    void setBlendMode(BlendMode mode) { config.blend = mode; }
    BlendMode getBlendMode() const { return config.blend; }
    void setEmitterMode(EmitterMode mode) { config.mode = mode; }
    EmitterMode getEmitterMode() const { return config.mode; }
    // Gravity emitters.
    void setSpeed(float speed, float variance)
    {
        config.gravity.speed = speed;
        config.gravity.speedVar = variance;
    }
    void setGravity(const Vec2& g) { config.gravity.gravity = g; }
    const Vec2& getGravity() const { return config.gravity.gravity; }
    void setRadialAccel(float accel, float variance);
    void setTangentialAccel(float accel, float variance);
    // Radius emitters.
    void setStartRadius(float radius, float variance);
    void setEndRadius(float radius, float variance);
    void setRotatePerSecond(float degrees, float variance);

    const std::vector<Particle>& getParticles() const { return particles; }

    void onEnter() override;
    // Makes, moves and ends particles; run by the scheduler once a frame while in a running scene.
    void update(float dt) override;
    bool isUpdateIdle() const override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

protected:
    explicit ParticleSystem(const ParticleConfig& config, std::string textureFile);
    ~ParticleSystem() override;

private:
    void emit(int count);
    void initParticle(Particle& p, const Vec2& origin);
    void advance(Particle& p, float dt);
    float random11();

    ParticleConfig config;
    std::vector<Particle> particles; // the pool: capacity totalParticles, live ones in front
    RefPtr<SpriteFrame> frame;
    std::string textureFile;   // textureFileName resolved for the texture cache; "" when none
    bool textureTried = false; // textureFile was asked for once already
    PositionType positionType = PositionType::Parent;
    bool active = true;
    bool autoRemoveOnFinish = false;
    double elapsed = 0; // seconds of emission so far
    double owed = 0;    // particles due but not yet made (fractional)
    uint64_t randomState = 0;
    AffineTransform parentToDesign; // the parent's transform of the frame being drawn
    std::vector<Vertex> vertices;   // reused from frame to frame
    std::vector<int> indices;
};

} // namespace engine
