// Lays text out for bitmap-font and character-map labels.
#include "engine/data/TextLayout.h"

#include "engine/base/Log.h"
#include "engine/data/BitmapFont.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr uint32_t replacementChar = 0xFFFD;

using Line = std::vector<const BitmapFontChar*>;

// The pen of one line while it is measured or placed.
struct Pen {
    float x = 0;       // where the next glyph's origin goes
    float right = 0;   // the right edge of the furthest glyph so far
    uint32_t prev = 0; // previous character, for kerning
    bool hasPrev = false;

    float width() const { return std::max(x, right); }

    // Moves past `c`; returns the x of c's origin (after kerning).
    float advance(const BitmapFont& font, const BitmapFontChar& c)
    {
        if (hasPrev) x += static_cast<float>(font.getKerning(prev, c.id));
        const float origin = x;
        if (c.rect.size.width > 0) right = std::max(right, origin + static_cast<float>(c.xOffset) + c.rect.size.width);
        x += static_cast<float>(c.xAdvance);
        prev = c.id;
        hasPrev = true;
        return origin;
    }
};

bool isSpace(const BitmapFontChar* c) { return c->id == ' '; }

void warnMissing(const BitmapFont& font, uint32_t cp)
{
    static std::set<std::pair<std::string, uint32_t>> reported;
    if (reported.emplace(font.getPath(), cp).second)
        Log::warning("font", "%s: no glyph for character U+%04X; it is skipped", font.getPath().c_str(), cp);
}

// Breaks one paragraph (text between line breaks) into lines no wider than maxWidth.
void wrapParagraph(const BitmapFont& font, const Line& para, float maxWidth, std::vector<Line>& lines)
{
    if (maxWidth <= 0) {
        lines.push_back(para);
        return;
    }
    Line cur;
    Pen curPen;
    bool curHasWord = false; // cur holds something other than spaces
    Line spaces;             // spaces after cur's last word, kept only if a word follows on this line

    auto appendTo = [&](Line& line, Pen& pen, const BitmapFontChar* c) {
        pen.advance(font, *c);
        line.push_back(c);
    };

    size_t i = 0;
    while (i < para.size()) {
        if (isSpace(para[i])) {
            spaces.push_back(para[i++]);
            continue;
        }
        size_t end = i;
        while (end < para.size() && !isSpace(para[end])) ++end;

        // Does the word fit after what the line already holds?
        Pen trial = curPen;
        for (const BitmapFontChar* c : spaces) trial.advance(font, *c);
        for (size_t k = i; k < end; ++k) trial.advance(font, *para[k]);
        if (trial.width() <= maxWidth) {
            for (const BitmapFontChar* c : spaces) cur.push_back(c);
            cur.insert(cur.end(), para.begin() + static_cast<ptrdiff_t>(i), para.begin() + static_cast<ptrdiff_t>(end));
            curPen = trial;
            spaces.clear();
            curHasWord = true;
            i = end;
            continue;
        }
        if (curHasWord) {
            // Break before the word; the spaces at the break go.
            lines.push_back(std::move(cur));
            cur.clear();
            curPen = Pen{};
            spaces.clear();
            curHasWord = false;
            Pen alone;
            for (size_t k = i; k < end; ++k) alone.advance(font, *para[k]);
            if (alone.width() <= maxWidth) {
                cur.assign(para.begin() + static_cast<ptrdiff_t>(i), para.begin() + static_cast<ptrdiff_t>(end));
                curPen = alone;
                curHasWord = true;
                i = end;
                continue;
            }
        } else {
            // Only the paragraph's leading spaces are on the line: they stay with the word.
            for (const BitmapFontChar* c : spaces) appendTo(cur, curPen, c);
            spaces.clear();
        }
        // The word is wider than a whole line: break it between characters, at least one
        // character per line.
        for (size_t k = i; k < end; ++k) {
            Pen next = curPen;
            next.advance(font, *para[k]);
            if (next.width() > maxWidth && !cur.empty()) {
                if (curHasWord) lines.push_back(std::move(cur));
                cur.clear(); // leading spaces that leave no room are dropped
                curPen = Pen{};
            }
            appendTo(cur, curPen, para[k]);
            curHasWord = true;
        }
        i = end;
    }
    // Spaces closing the paragraph stay when they fit.
    Pen trial = curPen;
    for (const BitmapFontChar* c : spaces) trial.advance(font, *c);
    if (trial.width() <= maxWidth) cur.insert(cur.end(), spaces.begin(), spaces.end());
    lines.push_back(std::move(cur));
}

