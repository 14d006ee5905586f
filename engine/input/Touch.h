// One finger on the screen, in design units (y up).
#pragma once

#include "engine/input/KeyCode.h"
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

} // namespace engine
