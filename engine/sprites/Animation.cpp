// Frame animation.
#include "engine/sprites/Animation.h"

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

// An Animation holds the frames and their timing; Animate turns the progress of an interval action
// into a frame index and hands that frame to its target sprite. startWithTarget has to run before
// update, because it resets the index last shown and remembers the frame that stop may put back.
// Clones share one Animation.
Animation::Animation() = default;
Animation::~Animation() = default;

Animation* Animation::create(const std::vector<SpriteFrame*>& list, float delay, unsigned loops)
{
    auto* a = new Animation();
    for (SpriteFrame* f : list)
        if (f) a->frames.emplace_back(f);
    a->delayPerUnit = delay;
    // Zero loops would leave update with no slots to choose from, so at least one is kept.
    a->loops = std::max(1u, loops);
    a->autorelease();
    return a;
}

Animate* Animate::create(Animation* animation)
{
    auto* a = new Animate();
    a->animation = animation;
    a->initWithDuration(animation ? animation->getDuration() : 0);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // No index equals -1, so the first update sets a frame.
    shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(t);
    original = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite || !animation || animation->getFrames().empty()) return;
    const auto& frames = animation->getFrames();
    const auto count = static_cast<int>(frames.size());
    const auto total = static_cast<double>(count) * animation->getLoops();
    // Which frame: the one whose slot contains this moment; the last one at the very end.
    int index = static_cast<int>(std::floor(t * total + 1e-6));
    // With 4 frames and 2 loops, t = 0.625 gives slot 5, which is frame 1. At t = 1 slot 8 is
    // clamped to 7, frame 3; unclamped it would wrap to frame 0.
    index = std::clamp(index, 0, static_cast<int>(total) - 1) % count;
    if (index != shown) {
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
        shown = index;
    }
}

void Animate::stop()
{
    if (animation && animation->getRestoreOriginalFrame() && original)
        if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setSpriteFrame(original.get());
    ActionInterval::stop();
}

Animate* Animate::reverse() const
{
    if (!animation) return nullptr;
    std::vector<SpriteFrame*> frames;
    for (auto it = animation->getFrames().rbegin(); it != animation->getFrames().rend(); ++it)
        frames.push_back(it->get());
    // A new Animation leaves the shared one in its own order.
    Animation* reversed = Animation::create(frames, animation->getDelayPerUnit(), animation->getLoops());
    reversed->setRestoreOriginalFrame(animation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace engine
