// Text layout for bitmap-font labels (measuring, kerning, wrapping, alignment, missing glyphs)
// and for character-map labels, with the small font in tests/data/fnt/test.fnt:
// space advances 5; A is 10 wide and advances 10; B is 8 wide at xoffset 1 and advances 9;
// C advances 8; W is 14 wide but advances 12; kerning A->B -2, B->A +1; line height 20.
#include "engine/data/TextLayout.h"

#include "engine/base/Log.h"
#include "engine/data/BitmapFont.h"

#include <gtest/gtest.h>

using engine::BitmapFont;
using engine::TextAlignment;
using engine::TextLayout;
using engine::TextLayoutResult;

namespace {

std::shared_ptr<const BitmapFont> testFont()
{
    std::string error;
    auto font = BitmapFont::get(std::string(ORBVOLLEY_TEST_DATA) + "/fnt/test.fnt", &error);
    EXPECT_TRUE(font) << error;
    return font;
}

// The drawn characters of each line (spaces draw nothing, so they do not show here).
std::vector<std::string> linesOf(const TextLayoutResult& r)
{
    std::vector<std::string> lines(static_cast<size_t>(r.getLineCount()));
    for (const auto& g : r.glyphs) lines[static_cast<size_t>(g.line)] += static_cast<char>(g.charId);
    return lines;
}

TEST(BMFontLayoutTest, MeasuresWithAdvancesKerningAndGlyphEdges)
{
    const auto font = testFont();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"A", {10}},
        {"AB", {17}},  // 10 - 2 kerning + 9
        {"BA", {20}},  // 9 + 1 kerning + 10
        {"A B", {24}}, // no kerning across the space
        {"W", {14}},   // the glyph reaches past its advance
        {"WA", {22}},
        {"A ", {15}},      // a closing space counts
        {"\xC3\xA9", {8}}, // é, two bytes of UTF-8
        {"A\n\nB", {10, 0, 9}},
        {"A\r\nB", {10, 9}},
        {"\n", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = TextLayout::layoutBMFont(*font, c.text, 0, TextAlignment::Left);
        EXPECT_EQ(r.lineWidths, c.widths);
        EXPECT_EQ(r.contentSize.height, 20.0f * static_cast<float>(c.widths.size()));
        EXPECT_EQ(r.contentSize.width, *std::max_element(c.widths.begin(), c.widths.end()));
    }
    const auto empty = TextLayout::layoutBMFont(*font, "", 0, TextAlignment::Left);
    EXPECT_EQ(empty.getLineCount(), 0);
    EXPECT_EQ(empty.contentSize, engine::Size(0, 0));
}

TEST(BMFontLayoutTest, PlacesGlyphsTopDownFromTheLabelTop)
{
    const auto font = testFont();
    ASSERT_TRUE(font);
    const auto r = TextLayout::layoutBMFont(*font, "AB\nB", 0, TextAlignment::Left);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_EQ(r.glyphs[0].charId, uint32_t{'A'});
    EXPECT_EQ(r.glyphs[0].position, engine::Vec2(0, 2));
    EXPECT_EQ(r.glyphs[0].sourceRect, engine::Rect(0, 0, 10, 14));
    EXPECT_EQ(r.glyphs[1].position, engine::Vec2(9, 2)); // pen 8 after kerning, xoffset 1
    EXPECT_EQ(r.glyphs[1].sourceRect, engine::Rect(10, 0, 8, 14));
    EXPECT_EQ(r.glyphs[2].position, engine::Vec2(1, 22)); // second line: one line height down
    EXPECT_EQ(r.glyphs[2].line, 1);
    EXPECT_EQ(r.contentSize, engine::Size(17, 40));
}

TEST(BMFontLayoutTest, AlignsLinesWithinTheWidestLine)
{
    const auto font = testFont();
    ASSERT_TRUE(font);
    const std::pair<TextAlignment, float> cases[] = {
        {TextAlignment::Left, 0}, {TextAlignment::Center, 7}, {TextAlignment::Right, 14}};
    for (const auto& [alignment, x] : cases) {
        const auto r = TextLayout::layoutBMFont(*font, "CCC\nA", 0, alignment); // widths 24 and 10
        ASSERT_EQ(r.glyphs.size(), 4u);
        EXPECT_EQ(r.glyphs[0].position.x, 0); // the widest line never moves
        EXPECT_EQ(r.glyphs[3].position.x, x);
        EXPECT_EQ(r.contentSize, engine::Size(24, 40));
    }
}

