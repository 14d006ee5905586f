// Points of the visible part of the design area, for placing widgets against the real screen
// edges. Every call reads the view's current visible rectangle first.
#pragma once

#include "engine/math/Geometry.h"

class VisibleRect final {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

private:
    static void lazyInit();
    static engine::Rect s_visibleRect;
};
