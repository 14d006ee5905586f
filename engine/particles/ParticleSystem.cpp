// A particle effect on screen.
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DamageTracker.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Multiplying turns degrees into radians, and dividing by it turns radians back into degrees, as
// initParticle() does with an atan2 result.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// The same slack is added before update() rounds the owed particles down, so a sum that reaches
// 0.9999999 through rounding still counts as one particle.
constexpr double kTimeEpsilon = 1e-6; // a life or duration within this of the frame's end is over

uint64_t effectsMade = 0; // seeds each new effect's generator differently

// Scatters the bits so that neighbouring seeds such as 1, 2 and 3 start the generator from
// unrelated states.
uint64_t splitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F clampColor(const Color4F& c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// The clamp comes first because advance() lets colours drift past 0..1, and a cast from outside
// the byte range would be undefined. Adding 0.5 rounds to nearest: 0.5 at scale 255 gives 128, and
// 1 gives 255, so the result does not exceed scale.
uint8_t toByte(float unit, uint8_t scale)
{
    return static_cast<uint8_t>(clamp01(unit) * static_cast<float>(scale) + 0.5f);
}

} // namespace

// --- making ------------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const ValueMap& dictionary) { return create(dictionary, ""); }

// The other two overloads end up here. An empty sourcePath means there is no template file, so
// errors use a generic name and the texture name is taken as written.
ParticleSystem* ParticleSystem::create(const ValueMap& dictionary, const std::string& sourcePath)
{
    const std::string name = sourcePath.empty() ? std::string("particle dictionary") : sourcePath;
    std::string error;
    std::optional<ParticleConfig> config = ParticleConfig::fromDictionary(dictionary, &error);
    if (!config) {
        Log::error("particles", "%s: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    std::string textureFile;
    if (!config->textureFileName.empty()) {
        textureFile = sourcePath.empty()
                          ? config->textureFileName
                          : AssetFiles::getInstance().resolveRelative(sourcePath, config->textureFileName);
    }
    auto* system = new ParticleSystem(*config, std::move(textureFile));
    // The new object has not been handed to autorelease() yet, so a failed init() is undone with a
    // plain delete.
    if (!system->init()) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::create(const std::string& plistPath)
{
    std::string error;
    const std::optional<Value> root = PlistReader::readFile(plistPath, &error);
    if (!root) {
        Log::error("particles", "%s", error.c_str());
        return nullptr;
    }
    // Template settings are looked up by key, so a plist whose root is an array or a plain value
    // is refused before asMap() is used.
    if (root->getType() != Value::Type::Map) {
        Log::error("particles", "%s: the root is not a <dict>", plistPath.c_str());
        return nullptr;
    }
    return create(root->asMap(), plistPath);
}

ParticleSystem::ParticleSystem(const ParticleConfig& c, std::string texture)
    : config(c), textureFile(std::move(texture))
{
    // Everything a frame needs is allocated now, so running and drawing allocate nothing.
    const auto total = static_cast<size_t>(config.totalParticles);
    particles.reserve(total);
    // Each particle is drawn as a quad with four corners and two triangles: 100 particles need 400
    // vertices and 600 indices.
    vertices.reserve(total * 4);
    indices.reserve(total * 6);
    // A timed effect is a one-shot: it clears itself away when it is over.
    autoRemoveOnFinish = config.duration >= 0;
    // The n-th effect made in a run gets seed n, so two effects from one template scatter
    // differently, while runs that create effects in the same order give them the same seeds.
    setRandomSeed(++effectsMade);
}

// Defined here because the header only forward-declares SpriteFrame, and destroying the RefPtr
// member can need the complete type.
ParticleSystem::~ParticleSystem() = default;

// --- the particle image ------------------------------------------------------------------------

void ParticleSystem::setDisplayFrame(SpriteFrame* f)
{
    frame = f;
    DamageTracker::markDirty();
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    DamageTracker::markDirty();
    // Null drops the picture. If the template's own file has not been tried yet, the next draw()
    // loads it; otherwise nothing is drawn until a new picture is set.
    if (!texture) {
        frame = nullptr;
        return;
    }
    const Size s = texture->getContentSize();
    // A bare texture is wrapped in a frame covering its whole content, so draw() has a single path
    // for both kinds of picture.
    frame = SpriteFrame::create(texture, Rect(0, 0, s.width, s.height));
}

Texture2D* ParticleSystem::getTexture() const { return frame ? frame->getTexture() : nullptr; }

// --- running -----------------------------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    // elapsed stays as it is, and emission begins again only through resetSystem(). The owed
    // fraction is dropped so that it cannot count towards a later start.
    active = false;
    owed = 0;
}

// The random state is kept, so a restarted effect scatters differently unless setRandomSeed() is
// called again.
void ParticleSystem::resetSystem()
{
    active = true;
    elapsed = 0;
    owed = 0;
    // Checked before clear(), while it is still known whether there was something on screen to
    // wipe.
    if (!particles.empty()) DamageTracker::markDirty();
    particles.clear();
}

void ParticleSystem::setRandomSeed(uint64_t seed)
{
    randomState = splitMix(seed);
    // Shifting and xoring 0 gives 0 again, so random11() would return -1 for ever.
    if (randomState == 0) randomState = 0x9E3779B97F4A7C15ull; // the generator must not hold 0
}

float ParticleSystem::random11()
{
    // xorshift64*: small, fast and good enough for where a spark goes.
    randomState ^= randomState >> 12;
    randomState ^= randomState << 25;
    randomState ^= randomState >> 27;
    const uint64_t r = randomState * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits, as many as a float holds exactly, and maps them linearly: 0 gives -1,
    // 8388608 gives 0 and 16777215 gives just under 1.
    return static_cast<float>(r >> 40) * (2.0f / 16777216.0f) - 1.0f; // [-1, 1)
}

void ParticleSystem::setTotalParticles(int total)
{
    if (total < 1) return;
    config.totalParticles = total;
    const auto n = static_cast<size_t>(total);
    if (particles.size() > n) {
        // Cuts from the back of the pool. Because update() fills gaps with the last particle,
        // those cut are not necessarily the youngest.
        particles.resize(n);
        DamageTracker::markDirty();
    }
    // Keeps the promise that a frame allocates nothing after the pool grows. reserve() does not
    // shrink, so a smaller pool keeps its memory.
    particles.reserve(n);
    vertices.reserve(n * 4);
    indices.reserve(n * 6);
}

// Like the setters below, this changes only config, which initParticle() reads at birth. Particles
// already alive keep the values they were given.
void ParticleSystem::setStartColor(const Color4F& c, const Color4F& variance)
{
    config.startColor = c;
    config.startColorVar = variance;
}

void ParticleSystem::setEndColor(const Color4F& c, const Color4F& variance)
{
    config.endColor = c;
    config.endColorVar = variance;
}

void ParticleSystem::setRadialAccel(float accel, float variance)
{
    config.gravity.radialAccel = accel;
    config.gravity.radialAccelVar = variance;
}

void ParticleSystem::setTangentialAccel(float accel, float variance)
{
    config.gravity.tangentialAccel = accel;
    config.gravity.tangentialAccelVar = variance;
}

void ParticleSystem::setStartRadius(float r, float variance)
{
    config.radius.startRadius = r;
    config.radius.startRadiusVar = variance;
}

void ParticleSystem::setEndRadius(float r, float variance)
{
    // A value of exactly SAME_AS_START makes each particle keep its own start radius, and the
    // variance is then ignored.
    config.radius.endRadius = r;
    config.radius.endRadiusVar = variance;
}

void ParticleSystem::setRotatePerSecond(float degrees, float variance)
{
    config.radius.rotatePerSecond = degrees;
    config.radius.rotatePerSecondVar = variance;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

// Mirrors the conditions in update(), so the two must change together. An effect stopped with no
// particles left still needs one more update() if it has to leave its parent.
bool ParticleSystem::isUpdateIdle() const
{
    // Stopped and empty: update() would change nothing, unless it is to take itself away.
    return !active && particles.empty() && !(autoRemoveOnFinish && getParent());
}

// Emission runs first and the loop then steps the whole pool, so a particle made in this frame has
// already aged and moved by dt when it is first drawn.
void ParticleSystem::update(float dt)
{
    // Live particles move, fade or die this frame; new ones appear where there were none.
    if (!particles.empty()) DamageTracker::markDirty();
    if (active) {
        if (config.emissionRate > 0 && !isFull()) {
            // The fraction carries over between frames: at 90 per second and a dt of 1/60, owed
            // reaches 1.5, one particle is made and 0.5 stays, and the next frame makes two.
            owed += static_cast<double>(dt) * config.emissionRate;
            const double due = std::floor(owed + kTimeEpsilon);
            if (due >= 1) {
                // The slack can round due up to slightly more than owed, which would leave a tiny
                // negative debt without the max.
                owed = std::max(0.0, owed - due);
                // Capped while still a double, so that a huge rate or a long dt cannot overflow
                // the int.
                emit(static_cast<int>(std::min(due, static_cast<double>(config.totalParticles))));
            }
        } else {
            owed = 0; // a full pool drops what falls due; no burst when room frees up
        }
        elapsed += dt;
        // Tested after emitting, so the frame in which the duration runs out still makes its
        // particles.
        if (config.duration >= 0 && elapsed + kTimeEpsilon >= config.duration) stopSystem();
    }

    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeEpsilon) {
            // The order of particles does not matter: the last one fills the gap.
            p = particles.back();
            // i is not advanced here: the slot now holds the former last particle, which has not
            // been stepped this frame.
            particles.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }

    // The mark at the top misses a pool that was empty when the frame began; this one covers
    // particles born during it.
    if (!particles.empty()) DamageTracker::markDirty();
    if (!active && particles.empty() && autoRemoveOnFinish && getParent()) {
        // Kept alive until the frame is over: this runs inside our own update.
        retain();
        autorelease();
        removeFromParent();
    }
}

// The origin is worked out once per call, so particles born in the same frame share it and differ
// by their own offset. Grouped leaves it at the default, because draw() applies the emitter's
// current transform instead.
void ParticleSystem::emit(int count)
{
    Vec2 origin;
    switch (positionType) {
    case PositionType::Parent: origin = getNodeToParentTransform().apply({0, 0}); break;
    case PositionType::World: origin = getNodeToWorldTransform().apply({0, 0}); break;
    case PositionType::Grouped: break;
    }
    // Fullness is checked again for each particle, so the pool stays within totalParticles and
    // emplace_back() stays within the reserved capacity.
    for (int i = 0; i < count && !isFull(); ++i) {
        particles.emplace_back();
        initParticle(particles.back(), origin);
    }
}

// Each random11() call moves the generator on, so adding or removing a draw here changes every
// later value that a given seed produces.
void ParticleSystem::initParticle(Particle& p, const Vec2& origin)
{
    const float life = std::max(0.0f, config.life + config.lifeVar * random11());
    p.timeToLive = life;
    // Turns a total change over the whole life into a change per second. A life of 0 would divide
    // by zero; its rates become 0 and the particle dies in the same update().
    const float perSecond = life > 0 ? 1.0f / life : 0.0f;
    p.origin = origin;
    const Vec2 spread(config.posVar.x * random11(), config.posVar.y * random11());
    p.offset = spread;

    auto vary = [this](const Color4F& c, const Color4F& v) {
        return clampColor(
            {c.r + v.r * random11(), c.g + v.g * random11(), c.b + v.b * random11(), c.a + v.a * random11()});
    };
    const Color4F start = vary(config.startColor, config.startColorVar);
    const Color4F end = vary(config.endColor, config.endColorVar);
    p.color = start;
    // Example: alpha from 1 to 0 over a life of 2 seconds gives -0.5 per second.
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    const float startSize = std::max(0.0f, config.startSize + config.startSizeVar * random11());
    // Only exactly -1 means "same as start"; another negative result, such as -2, is raised to 0
    // and the particle shrinks away.
    const float endSize = config.endSize == ParticleConfig::SAME_AS_START
                              ? startSize
                              : std::max(0.0f, config.endSize + config.endSizeVar * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * perSecond;

    const float startSpin = config.startSpin + config.startSpinVar * random11();
    // Drawn separately from the start spin, so with an end spin of 0 and no variance, particles
    // born at various angles all turn towards 0 during their lives.
    const float endSpin = config.endSpin + config.endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    const float angle = (config.angle + config.angleVar * random11()) * kDegToRad;
    if (config.mode == EmitterMode::Gravity) {
        const ParticleConfig::Gravity& g = config.gravity;
        const float speed = g.speed + g.speedVar * random11();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = g.radialAccel + g.radialAccelVar * random11();
        p.tangentialAccel = g.tangentialAccel + g.tangentialAccelVar * random11();
        // Without movement there is no direction, so the start spin stays. The angle is negated
        // because rotation is clockwise: travel straight up is 90 degrees anticlockwise, hence
        // -90. deltaRotation still comes from the spins.
        if (g.rotationIsDir && (p.velocity.x != 0 || p.velocity.y != 0))
            p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
    } else {
        const ParticleConfig::Radius& r = config.radius;
        const float startRadius = r.startRadius + r.startRadiusVar * random11();
        const float endRadius = r.endRadius == ParticleConfig::SAME_AS_START
                                    ? startRadius
                                    : r.endRadius + r.endRadiusVar * random11();
        p.centre = spread;
        p.angle = angle;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.radiansPerSecond = (r.rotatePerSecond + r.rotatePerSecondVar * random11()) * kDegToRad;
        // Replaces the offset set above with the point on the circle, using the same formula as
        // advance(). With angle 0, radius 50 and no spread it starts at (-50, 0) and travels
        // towards +x as the radius shrinks.
        p.offset = p.centre - Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
}

void ParticleSystem::advance(Particle& p, float dt)
{
    if (config.mode == EmitterMode::Gravity) {
        // Radial pushes away from the birth point, tangential turns anticlockwise around it.
        const Vec2 radial = p.offset.normalized();
        // The radial direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config.gravity.gravity;
        p.velocity += accel * dt;
        // Uses the velocity just updated, so the acceleration already affects the position in the
        // same step.
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.offset = p.centre - Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Colours are not clamped here; toByte() does that when drawing.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// --- drawing -----------------------------------------------------------------------------------

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                           const Color3B& parentColor)
{
    // draw() receives only the emitter's own transform, yet Parent particles have origins in the
    // parent's space, so the parent's transform is saved before the node is visited.
    parentToDesign = parentTransform;
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& tint)
{
    if (particles.empty() || opacity == 0) return;
    if (!frame && !textureFile.empty() && !textureTried) {
        textureTried = true; // a missing image is reported once by the cache, not every frame
        if (TextureCache* cache = FrameLoop::getInstance()->getTextureCache()) setTexture(cache->addImage(textureFile));
    }
    Texture2D* texture = getTexture();
    // The pixel sizes are divisors for the texture coordinates below, so zero must not get past
    // this point.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;

    // Texture coordinates of the corners bottom-left, bottom-right, top-right, top-left.
    const Rect region = frame->getRegionInTexture();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Pixels become fractions of the texture: a region from 64 to 128 in a texture 256 wide gives
    // 0.25 to 0.5.
    const float u0 = region.getMinX() / tw, u1 = region.getMaxX() / tw;
    const float v0 = region.getMinY() / th, v1 = region.getMaxY() / th;
    Vec2 uv[4];
    if (!frame->isRotated()) {
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    } else {
        // The picture lies turned a quarter clockwise in the texture, so its bottom edge is read
        // from the region's left side and its top edge from the right.
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    // The picture keeps its shape; the particle's size is its longer side.
    const Size picture = frame->getRect().size;
    const float longer = std::max(picture.width, picture.height);
    if (longer <= 0) return;
    // Half extents for a particle of size 1: a 64 by 32 picture gives 0.5 and 0.25, so size 20 is
    // drawn 20 by 10.
    const float halfW = picture.width / longer / 2, halfH = picture.height / longer / 2;

    // Where the particles' origins are: the parent's, the scene's or the emitter's own space.
    // Offsets are in the emitter's units, so its scale and rotation apply to every particle.
    const AffineTransform originToDesign = positionType == PositionType::Parent  ? parentToDesign
                                           : positionType == PositionType::World ? AffineTransform()
                                                                                 : world;
    // Applies the emitter's scale and turn without its translation, since base already holds the
    // position and would otherwise be shifted twice.
    auto linear = [&world](Vec2 v) { return Vec2(world.a * v.x + world.c * v.y, world.b * v.x + world.d * v.y); };

    const size_t n = particles.size();
    // Sized to the live particles exactly, because the renderer is handed the whole vectors and
    // leftovers from a fuller frame would be drawn too.
    vertices.resize(n * 4);
    indices.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        const Vec2 base = originToDesign.apply(p.origin);
        const float hx = p.size * halfW, hy = p.size * halfH;
        const float rad = p.rotation * kDegToRad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        const Color4B c{toByte(p.color.r, tint.r), toByte(p.color.g, tint.g), toByte(p.color.b, tint.b),
                        toByte(p.color.a, opacity)};
        Vertex* v = &vertices[i * 4];
        for (int k = 0; k < 4; ++k) {
            // Clockwise turn, as node rotation turns.
            const Vec2 turned(corners[k].x * cs + corners[k].y * sn, -corners[k].x * sn + corners[k].y * cs);
            // The corner is turned around the particle's own middle first, and the emitter's scale
            // and rotation then apply to offset and corner together.
            v[k].position = base + linear(p.offset + turned);
            v[k].texCoord = uv[k];
            v[k].color = c;
        }
        const int first = static_cast<int>(i * 4);
        int* index = &indices[i * 6];
        // Two triangles share the diagonal from bottom-left to top-right: the third particle
        // starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first;
        index[4] = first + 2;
        index[5] = first + 3;
    }
    renderer.drawTriangles(texture, vertices, indices, config.blend);
}

} // namespace engine
