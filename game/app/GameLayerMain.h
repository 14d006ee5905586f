// The frame drawn over the board: the top bar, the bottom bar and the middle piece stretched to
// fill exactly the space between them. The board places this layer's origin at the visible
// bottom centre.
#pragma once

#include "app/BaseLayer.h"

class GameLayerMain final : public BaseLayer {
public:
    static GameLayerMain* create();
    bool init() override;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    GameLayerMain() = default;
};
