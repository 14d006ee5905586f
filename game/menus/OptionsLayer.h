// The options screen: a panel laid over the main menu or over the pause popup, one row a setting
// (the aim guide, the creep speed, the music and effects volumes, reduced effects, fullscreen,
// pausing on focus loss, the controls) and a Back button. Every change is saved and takes effect
// at once. It sits on the running scene and takes every touch while it is open; the screens under
// it send it their back key (closeOpen).
#pragma once

#include "app/BaseLayer.h"
#include "dialogs/DialogTouches.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine

class OptionsLayer final : public BaseLayer {
public:
    static OptionsLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Opens the screen on the running scene (once: an open one stays); returns it.
    static OptionsLayer* open();
    // Closes the open screen, if any; true when there was one (the back key's first use).
    static bool closeOpen();
    static OptionsLayer* getOpen();

    // The rows by their names, for tests: the row's value button, or its slider's knob.
    engine::MenuItemImage* getChoice(const std::string& name) const;
    // What the value button of a row shows.
    std::string getChoiceText(const std::string& name) const;
    engine::MenuItemImage* getBackItem() const { return backItem; }
    // Sets a volume row's slider to `fraction` of its way, as a drag would.
    void slideTo(const std::string& name, float fraction);

    static constexpr int TAG_OPTIONS = 3030;
    static constexpr int Z_ORDER = 40; // over the board's popups and the main menu's overlays

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    OptionsLayer() = default;

    struct Row {
        std::string name;
        engine::Label* label = nullptr;          // the row's name
        engine::MenuItemImage* choice = nullptr; // a value button
        engine::Label* value = nullptr;          // the text on it
        std::function<std::string()> show;       // the value as the button writes it
        std::function<void()> press;             // the next value
        engine::Sprite* track = nullptr;         // a slider instead
        engine::Sprite* fill = nullptr;          // its gold part, cut at the knob
        engine::Sprite* knob = nullptr;
        std::function<int()> level; // the slider's value, 0 to 100
        std::function<void(int)> setLevel;
    };

    void addChoiceRow(const std::string& name, float y, std::function<std::string()> show, std::function<void()> press);
    void addSliderRow(const std::string& name, float y, std::function<int()> level, std::function<void(int)> setLevel);
    engine::Label* addRowName(const std::string& name, float y);
    void refresh(Row& row);
    Row* rowNamed(const std::string& name);
    const Row* rowNamed(const std::string& name) const;
    // The slider row whose track or knob lies under `at` (design units), or null.
    Row* sliderAt(engine::Vec2 at);
    void drag(Row& row, engine::Vec2 at);
    void close();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    template <class Dialog>
    friend engine::EventListenerTouchOneByOne* listenForDialogTouches(Dialog* dialog);

    std::vector<Row> rows;
    engine::Menu* menu = nullptr; // the value buttons and Back
    engine::MenuItemImage* backItem = nullptr;
    MenuTouches menuTouches;
    Row* dragging = nullptr; // the slider under the finger
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
