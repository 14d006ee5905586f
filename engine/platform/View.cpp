// The view and its design-resolution mapping.
#include "engine/platform/View.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <cstdlib>

namespace engine {

namespace {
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
    if (defaultFactory()) return defaultFactory()();
    return createHeadless(480, 720);
}

void View::setDefaultFactory(std::function<View*()> factory) { defaultFactory() = std::move(factory); }

void View::setSurfaceAttributes(const SurfaceAttributes& a) { surfaceAttributes() = a; }

SurfaceAttributes View::getSurfaceAttributes() { return surfaceAttributes(); }

Size View::getFrameSize() const { return platform->getFrameSize(); }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy p)
{
    if (width <= 0 || height <= 0) return;
    designSize = {width, height};
    policy = p;
}

float View::getScale() const
{
    const Size frame = getFrameSize();
    switch (policy) {
    case ResolutionPolicy::FixedWidth: return frame.width / designSize.width;
    case ResolutionPolicy::FixedHeight: return frame.height / designSize.height;
    }
    return 1;
}

Size View::getVisibleSize() const
{
    const Size frame = getFrameSize();
    const float scale = getScale();
    switch (policy) {
    case ResolutionPolicy::FixedWidth: return {designSize.width, frame.height / scale};
    case ResolutionPolicy::FixedHeight: return {frame.width / scale, designSize.height};
    }
    return designSize;
}

Vec2 View::getVisibleOrigin() const { return {0, 0}; }

Vec2 View::pixelToDesign(const Vec2& pixel) const
{
    const float scale = getScale();
    const Size frame = getFrameSize();
    const Vec2 origin = getVisibleOrigin();
    return {pixel.x / scale + origin.x, (frame.height - pixel.y) / scale + origin.y};
}

} // namespace engine
