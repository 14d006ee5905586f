// The shop overlay: the coin balance and both item stocks, four bundles of fire balls and waves to
// buy with coins (the bought item flies to its counter), free coins for a rewarded video, and the
// video dialog when coins are short.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class EventListener;
class Label;
} // namespace engine

class ShopMain final : public BaseLayer {
public:
    static ShopMain* create();
    bool init() override;
    void onEnter() override;

    void menuFire1Callback(engine::RefCounted* sender);
    void menuFire2Callback(engine::RefCounted* sender);
    void menuWave1Callback(engine::RefCounted* sender);
    void menuWave2Callback(engine::RefCounted* sender);
    void menuMoreGoldCallback(engine::RefCounted* sender);
    void menuCloseCallback(engine::RefCounted* sender);

    // A bought item flies from `from` to its counter at 500 units per second.
    void ShowFire(const engine::Vec2& from);
    void ShowWave(const engine::Vec2& from);
    // Shows the saved balance.
    void updateGold();

    engine::Label* getGoldLabel() const { return goldLabel; }
    engine::Label* getFireLabel() const { return fireLabel; }
    engine::Label* getWaveLabel() const { return waveLabel; }
    const engine::Vec2& getFireTarget() const { return fireTarget; }
    const engine::Vec2& getWaveTarget() const { return waveTarget; }

    static constexpr int TAG_SHOP_LAYER = 3006;
    static constexpr int TAG_VIDEO_DIALOG = 3010;
    static constexpr float FLIGHT_SPEED = 500; // units per second
    static constexpr float FLIGHT_FADE = 0.2f; // seconds

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ShopMain() = default;

    void buy(engine::RefCounted* sender, bool fire, int quantity, int price);
    void flight(const engine::Vec2& from, bool fire);

    // Children of the shop; not owned.
    engine::Label* goldLabel = nullptr;
    engine::Label* fireLabel = nullptr;
    engine::Label* waveLabel = nullptr;
    engine::Vec2 fireTarget;
    engine::Vec2 waveTarget;
    // Takes every touch while we are on screen; held by the dispatcher.
};
