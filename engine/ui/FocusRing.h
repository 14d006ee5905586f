// The visible focus: four glowing corners around the focused button, breathing gently. It is a
// child of the group it marks and sits above its buttons.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class FocusRing final : public Node {
public:
    // The corner picture is KeyFocus::getRingCorner(); with none the ring draws nothing.
    static FocusRing* create();
    // Puts the corners on a box in the parent's space, a little outside it.
    void surround(const Rect& box);

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    FocusRing() = default;
    bool init() override;
    Sprite* corners[4] = {nullptr, nullptr, nullptr, nullptr}; // children
};

} // namespace engine
