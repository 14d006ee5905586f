// The help overlay: a scrolling list that explains the controls, the items and every special
// bubble; it takes every touch while it is open and leaves by its back button.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class EventListener;
}

class HelpListLayer;

class HelpMain final : public BaseLayer {
public:
    static HelpMain* create();
    bool init() override;
    void onEnter() override;

    void menuCloseCallback(engine::RefCounted* sender);

    HelpListLayer* getHelpList() const { return helpList; }

    static constexpr int TAG_HELP_LAYER = 3005;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    HelpMain() = default;

    HelpListLayer* helpList = nullptr; // our child
    // Takes every touch while we are on screen; held by the dispatcher.
};
