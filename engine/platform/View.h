// The view: the drawing surface (window or headless) and how the design area maps onto it. With
// the fixed-width policy the design width always spans the surface, and the visible height follows
// the surface's shape: a surface w x h pixels shows 480 x 480*h/w design units. The visible height
// may be held to a range, or held at what it is now; then the visible area keeps its shape, is
// drawn as large as the surface allows and centred, and the rest of the surface stays black.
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
    // Fixed width only: the visible height stays within [minHeight, maxHeight] design units
    // whatever the surface's shape (0 for no bound).
    void setVisibleHeightRange(float minHeight, float maxHeight);
    // Fixed width only: the visible height stays what it is now, so that screens laid out once
    // stay right when the surface changes size; false lets it follow the surface again.
    void holdVisibleHeight(bool hold);
    // Where the visible area is drawn on the surface, in pixels (origin top-left).
    Rect getViewportRect() const;
    // Design units at the surface's lower-left pixel: the renderer's mapping origin.
    Vec2 getMappingOrigin() const;
    // A window pixel (origin top-left) in design units (origin bottom-left of the visible area).
    Vec2 pixelToDesign(const Vec2& pixel) const;

private:
    explicit View(std::unique_ptr<Platform> p);
    ~View() override;

    std::unique_ptr<Platform> platform;
    Size designSize{480, 720};
    ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
    float minVisibleHeight = 0, maxVisibleHeight = 0; // design units, 0 for no bound
    float heldVisibleHeight = 0;                      // design units, 0 while not held
};

} // namespace engine
