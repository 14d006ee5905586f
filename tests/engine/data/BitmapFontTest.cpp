// Bitmap fonts from BMFont text files: what a label needs from a good file, the cache, and a
// clear fault line for each kind of broken file.
#include "engine/data/BitmapFont.h"

#include <gtest/gtest.h>

using engine::BitmapFont;

namespace {

// The closing slash is needed because file names are appended directly. The macro is turned into a
// std::string first so that + joins text.
const std::string fontDir = std::string(ORBVOLLEY_TEST_DATA) + "/fnt/";

TEST(BitmapFontTest, ParsesMetricsPagesGlyphsAndKerning)
{
    std::string error;
    const auto font = BitmapFont::parseFile(fontDir + "test.fnt", &error);
    // ASSERT stops the test here, since every later line dereferences the font.
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Test Sans"); // a quoted value with a space
    EXPECT_EQ(font->getFontSize(), 20);
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    EXPECT_EQ(font->getScaleW(), 128);
    EXPECT_EQ(font->getScaleH(), 64);
    ASSERT_EQ(font->getPages().size(), 1u);
    // The file name is kept as written in the font file, while path is that name joined to the
    // folder of the .fnt.
    EXPECT_EQ(font->getPages()[0].file, "test font.png");
    EXPECT_EQ(font->getPages()[0].path, fontDir + "test font.png"); // beside the .fnt

    EXPECT_EQ(font->getChars().size(), 6u);
    const engine::BitmapFontChar* b = font->getChar('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, engine::Rect(10, 0, 8, 14));
    EXPECT_EQ(b->xOffset, 1);
    EXPECT_EQ(b->yOffset, 2);
    EXPECT_EQ(b->xAdvance, 9);
    EXPECT_EQ(b->page, 0);
    EXPECT_EQ(b->channel, 15);
    EXPECT_NE(font->getChar(233), nullptr); // é
    // A character the font lacks gives a null pointer, so callers have to check before reading
    // metrics.
    EXPECT_EQ(font->getChar('x'), nullptr);

    // Kerning depends on the order of the pair: A then B is -2, B then A is 1. A pair not listed
    // answers 0.
    EXPECT_EQ(font->getKerningCount(), 2u);
    EXPECT_EQ(font->getKerning('A', 'B'), -2);
    EXPECT_EQ(font->getKerning('B', 'A'), 1);
    EXPECT_EQ(font->getKerning('A', 'C'), 0);
}

// The cache outlives a single test, so it is emptied before the first lookup and again at the end.
// Otherwise an earlier test could have supplied the font, and this one could leave its own behind.
TEST(BitmapFontTest, CachesParsedFontsByFile)
{
    BitmapFont::purgeCache();
    std::string error;
    const auto first = BitmapFont::get(fontDir + "test.fnt", &error);
    ASSERT_TRUE(first) << error;
    // The comparison is of pointers: a hit returns the same object, not an equal copy.
    EXPECT_EQ(BitmapFont::get(fontDir + "test.fnt", nullptr), first);
    EXPECT_EQ(BitmapFont::get(fontDir + "../fnt/test.fnt", nullptr), first); // same file
    EXPECT_FALSE(BitmapFont::get(fontDir + "missing.fnt", &error));
    EXPECT_EQ(error, fontDir + "missing.fnt: file not found");
    BitmapFont::purgeCache();
    // The old font is still held by first, so its address cannot be reused and a different pointer
    // really means a new parse.
    EXPECT_NE(BitmapFont::get(fontDir + "test.fnt", nullptr), first);
    BitmapFont::purgeCache();
}

TEST(BitmapFontTest, RefusesBrokenFilesWithTheFileLineAndFault)
{
    const std::string common = "common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"a.png\"\n";
    const std::string chars = "chars count=1\n";
    // The glyph must fit its page on both axes: x=120 with width 9 ends at 129, past 128, and y=60
    // with height 5 ends at 65, past 64. The bad xadvance is a digit one followed by a capital
    // letter O.
    const std::pair<std::string, const char*> cases[] = {
        {"info face=\"x\"\n" + page + chars, "bad.fnt: no common line"},
        {common + chars + "char id=65 x=0 y=0 width=1 height=1\n", "bad.fnt: no page"},
        {common + page + "char id=65 x=0 y=0 width=1 height=1\n", "bad.fnt:3: char line before the chars line"},
        {common + page + chars + "char id=65 x=0 y=0 width=1 height=1 xadvance=1O\n",
         "bad.fnt:4: bad number '1O' for xadvance"},
        {common + page + chars + "char id=65 x=-1 y=0 width=1 height=1\n",
         "bad.fnt:4: char 65 lies outside its 128 x 64 page"},
        {common + page + chars + "char id=65 x=120 y=0 width=9 height=1\n", "bad.fnt:4: char 65 lies outside"},
        {common + page + chars + "char id=65 x=0 y=60 width=1 height=5\n", "bad.fnt:4: char 65 lies outside"},
        {common + page + chars + "char id=65 x=0 y=0 width=1 height=1 page=1\n", "bad.fnt:4: char 65 on page 1"},
        {common + page + chars + "char x=0 y=0 width=1 height=1\n", "bad.fnt:4: char without a valid id"},
        {common + "page id=0 file=\"../secret.png\"\n",
         "bad.fnt:2: page file '../secret.png' leaves the font's folder"},
        {common + "page id=0 file=\"/etc/passwd\"\n", "bad.fnt:2: page file '/etc/passwd' leaves"},
        {common + "page id=0 file=\"a.png\n", "bad.fnt:2: unclosed quote in the value of file"},
        {"common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=2\n" + page, "bad.fnt: page 1 is missing"},
        {common + "page id=3 file=\"a.png\"\n", "bad.fnt: page 3 beyond pages=1"},
        {"common base=16 scaleW=128 scaleH=64\n" + page, "bad.fnt:1: common line needs a positive lineHeight"},
        {"info size=big\n" + common + page, "bad.fnt:1: bad number 'big' for size"},
        {"", "bad.fnt: no common line"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(BitmapFont::parseString(text, fontDir + "bad.fnt", &error));
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the folder.
        EXPECT_EQ(error.rfind(fontDir, 0), 0u) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
    }
}

TEST(BitmapFontTest, ToleratesWindowsLineEndingsAndUnknownTags)
{
    // The text opens with a UTF-8 byte order mark. A carriage return left in place would become
    // part of the last value on a line, such as count=1 or chnl=15. The glyph fills the 16 x 16
    // page exactly, which is still inside it.
    const std::string text =
        "\xEF\xBB\xBFinfo face=\"a b\" size=-12\r\n"
        "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 extra=\"q r\"\r\n"
        "page id=0 file=\"sub/a.png\"\r\n"
        "future thing=1 \"loose words\" also\r\n"
        "chars count=1\r\n"
        "char id=65 x=0 y=0 width=16 height=16 xoffset=-1 yoffset=0 xadvance=15 page=0 chnl=15\r\n";
    std::string error;
    const auto font = BitmapFont::parseString(text, fontDir + "crlf.fnt", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "a b");
    EXPECT_EQ(font->getFontSize(), -12);
    // A subfolder below the font is allowed, unlike a path that climbs out with ../ or starts at
    // the root.
    EXPECT_EQ(font->getPages()[0].path, fontDir + "sub/a.png");
    ASSERT_NE(font->getChar('A'), nullptr);
    EXPECT_EQ(font->getChar('A')->xOffset, -1);
}

} // namespace
