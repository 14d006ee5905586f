// The brace forms of points, sizes and rectangles in sprite sheets.
#include "engine/data/PlistGeometry.h"

#include "engine/data/NumberParsing.h"

namespace engine {

namespace {

// A small cursor over the text; every step skips the blanks before what it reads.
class Scanner final {
public:
    explicit Scanner(std::string_view t) : text(t) {}

    // Consumes `c` only when it is the next non-blank character. On a mismatch the cursor has
    // still moved past the blanks.
    bool expect(char c)
    {
        skipBlanks();
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    }

    // A real number running up to the next ',' or '}'.
    std::optional<float> number()
    {
        skipBlanks();
        const size_t start = pos;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != '{') ++pos;
        // The delimiter stays unread for the expect() that follows. In "{1,2}" the first slice is
        // "1" and the cursor rests on the comma. An empty slice, as in "{,2}", fails in parseReal.
        const auto value = parseReal(text.substr(start, pos - start));
        if (!value) return std::nullopt;
        return static_cast<float>(*value);
    }

    // "{a,b}"
    bool pair(float& a, float& b)
    {
        if (!expect('{')) return false;
        const auto first = number();
        if (!first || !expect(',')) return false;
        const auto second = number();
        if (!second || !expect('}')) return false;
        // The outputs are written only once the closing brace has matched, so a failed pair leaves
        // both as they were.
        a = *first;
        b = *second;
        return true;
    }

    // Used last by each parser, so that text after the closing brace, as in "{1,2}x", makes the
    // whole form invalid.
    bool atEnd()
    {
        skipBlanks();
        return pos == text.size();
    }

private:
    void skipBlanks()
    {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    }

    std::string_view text;
    size_t pos = 0;
};

} // namespace

std::optional<Vec2> PlistGeometry::parseVec2(std::string_view text)
{
    Scanner s(text);
    Vec2 v;
    if (!s.pair(v.x, v.y) || !s.atEnd()) return std::nullopt;
    return v;
}

std::optional<Size> PlistGeometry::parseSize(std::string_view text)
{
    Scanner s(text);
    Size size;
    if (!s.pair(size.width, size.height) || !s.atEnd()) return std::nullopt;
    return size;
}

std::optional<Rect> PlistGeometry::parseRect(std::string_view text)
{
    Scanner s(text);
    Rect r;
    // The short-circuit order is the grammar. "{{1,2},{3,4}}" goes outer brace, pair (1,2) into
    // origin, comma, pair (3,4) into size, outer brace, end. A fault after the first pair leaves r
    // half filled, but r is then discarded.
    if (!s.expect('{') || !s.pair(r.origin.x, r.origin.y) || !s.expect(',') || !s.pair(r.size.width, r.size.height) ||
        !s.expect('}') || !s.atEnd())
        return std::nullopt;
    return r;
}

} // namespace engine
