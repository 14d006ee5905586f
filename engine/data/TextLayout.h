// Lays text out for the bitmap-font and character-map labels: which glyph goes where, line
// breaking, alignment and the label's content size. Pure arithmetic; labels turn the result
// into sprites or quads.
//
// Coordinates: a glyph's position is its top-left corner in label space, x to the right and
// y DOWNWARDS from the top edge of the label's content box, in pixels of the font picture.
// A node with y up draws it at (position.x, contentSize.height - position.y) as the top-left.
#pragma once

#include "engine/math/Geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class BitmapFont;

enum class TextAlignment { Left, Center, Right };

// One glyph to draw.
struct GlyphQuad {
    uint32_t charId = 0; // the code point
    int page = 0;        // index of the font page (0 for a character map)
    Rect sourceRect;     // in the page picture, origin at its top-left, y down
    Vec2 position;       // top-left corner in label space (see above)
    int line = 0;        // 0 for the first line
};

struct TextLayoutResult {
    // Glyphs with a picture, in text order; blank glyphs such as the space only move the pen.
    std::vector<GlyphQuad> glyphs;
    // Width of each line before alignment: the pen position at its end, or the right edge of a
    // glyph that reaches further. Spaces where a line was wrapped are dropped.
    std::vector<float> lineWidths;
    // Width of the widest line, lines x line height.
    Size contentSize;

    int getLineCount() const { return static_cast<int>(lineWidths.size()); }
};

// A character map: a picture of equal cells, row after row, the first cell showing
// `startChar` and each following cell the next character code.
struct CharMapStrip {
    Size textureSize;   // pixels
    int cellWidth = 0;  // pixels
    int cellHeight = 0; // pixels
    uint32_t startChar = 0;
};

class TextLayout final {
public:
    // UTF-8 text in `font`. '\n' starts a new line ('\r' is ignored). With maxLineWidth > 0,
    // lines are wrapped at spaces so that none is wider than it; a single word wider than the
    // whole line is broken between characters. Kerning pairs move the pen. Lines are aligned
    // within the widest line. A character the font lacks is skipped (no advance) and logged
    // once per font and character (the list of reported ones is shared: game-loop thread only).
    // Empty text gives no lines and a 0 x 0 size.
    static TextLayoutResult layoutBMFont(const BitmapFont& font, std::string_view text, float maxLineWidth,
                                         TextAlignment alignment);

    // Text in a character map: every character takes one cell and moves the pen by the cell
    // width; characters outside the strip are skipped without moving it. '\n' starts a new line.
    static TextLayoutResult layoutCharMap(const CharMapStrip& strip, std::string_view text,
                                          TextAlignment alignment = TextAlignment::Left);

    // Code points of UTF-8 text; a malformed sequence gives U+FFFD per bad byte.
    static std::vector<uint32_t> decodeUtf8(std::string_view text);
};

} // namespace engine
