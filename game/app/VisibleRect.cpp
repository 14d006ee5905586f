// Points of the visible part of the design area, and the screen metrics.
#include "app/VisibleRect.h"

#include "engine/scene/FrameLoop.h"

using engine::Rect;
using engine::Vec2;

// Each point getter first refreshes the shared rectangle from the frame loop, then works out its
// edge, corner or centre from origin and size. No getter relies on a value left by an earlier
// call. The y axis points up, so top points add the height and bottom points use the origin's y.
// screenMetrics reads the frame loop directly and leaves the rectangle alone.
Rect VisibleRect::s_visibleRect;

ScreenMetrics VisibleRect::screenMetrics()
{
    engine::FrameLoop* frameLoop = engine::FrameLoop::getInstance();
    ScreenMetrics m;
    m.designSize = frameLoop->getDesignResolutionSize();
    m.visibleSize = frameLoop->getVisibleSize();
    m.visibleOrigin = frameLoop->getVisibleOrigin();
    const engine::Size win = frameLoop->getWinSize();
    m.winWidth = static_cast<int>(win.width);
    m.winHeight = static_cast<int>(win.height);
    // The scale comes from the truncated width: a window 720.9 wide counts as 720 and gives 1.5.
    m.winScaleX = static_cast<float>(m.winWidth) / 480.0f;
    m.winScaleY = static_cast<float>(m.winHeight) / 720.0f;
    return m;
}

// Despite the name, nothing is skipped after the first call, so a changed view shows up in the
// next getter call.
void VisibleRect::lazyInit() { s_visibleRect = engine::FrameLoop::getInstance()->getVisibleRect(); }

Rect VisibleRect::getVisibleRect()
{
    lazyInit();
    return s_visibleRect;
}

Vec2 VisibleRect::left()
{
    lazyInit();
    return {s_visibleRect.origin.x, s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

Vec2 VisibleRect::right()
{
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

Vec2 VisibleRect::top()
{
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2, s_visibleRect.origin.y + s_visibleRect.size.height};
}

Vec2 VisibleRect::bottom()
{
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2, s_visibleRect.origin.y};
}

Vec2 VisibleRect::center()
{
    lazyInit();
    // The origin has to be added: with origin (10, 20) and size 460 x 680 the centre is (240,
    // 360), not (230, 340).
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2,
            s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

Vec2 VisibleRect::leftTop()
{
    lazyInit();
    return {s_visibleRect.origin.x, s_visibleRect.origin.y + s_visibleRect.size.height};
}

Vec2 VisibleRect::rightTop()
{
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y + s_visibleRect.size.height};
}

Vec2 VisibleRect::leftBottom()
{
    lazyInit();
    return s_visibleRect.origin;
}

Vec2 VisibleRect::rightBottom()
{
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y};
}
