// The launcher at the bottom of the board and its aim arrow; the board turns the whole node
// (rotation 0 points the arrow straight up, positive turns it clockwise).
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class Shooter final : public engine::Node {
public:
    static Shooter* createShooter();
    bool init() override;
    // Tints the arrow.
    void setLineColor(const engine::Color3B& color);
    engine::Sprite* getAimArrow() const { return aimArrow; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Shooter() = default;
    engine::Sprite* aimArrow = nullptr; // child, stands above the launcher
};
