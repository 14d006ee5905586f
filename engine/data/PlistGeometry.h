// The brace forms sprite sheets and particle files write points, sizes and rectangles in:
// "{x,y}", "{w,h}" and "{{x,y},{w,h}}". Blanks around numbers and braces are allowed.
#pragma once

#include "engine/math/Geometry.h"

#include <optional>
#include <string_view>

namespace engine {

class PlistGeometry final {
public:
    // nullopt when the text is not exactly that form with two (or four) real numbers.
    static std::optional<Vec2> parseVec2(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);
};

} // namespace engine
