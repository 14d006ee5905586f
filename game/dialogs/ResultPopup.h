// What the level-complete and the game-over popups share: the panel and its title, the Restart
// and Back buttons with the popup's own third one (Next or Shop), the fade that brings them in
// one by one before an ad, and the swallowing touches that reach only the buttons.
#pragma once

#include "app/BaseLayer.h"
#include "dialogs/DialogTouches.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine

class ResultPopup : public BaseLayer {
public:
    // Registers the swallowing touch listener.
    void onEnter() override;
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    // Nothing in the game calls it: the game scene handles the back key while tag 3007 shows.
    virtual void keyBackEvent();

    // The last fade: Back, then 0.5 s later the ad.
    void showMenu();
    void showAD();
    // Click, then the level again.
    void goRestart(engine::RefCounted* sender);
    // Click, then the level select.
    void goMainMenu(engine::RefCounted* sender);

    engine::Menu* getMenu() const { return menu; }
    engine::MenuItemImage* getRestartItem() const { return restartItem; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    engine::MenuItemImage* getWatchItem() const { return watchItem; }

    // The badge under the buttons that shows the creep speed when it is not 100 %.
    static constexpr int TAG_CREEP_BADGE = 3050;

protected:
    ResultPopup() = default;

    // The panel, stretched to the screen's height, at the popup's centre, with the creep badge.
    void addPanel();
    void addCreepBadge();
    // The title picture near the top of the panel; returns it.
    engine::Sprite* addTitle(const std::string& image);
    // Restart at `restartAt`, Back on the left, the third button (`thirdImage`, `onThird`) on the
    // right, all hidden; Restart starts fading in at once and `afterRestart` runs once it shows.
    // Returns the third button.
    engine::MenuItemImage* addButtons(const engine::Vec2& restartAt, const std::string& thirdImage,
                                      std::function<void(engine::RefCounted*)> onThird,
                                      std::function<void()> afterRestart);
    // Fades `item` in over 0.35 s, then runs `next`.
    void fadeInThen(engine::Node* item, std::function<void()> next);

private:
    engine::Menu* menu = nullptr; // holds the buttons
    MenuTouches menuTouches;
    engine::MenuItemImage* restartItem = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::MenuItemImage* watchItem = nullptr; // "Best game", while games are kept
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
