// The controls screen: the key of each action and the pad's buttons, over whatever screen opened
// it. Pressing a row (a touch, or Enter on the focused row) makes it wait for a key: the next key
// pressed becomes the action's (a key another action had is swapped with it), Escape leaves it as
// it was, and a key kept for the menus or the window is refused with a word why. Modal while it
// shows: it takes every touch and the keys; the back key or its Back button closes it.
#pragma once

#include "app/BaseLayer.h"
#include "engine/ui/KeyFocus.h"
#include "services/InputSettings.h"

#include <string>

namespace engine {
class Label;
class Menu;
class MenuItemImage;
} // namespace engine

class ControlsLayer final : public BaseLayer, public engine::KeyFocus::Group {
public:
    // The one way in: add the screen to the running scene above everything else, e.g.
    // scene->addChild(ControlsLayer::create(), ControlsLayer::Z_ORDER, ControlsLayer::TAG).
    static ControlsLayer* create();
    static constexpr int TAG = 3030;
    static constexpr int Z_ORDER = 40;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // While a row waits for its key, the keys are ours rather than the buttons'.
    bool isKeyFocusActive() const override;

    // Row `row` of the key table waits for its key, as pressing it does; -1 when none waits.
    void startRebind(int row);
    int getWaitingRow() const { return waiting; }
    // What the screen shows now: a row's key, and the line under the rows.
    std::string getKeyText(int row) const;
    std::string getMessage() const;
    engine::MenuItemImage* getRowItem(int row) const { return rows[row]; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    void close();

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ControlsLayer() = default;
    void onKeyPressed(int keyCode);
    void onKeyReleased(int keyCode);
    void refresh();

    engine::Menu* menu = nullptr; // child
    engine::MenuItemImage* rows[InputSettings::BINDING_COUNT] = {};
    engine::Label* keyLabels[InputSettings::BINDING_COUNT] = {};
    engine::MenuItemImage* resetItem = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::Label* message = nullptr;
    int waiting = -1; // the row waiting for its key
};
