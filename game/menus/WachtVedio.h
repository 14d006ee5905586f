// The free-coins dialog the shop opens when coins are short: a message and a button that asks the
// host for a rewarded video.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class EventListener;
}

class WachtVedio final : public BaseLayer {
public:
    static WachtVedio* create();
    bool init() override;
    void onEnter() override;

    void menuConfirmCallback(engine::RefCounted* sender);
    void menuCloseCallback(engine::RefCounted* sender);

    static constexpr int TAG_VIDEO_DIALOG = 3010;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    WachtVedio() = default;
    // Takes every touch while we are on screen; held by the dispatcher.
};