TEST(BMFontLayoutTest, WrapsAtSpacesAndBreaksOverlongWords)
{
    const auto font = testFont();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"AAA AAA", 0, {"AAAAAA"}, {65}},          // no limit
        {"AAA AAA", 65, {"AAAAAA"}, {65}},         // exactly fits
        {"AAA AAA", 64, {"AAA", "AAA"}, {30, 30}}, // the space at the break goes
        {"AAA  AAA AAA", 65, {"AAA", "AAAAAA"}, {30, 65}},
        {"AAAAAAA", 25, {"AA", "AA", "AA", "A"}, {20, 20, 20, 10}},
        {"A AAAAA", 25, {"A", "AA", "AA", "A"}, {10, 20, 20, 10}},
        {"W", 5, {"W"}, {14}}, // at least one glyph per line
        {"AAA\nAAA AAA", 60, {"AAA", "AAA", "AAA"}, {30, 30, 30}},
        {"  AAA", 100, {"AAA"}, {40}},            // leading spaces stay
        {"AAA ", 30, {"AAA"}, {30}},              // a closing space that does not fit goes
        {"ABABAB", 35, {"ABAB", "AB"}, {35, 17}}, // kerning counts: ABAB is 35, not 38
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.maxWidth);
        const auto r = TextLayout::layoutBMFont(*font, c.text, c.maxWidth, TextAlignment::Left);
        EXPECT_EQ(linesOf(r), c.lines);
        EXPECT_EQ(r.lineWidths, c.widths);
        EXPECT_EQ(r.contentSize.height, 20.0f * static_cast<float>(c.lines.size()));
        // Every wrapped line starts again at the left edge, one line height further down.
        for (size_t i = 1; i < r.glyphs.size(); ++i) {
            const auto& g = r.glyphs[i];
            if (g.line == r.glyphs[i - 1].line) continue;
            EXPECT_EQ(g.position.x, static_cast<float>(font->getChar(g.charId)->xOffset));
            EXPECT_EQ(g.position.y, 20.0f * static_cast<float>(g.line) + 2);
        }
    }
    // The second line of a wrapped, centred text is centred within the first.
    const auto centred = TextLayout::layoutBMFont(*font, "AAA A", 35, TextAlignment::Center);
    ASSERT_EQ(centred.glyphs.size(), 4u);
    EXPECT_EQ(centred.glyphs[3].position, engine::Vec2(10, 22));
}

TEST(BMFontLayoutTest, SkipsMissingCharactersAndLogsEachOnce)
{
    const auto font = testFont();
    ASSERT_TRUE(font);
    std::vector<std::string> warnings;
    engine::Log::setSink([&](engine::LogLevel level, const std::string&, const std::string& message) {
        if (level == engine::LogLevel::Warning) warnings.push_back(message);
    });
    const auto r = TextLayout::layoutBMFont(*font, "A~~C", 0, TextAlignment::Left);
    TextLayout::layoutBMFont(*font, "~", 0, TextAlignment::Left);
    engine::Log::setSink({});

    EXPECT_EQ(linesOf(r), std::vector<std::string>{"AC"});
    EXPECT_EQ(r.lineWidths, std::vector<float>{18}); // '~' moves the pen by nothing
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("test.fnt"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("U+007E"), std::string::npos) << warnings[0];
}

TEST(CharMapLayoutTest, MapsCharactersToCellsFromTheStartCharacter)
{
    // A 120 x 38 strip of 12 x 19 cells: 10 columns, 2 rows, starting at ','.
    const engine::CharMapStrip strip{engine::Size(120, 38), 12, 19, ','};
    const auto r = TextLayout::layoutCharMap(strip, "0,9");
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_EQ(r.glyphs[0].sourceRect, engine::Rect(48, 0, 12, 19));  // '0' is cell 4
    EXPECT_EQ(r.glyphs[1].sourceRect, engine::Rect(0, 0, 12, 19));   // ',' is cell 0
    EXPECT_EQ(r.glyphs[2].sourceRect, engine::Rect(36, 19, 12, 19)); // '9' is cell 13, second row
    EXPECT_EQ(r.glyphs[2].position, engine::Vec2(24, 0));
    EXPECT_EQ(r.contentSize, engine::Size(36, 19));

    // Below the start and past the last cell: skipped without moving the pen.
    const auto skipped = TextLayout::layoutCharMap(strip, "+1\x7f"
                                                          "2");
    EXPECT_EQ(skipped.glyphs.size(), 2u);
    EXPECT_EQ(skipped.contentSize, engine::Size(24, 19));

    const auto lines = TextLayout::layoutCharMap(strip, "12\n3", TextAlignment::Right);
    ASSERT_EQ(lines.glyphs.size(), 3u);
    EXPECT_EQ(lines.glyphs[2].position, engine::Vec2(12, 19));
    EXPECT_EQ(lines.contentSize, engine::Size(24, 38));
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes)
{
    using V = std::vector<uint32_t>;
    EXPECT_EQ(TextLayout::decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (V{'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::decodeUtf8("\xC3"), V{0xFFFD});                           // cut short
    EXPECT_EQ(TextLayout::decodeUtf8("\xC0\xAF"), (V{0xFFFD, 0xFFFD}));             // overlong '/'
    EXPECT_EQ(TextLayout::decodeUtf8("\xED\xA0\x80"), (V{0xFFFD, 0xFFFD, 0xFFFD})); // a surrogate
    EXPECT_EQ(TextLayout::decodeUtf8("\xFF"
                                     "a"),
              (V{0xFFFD, 'a'}));
}

} // namespace
