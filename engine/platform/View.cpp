// The view and its design-resolution mapping.
#include "engine/platform/View.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
// A function-local static is built at first use, so a factory can be set even while other files'
// globals are still being initialised.
std::function<View*()>& defaultFactory()
{
    static std::function<View*()> factory;
    return factory;
}
SurfaceAttributes& surfaceAttributes()
{
    static SurfaceAttributes attributes;
    return attributes;
}
} // namespace

View::View(std::unique_ptr<Platform> p) : platform(std::move(p)) {}
View::~View() = default;

View* View::createWithPlatform(std::unique_ptr<Platform> p)
{
    // A null platform gives a null view, so the result of a failed platform creation can be passed
    // straight in.
    if (!p) return nullptr;
    auto* view = new View(std::move(p));
    view->autorelease();
    return view;
}

View* View::createHeadless(int width, int height)
{
    std::string error;
    auto platform = createHeadlessPlatform(width, height, &error);
    if (!platform) {
        Log::error("view", "cannot make a %dx%d headless surface: %s", width, height, error.c_str());
        return nullptr;
    }
    return createWithPlatform(std::move(platform));
}

View* View::createDefault()
{
    // The factory's answer is final: if it returns null, no headless view is made in its place.
    if (defaultFactory()) return defaultFactory()();
    return createHeadless(480, 720);
}

void View::setDefaultFactory(std::function<View*()> factory) { defaultFactory() = std::move(factory); }

void View::setSurfaceAttributes(const SurfaceAttributes& a) { surfaceAttributes() = a; }

SurfaceAttributes View::getSurfaceAttributes() { return surfaceAttributes(); }

Size View::getFrameSize() const { return platform->getFrameSize(); }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy p)
{
    // A size that isn't positive leaves both the old size and the old policy in force, which keeps
    // zero out of the divisions by the design size and scale.
    if (width <= 0 || height <= 0) return;
    designSize = {width, height};
    policy = p;
}

float View::getScale() const
{
    const Size frame = getFrameSize();
    switch (policy) {
    case ResolutionPolicy::FixedWidth: {
        // The whole visible area fits: the width spans the surface unless the height is held
        // below what the surface's shape would show.
        const Size visible = getVisibleSize();
        // Example: a 960 x 960 surface with a minimum height of 640 shows 480 x 640 units; the
        // ratios are 2 and 1.5, and the smaller, 1.5, lets both sides fit.
        return std::min(frame.width / visible.width, frame.height / visible.height);
    }
    // Must not ask getVisibleSize, which calls getScale for this policy; the two would recurse
    // without end.
    case ResolutionPolicy::FixedHeight: return frame.height / designSize.height;
    }
    return 1;
}

void View::setVisibleHeightRange(float minHeight, float maxHeight)
{
    minVisibleHeight = std::max(0.0f, minHeight);
    // A maximum below the minimum is raised to it, so (700, 600) pins the height at 700. Zero or
    // less means no maximum.
    maxVisibleHeight = maxHeight > 0 ? std::max(maxHeight, minVisibleHeight) : 0;
}

void View::holdVisibleHeight(bool hold)
{
    // Cleared first, because getVisibleSize returns a held height as it stands; holding again
    // would otherwise keep the old value instead of measuring the present surface.
    heldVisibleHeight = 0;
    if (hold) heldVisibleHeight = getVisibleSize().height;
}

Size View::getVisibleSize() const
{
    const Size frame = getFrameSize();
    switch (policy) {
    case ResolutionPolicy::FixedWidth: {
        if (heldVisibleHeight > 0) return {designSize.width, heldVisibleHeight};
        // A surface of no width falls back to the design height instead of dividing by zero. The
        // bounds below still apply to it, but not to a held height, which has already returned.
        float height = frame.width > 0 ? frame.height * designSize.width / frame.width : designSize.height;
        if (minVisibleHeight > 0) height = std::max(height, minVisibleHeight);
        if (maxVisibleHeight > 0) height = std::min(height, maxVisibleHeight);
        return {designSize.width, height};
    }
    case ResolutionPolicy::FixedHeight: return {frame.width / getScale(), designSize.height};
    }
    return designSize;
}

Vec2 View::getVisibleOrigin() const { return {0, 0}; }

Rect View::getViewportRect() const
{
    const Size frame = getFrameSize();
    const Size visible = getVisibleSize();
    const float scale = getScale();
    const float w = visible.width * scale, h = visible.height * scale;
    // What is left over is split evenly: 480 x 640 units at scale 1.5 cover 720 x 960 pixels, so
    // on a 960 x 960 surface the area starts at x = 120.
    return Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

Vec2 View::getMappingOrigin() const
{
    // The bars are as wide on both sides, so the gap below the area is its y on the surface.
    const Rect viewport = getViewportRect();
    const float scale = getScale();
    // With bars the origin goes negative: 120 pixels at scale 1.5 give x = -80, so that pixel 120
    // maps to 120 / 1.5 - 80 = 0.
    return getVisibleOrigin() - Vec2(viewport.origin.x / scale, viewport.origin.y / scale);
}

Vec2 View::pixelToDesign(const Vec2& pixel) const
{
    const float scale = getScale();
    const Size frame = getFrameSize();
    const Vec2 origin = getMappingOrigin();
    // Pixels count down from the top and design units up from the bottom, hence the flip by the
    // frame height. A pixel on a bar gives a point outside the visible rectangle.
    return {pixel.x / scale + origin.x, (frame.height - pixel.y) / scale + origin.y};
}

} // namespace engine