// Moves each line's glyphs so the line sits left, centred or right within the widest line.
void align(TextLayoutResult& result, TextAlignment alignment)
{
    float widest = 0;
    for (float w : result.lineWidths) widest = std::max(widest, w);
    result.contentSize.width = widest;
    if (alignment == TextAlignment::Left) return;
    const float factor = alignment == TextAlignment::Center ? 0.5f : 1.0f;
    for (GlyphQuad& g : result.glyphs)
        g.position.x += (widest - result.lineWidths[static_cast<size_t>(g.line)]) * factor;
}

} // namespace

TextLayoutResult TextLayout::layoutBMFont(const BitmapFont& font, std::string_view text, float maxLineWidth,
                                          TextAlignment alignment)
{
    TextLayoutResult result;
    if (text.empty()) return result;

    // A font without a space still breaks lines at spaces; its spaces just do not move the pen.
    BitmapFontChar blankSpace;
    blankSpace.id = ' ';

    // Paragraphs of glyphs, missing characters left out.
    std::vector<Line> paragraphs(1);
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        const BitmapFontChar* c = font.getChar(cp);
        if (!c) {
            warnMissing(font, cp);
            if (cp != ' ') continue;
            c = &blankSpace;
        }
        paragraphs.back().push_back(c);
    }

    std::vector<Line> lines;
    for (const Line& para : paragraphs) wrapParagraph(font, para, maxLineWidth, lines);

    const auto lineHeight = static_cast<float>(font.getLineHeight());
    for (size_t li = 0; li < lines.size(); ++li) {
        Pen pen;
        for (const BitmapFontChar* c : lines[li]) {
            const float origin = pen.advance(font, *c);
            if (c->rect.size.width <= 0 || c->rect.size.height <= 0) continue;
            GlyphQuad g;
            g.charId = c->id;
            g.page = c->page;
            g.sourceRect = c->rect;
            g.position = Vec2(origin + static_cast<float>(c->xOffset),
                              static_cast<float>(li) * lineHeight + static_cast<float>(c->yOffset));
            g.line = static_cast<int>(li);
            result.glyphs.push_back(g);
        }
        result.lineWidths.push_back(pen.width());
    }
    result.contentSize.height = static_cast<float>(lines.size()) * lineHeight;
    align(result, alignment);
    return result;
}

TextLayoutResult TextLayout::layoutCharMap(const CharMapStrip& strip, std::string_view text, TextAlignment alignment)
{
    TextLayoutResult result;
    if (text.empty() || strip.cellWidth <= 0 || strip.cellHeight <= 0) return result;
    const auto columns = static_cast<uint32_t>(strip.textureSize.width / static_cast<float>(strip.cellWidth));
    const auto rows = static_cast<uint32_t>(strip.textureSize.height / static_cast<float>(strip.cellHeight));
    const uint64_t cells = uint64_t{columns} * rows;
    const auto cw = static_cast<float>(strip.cellWidth);
    const auto ch = static_cast<float>(strip.cellHeight);

    int line = 0;
    float pen = 0;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            result.lineWidths.push_back(pen);
            ++line;
            pen = 0;
            continue;
        }
        if (cp < strip.startChar || cp - strip.startChar >= cells) continue;
        const uint32_t cell = cp - strip.startChar;
        GlyphQuad g;
        g.charId = cp;
        g.sourceRect = Rect(static_cast<float>(cell % columns) * cw, static_cast<float>(cell / columns) * ch, cw, ch);
        g.position = Vec2(pen, static_cast<float>(line) * ch);
        g.line = line;
        result.glyphs.push_back(g);
        pen += cw;
    }
    result.lineWidths.push_back(pen);
    result.contentSize.height = static_cast<float>(result.lineWidths.size()) * ch;
    align(result, alignment);
    return result;
}

std::vector<uint32_t> TextLayout::decodeUtf8(std::string_view text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<uint8_t>(text[i]);
        int length = 0;
        uint32_t cp = 0;
        uint32_t least = 0; // the smallest code point that needs this many bytes
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1Fu;
            least = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0Fu;
            least = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07u;
            least = 0x10000;
        }
        bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are malformed too.
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(length);
        } else {
            out.push_back(replacementChar);
            ++i;
        }
    }
    return out;
}

} // namespace engine
