// A bitmap font read from a BMFont text file (.fnt): line metrics, the page pictures, every
// glyph's place in its page and the kerning pairs. Fonts are parsed once and shared through a
// cache by path; labels lay text out with them (see TextLayout).
#pragma once

#include "engine/math/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One glyph. All values are pixels of the page picture (design units when drawn unscaled).
struct BitmapFontChar {
    uint32_t id = 0;  // the character's code point
    Rect rect;        // the glyph in its page, origin at the picture's top-left, y down
    int xOffset = 0;  // from the pen position to the glyph's left edge
    int yOffset = 0;  // from the top of the line to the glyph's top edge, downwards
    int xAdvance = 0; // how far the pen moves after this glyph
    int page = 0;     // index into getPages()
    int channel = 0;  // the colour channels holding the glyph (15 = all), as written
};

struct BitmapFontPage {
    int id = 0;
    std::string file; // as the font file writes it
    std::string path; // resolved against the font's folder: an asset path, or absolute for a
                      // font read from outside the asset root
};

class BitmapFont final {
public:
    // The font at `path` from the cache, parsing it on first use. Null with a one-line reason in
    // *error (when given) when it cannot be read or is malformed; failures are not cached.
    // The cache keeps fonts until purgeCache(); use it from the game-loop thread only.
    static std::shared_ptr<const BitmapFont> get(const std::string& path, std::string* error);
    static void purgeCache();

    // Parsing without the cache. `path` names the font in error lines and is the base that
    // page files are resolved against. Reasons look like "Fnt/gameFnt.fnt:7: bad number 'x' for
    // xadvance" or "Fnt/gameFnt.fnt: no common line".
    static std::shared_ptr<const BitmapFont> parseFile(const std::string& path, std::string* error);
    static std::shared_ptr<const BitmapFont> parseString(std::string_view text, const std::string& path,
                                                         std::string* error);

    const std::string& getPath() const { return path; }
    const std::string& getFace() const { return face; }
    int getFontSize() const { return fontSize; }
    int getLineHeight() const { return lineHeight; } // pixels from one line's top to the next
    int getBase() const { return base; }             // pixels from a line's top to its baseline
    int getScaleW() const { return scaleW; }         // width of each page picture in pixels
    int getScaleH() const { return scaleH; }         // height of each page picture in pixels

    // Pages by id (index i holds page id i).
    const std::vector<BitmapFontPage>& getPages() const { return pages; }
    // The glyph of a code point, or null when the font has none.
    const BitmapFontChar* getChar(uint32_t id) const;
    const std::unordered_map<uint32_t, BitmapFontChar>& getChars() const { return chars; }
    // The extra pen movement between `first` and a following `second`; 0 when not listed.
    int getKerning(uint32_t first, uint32_t second) const;
    size_t getKerningCount() const { return kernings.size(); }

private:
    BitmapFont() = default;
    friend class BitmapFontParser;

    static uint64_t kerningKey(uint32_t first, uint32_t second) { return static_cast<uint64_t>(first) << 32 | second; }

    std::string path;
    std::string face;
    int fontSize = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::vector<BitmapFontPage> pages;
    std::unordered_map<uint32_t, BitmapFontChar> chars;
    std::unordered_map<uint64_t, int> kernings;
};

} // namespace engine
