// The stack of groups that answer the keys.
#include "engine/ui/KeyFocus.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<KeyFocus::Group*>& groups()
{
    static std::vector<KeyFocus::Group*> list; // newest last; not owned
    return list;
}

// The last press taken, and whose: the serial counts afresh with each dispatcher.
const EventDispatcher* takenFrom = nullptr;
unsigned long lastTaken = 0;

} // namespace

KeyFocus::Group::~Group() { KeyFocus::leave(this); }

void KeyFocus::enter(Group* group)
{
    leave(group);
    groups().push_back(group);
}

void KeyFocus::leave(Group* group)
{
    auto& list = groups();
    list.erase(std::remove(list.begin(), list.end(), group), list.end());
}

KeyFocus::Group* KeyFocus::top()
{
    const auto& list = groups();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isKeyFocusActive()) return *it;
    return nullptr;
}

bool KeyFocus::takeKey()
{
    const EventDispatcher* dispatcher = FrameLoop::getInstance()->getEventDispatcher();
    const unsigned long serial = dispatcher->getKeySerial();
    if (serial == lastTaken && dispatcher == takenFrom) return false;
    lastTaken = serial;
    takenFrom = dispatcher;
    return true;
}

int KeyFocus::pickInDirection(const std::vector<Rect>& targets, int from, int dx, int dy)
{
    if (targets.empty()) return -1;
    if (from < 0 || from >= static_cast<int>(targets.size())) return 0;
    const Vec2 origin(targets[from].getMidX(), targets[from].getMidY());
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        if (i == from) continue;
        const Vec2 d = Vec2(targets[i].getMidX(), targets[i].getMidY()) - origin;
        const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        const float across = std::abs(d.x * static_cast<float>(dy) - d.y * static_cast<float>(dx));
        // Within 60 degrees of the arrow: along > across * tan(30).
        if (along <= 0 || along * 1.732f < across) continue;
        // Straight ahead beats a little nearer off to the side.
        const float score = along + across * 2;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::string& KeyFocus::ringCorner()
{
    static std::string path;
    return path;
}

} // namespace engine
