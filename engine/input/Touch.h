// One finger on the screen, in design units (y up).
#pragma once

#include "engine/math/Geometry.h"

namespace engine {

class Touch final {
public:
    Touch(int id, const Vec2& location) : id(id), location(location), previous(location), start(location) {}
    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
    void moveTo(const Vec2& p)
    {
        previous = location;
        location = p;
    }

private:
    int id;
    Vec2 location, previous, start;
};

// Key codes the game sees. The back key is 6, as the phone's back button arrives.
namespace KeyCode {
inline constexpr int Back = 6;
inline constexpr int Enter = 35;
inline constexpr int Space = 59;
inline constexpr int Right = 27;
inline constexpr int F = 129;
inline constexpr int Unknown = 0;
} // namespace KeyCode

} // namespace engine
