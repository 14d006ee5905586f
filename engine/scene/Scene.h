// A scene: the root of what is on screen. It covers the visible area.
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Scene() = default;
};

} // namespace engine
