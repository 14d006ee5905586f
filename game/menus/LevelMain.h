// The level-select screen: background, the list of 80 levels, the title, the coin balance and a
// back button; the back key returns to the main menu.
#pragma once

#include "app/BaseLayer.h"

class LevelListLayer;

class LevelMain final : public BaseLayer {
public:
    static LevelMain* create();
    bool init() override;

    void menuCloseCallback(engine::RefCounted* sender);

    LevelListLayer* getLevelList() const { return levelList; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    LevelMain() = default;

    LevelListLayer* levelList = nullptr; // our child
};
