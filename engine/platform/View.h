// The view: the drawing surface (window or headless) and how the design area maps onto it. With
// the fixed-width policy the design width always spans the surface, and the visible height follows
// the surface's shape: a surface w x h pixels shows 480 x 480*h/w design units.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Platform;

enum class ResolutionPolicy { FixedWidth, FixedHeight };

// What the game asks of its drawing surface; recorded, and honoured where the platform can.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View final : public RefCounted {
public:
    static View* createWithPlatform(std::unique_ptr<Platform> platform);
    static View* createHeadless(int width, int height);
    // The platform's default view: what the program's runner chose (a window, or headless when
    // running without a display); a 480 x 720 headless view when nothing was chosen.
    static View* createDefault();
    static void setDefaultFactory(std::function<View*()> factory);

    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes getSurfaceAttributes();

    Platform& getPlatform() { return *platform; }
    Size getFrameSize() const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize; }
    ResolutionPolicy getResolutionPolicy() const { return policy; }
    // Pixels per design unit.
    float getScale() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    // A window pixel (origin top-left) in design units (origin bottom-left of the visible area).
    Vec2 pixelToDesign(const Vec2& pixel) const;

private:
    explicit View(std::unique_ptr<Platform> p);
    ~View() override;

    std::unique_ptr<Platform> platform;
    Size designSize{480, 720};
    ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
};

} // namespace engine
