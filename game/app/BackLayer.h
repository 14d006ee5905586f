// The background picture behind everything on the game screen.
#pragma once

#include "app/BaseLayer.h"

class BackLayer final : public BaseLayer {
public:
    static BackLayer* create();
    bool init() override;

private:
    BackLayer() = default;
};
