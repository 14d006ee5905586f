// The bomb shot, with its burning fuse: it blasts the cells around what it touches.
#pragma once

#include "board/Shot.h"

namespace engine {
class ParticleSystem;
}

class ShotBomb final : public Shot {
public:
    static ShotBomb* createShot(float x, float y, float size);
    bool init(float x, float y, float size);
    using Shot::init;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ShotBomb() = default;
    engine::ParticleSystem* fuse = nullptr; // child at z-order 5
};
