// The background picture behind everything on the game screen.
#pragma once

#include "app/BaseLayer.h"

class BackLayer final : public BaseLayer {
public:
    static BackLayer* create();
    bool init() override;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BackLayer() = default;
};
