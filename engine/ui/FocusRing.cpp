// The focus ring's corners.
#include "engine/ui/FocusRing.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/KeyFocus.h"

namespace engine {

namespace {
constexpr float kOutside = 2; // design units between the box and the corners' inner edges
}

FocusRing* FocusRing::create() { return engine::create<FocusRing>(); }

// Slots run top-left, top-right, bottom-left, bottom-right, so odd indices are mirrored sideways
// and 2 and 3 upside down; surround() relies on the same order.
bool FocusRing::init()
{
    if (!Node::init()) return false;
    const std::string& path = KeyFocus::getRingCorner();
    // Without a picture the ring is still created, with four null slots that surround() passes
    // over.
    if (path.empty()) return true;
    for (int i = 0; i < 4; ++i) {
        Sprite* corner = Sprite::create(path);
        if (!corner) continue;
        corner->setFlippedX(i == 1 || i == 3);
        corner->setFlippedY(i >= 2);
        corner->runAction(
            RepeatForever::create(Sequence::create({FadeTo::create(0.6f, 200), FadeTo::create(0.6f, 255)})));
        addChild(corner);
        corners[i] = corner;
    }
    return true;
}

void FocusRing::surround(const Rect& box)
{
    // The ring itself stays at its parent's origin, so the box's coordinates serve unchanged as
    // the corners' positions. A box from x = 10 to 50 puts them at 8 and 52.
    setPosition(0, 0);
    const float left = box.getMinX() - kOutside, right = box.getMaxX() + kOutside;
    const float bottom = box.getMinY() - kOutside, top = box.getMaxY() + kOutside;
    for (int i = 0; i < 4; ++i) {
        if (!corners[i]) continue;
        const bool isRight = i == 1 || i == 3, isBottom = i >= 2;
        // Each corner's inner point is at the box's corner: anchor it there.
        corners[i]->setAnchorPoint(Vec2(isRight ? 1.f : 0.f, isBottom ? 0.f : 1.f));
        corners[i]->setPosition(isRight ? right : left, isBottom ? bottom : top);
    }
}

} // namespace engine
