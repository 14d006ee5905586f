// The pause popup: Resume, Back and the music and sound switches over a panel. Building it
// freezes the whole game (every per-frame update above the engine's own, every running action)
// except the popup itself; the freeze ends when the popup leaves the screen, for whatever reason.
#pragma once

#include "app/BaseLayer.h"
#include "dialogs/DialogTouches.h"

#include <set>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine

class BubbleLayerPlayPopup final : public BaseLayer {
public:
    // Autoreleased, or null when it cannot be made. The pause starts here, not when first drawn.
    static BubbleLayerPlayPopup* create();

    ~BubbleLayerPlayPopup() override;
    // Registers the swallowing touch listener.
    void onEnter() override;
    // Resumes everything the popup paused and clears the host bridge's pause flag.
    void onExit() override;
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    // The same as goResume; nothing in the game calls it (the game scene removes tag 3003).
    virtual void keyBackEvent();

    void addPopupMenu();
    // Click, then the board removes this popup (tag 3003).
    void goResume(engine::RefCounted* sender);
    // Click, then the level select without a transition.
    void goMainMenu(engine::RefCounted* sender);
    void menuMusicCallback(engine::RefCounted* item);
    void menuSoundCallback(engine::RefCounted* item);
    // Fresh sprites of the switches' current pictures.
    engine::Sprite* getMusicImage();
    engine::Sprite* getSoundImage();
    // The fade sequence: Resume, then Sound, then Music, then Back, 0.35 s each; 0.5 s later the ad.
    void showSound();
    void showMusic();
    void showMenu();
    void showAD();

    engine::Menu* getMenu() const { return menu; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    engine::MenuItemImage* getMusicItem() const { return musicItem; }
    engine::MenuItemImage* getSoundItem() const { return soundItem; }
    // Opens the options screen over the popup; the game stays frozen under it.
    engine::MenuItemImage* getOptionsItem() const { return optionsItem; }
    engine::MenuItemImage* getResumeItem() const { return resumeItem; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleLayerPlayPopup() = default;
    void fadeInThen(engine::Node* item, void (BubbleLayerPlayPopup::*next)());
    // Undoes the freeze once (leaving the screen, or a popup dropped without being shown).
    void endPause();

    engine::Menu* menu = nullptr; // holds the four buttons
    MenuTouches menuTouches;
    engine::MenuItemImage* backItem = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::MenuItemImage* resumeItem = nullptr;
    engine::MenuItemImage* optionsItem = nullptr; // fades in with Back
    std::set<const void*> pausedTargets;          // scheduler targets this popup paused
    // Nodes whose actions this popup paused, held so that none goes away before it is resumed.
    std::vector<engine::RefPtr<engine::Node>> pausedActionTargets;
    bool pauseHeld = false; // the freeze is on and not yet undone
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
