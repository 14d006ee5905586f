// Points of the visible part of the design area, for placing widgets against the real screen
// edges, and the screen metrics that layers and board nodes keep. Every call reads the view's
// current state first.
#pragma once

#include "engine/math/Geometry.h"

// The screen as the game lays itself out on it, in design units.
struct ScreenMetrics {
    engine::Size designSize;            // the design resolution, 480 x 720
    engine::Size visibleSize;           // the visible part of the design area
    engine::Vec2 visibleOrigin;         // its lower-left corner
    int winWidth = 0, winHeight = 0;    // the window size, truncated
    float winScaleX = 1, winScaleY = 1; // winWidth / 480, winHeight / 720
};

class VisibleRect final {
public:
    // The one place the game reads its screen metrics from.
    static ScreenMetrics screenMetrics();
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
