// The card that brings in a kind the player has not met yet: the kind's help entry, drawn as the
// help list draws it, over the board before the level's "Ready?". A level with several new kinds
// shows one card after another in the order of the help list; a tap (or the back key, Enter or
// Space, which the game scene passes on) turns to the next, and after the last the level starts.
// A kind is remembered as met, under "SEEN_" and its help title key, once its card is turned.
#pragma once

#include "app/BaseLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine
class BubbleMap;

class NewKindCard final : public BaseLayer {
public:
    // Whether levels show cards at all. Off until the game turns it on: the player's game does,
    // while the bot, the simulator and tests play without them so that their runs stay the same.
    static void setEnabled(bool on);
    static bool isEnabled();

    // The help entries (HelpListLayer::entryAt) of the kinds on `map` that no card has shown yet,
    // in the order of the help list, each once.
    static std::vector<int> entriesToShow(const BubbleMap& map);
    // The save key that remembers that the card of help entry `entry` was read.
    static std::string seenKey(int entry);

    // Autoreleased, or null when `entries` is empty. `onDone` runs once, after the last card is
    // turned, just before this layer leaves its parent.
    static NewKindCard* create(std::vector<int> entries, std::function<void()> onDone);
    bool init(std::vector<int> entries, std::function<void()> onDone);
    using engine::Layer::init;
    void onEnter() override;

    // Remembers the card on screen as read and shows the next one, or ends.
    void turn();
    // The help entry on screen; 0 once the last card is turned.
    int getShownEntry() const { return shown < entries.size() ? entries[shown] : 0; }

    // Every touch stops here; lifting the finger turns the card.
    bool onTouchBegan(engine::Touch*) { return true; }
    void onTouchMoved(engine::Touch*) {}
    void onTouchEnded(engine::Touch*) { turn(); }
    void onTouchCancelled(engine::Touch*) {}

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    NewKindCard() = default;
    void showPage();

    std::vector<int> entries;
    size_t shown = 0;                                            // index into entries of the card on screen
    std::function<void()> onDone;                                // cleared once run
    engine::Node* page = nullptr;                                // the card on screen, our child
    engine::EventListenerTouchOneByOne* touchListener = nullptr; // owned by the dispatcher
    static bool enabled;
};
