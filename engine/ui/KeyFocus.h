// Playing the menus by keys: the arrow keys (or a pad's d-pad and stick) move a visible focus
// from button to button, and Enter (or a pad's A) presses the focused one. Every group of
// buttons shown registers here while it is on screen; the newest one that is showing answers
// the keys, so a popup takes them over from the screen under it and hands them back as it goes.
#pragma once

#include "engine/math/Geometry.h"

#include <string>
#include <vector>

namespace engine {

class KeyFocus final {
public:
    class Group {
    public:
        virtual ~Group();
        // False while the group should not answer (hidden, switched off, not on screen).
        virtual bool isKeyFocusActive() const = 0;
    };
    // A group registers as it comes on screen and leaves as it goes.
    static void enter(Group* group);
    static void leave(Group* group);
    // The group that answers the keys now, null when none does (the board plays by keys then).
    static Group* top();
    // One key press is taken by one handler only: the first to ask for the press being
    // delivered gets true, the others false. Whatever a press opens or closes, it does not
    // press a second button in the screen that takes over.
    static bool takeKey();

    // The target an arrow leads to from target `from`, among boxes in one space: the nearest
    // whose centre lies in that direction (within 60 degrees of it), or -1. With no target yet
    // (`from` = -1), the first.
    static int pickInDirection(const std::vector<Rect>& targets, int from, int dx, int dy);

    // The picture of the focus ring's top-left corner (the game names its own); the other three
    // corners are it mirrored.
    static void setRingCorner(const std::string& path) { ringCorner() = path; }
    static const std::string& getRingCorner() { return ringCorner(); }

private:
    static std::string& ringCorner();
};

} // namespace engine
