// The loading screen: the background and "LOADING...", the singletons and particle templates made
// 1/30 s after it starts, and the main menu 2 s after it starts.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class Scene;
}

class LoadingScene final : public BaseLayer {
public:
    // A new scene holding one loading screen.
    static engine::Scene* scene();
    static LoadingScene* create();

    bool init() override;
    void appStart(float dt);
    void starScene(float dt);

    static constexpr float PRELOAD_DELAY = 1.0f / 30; // seconds after the screen starts
    static constexpr float MOVE_ON_DELAY = 2.0f;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    LoadingScene() = default;
};
