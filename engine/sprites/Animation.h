// Frame animation: an Animation is a list of sprite frames with a time per frame; Animate plays
// one on a sprite. Frame i shows during [i * delay, (i + 1) * delay).
#pragma once

#include "engine/actions/IntervalActions.h"

#include <vector>

namespace engine {

class SpriteFrame;

class Animation final : public RefCounted {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames; }
    float getDelayPerUnit() const { return delayPerUnit; }
    unsigned getLoops() const { return loops; }
    // Put the sprite's first frame back when the animation ends.
    void setRestoreOriginalFrame(bool on) { restoreOriginal = on; }
    bool getRestoreOriginalFrame() const { return restoreOriginal; }
    float getDuration() const { return delayPerUnit * static_cast<float>(frames.size() * loops); }

private:
    Animation();
    ~Animation() override;
    std::vector<RefPtr<SpriteFrame>> frames;
    float delayPerUnit = 0.1f;
    unsigned loops = 1;
    bool restoreOriginal = false;
};

class Animate final : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override { return create(animation.get()); }
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation.get(); }

private:
    RefPtr<Animation> animation;
    RefPtr<SpriteFrame> original;
    int shown = -1;
};

} // namespace engine
