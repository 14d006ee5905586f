// A rectangle of whole output pixels, origin top-left, y down: what the renderer redraws and the
// window shows again when only part of a frame changed.
#pragma once

#include <algorithm>

namespace engine {

struct PixelRect {
    int x = 0, y = 0; // top-left pixel
    int w = 0, h = 0; // pixels; nothing when either is 0 or less

    bool isEmpty() const { return w <= 0 || h <= 0; }
    long area() const { return isEmpty() ? 0 : static_cast<long>(w) * h; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool intersects(const PixelRect& o) const
    {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(const PixelRect& o) const
    {
        return !o.isEmpty() && x <= o.x && y <= o.y && o.right() <= right() && o.bottom() <= bottom();
    }
    // The overlap; empty (0 x 0 at the origin) when there is none.
    PixelRect intersection(const PixelRect& o) const
    {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& o) const
    {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        const int x1 = std::max(right(), o.right()), y1 = std::max(bottom(), o.bottom());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const PixelRect&) const = default;
};

} // namespace engine
