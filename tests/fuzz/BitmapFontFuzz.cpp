// Bitmap fonts: any bytes as a .fnt file's text, then a label's text laid out in the font read,
// wrapped and centred, as the score and praise labels do.
#include "FuzzSupport.h"
#include "engine/data/BitmapFont.h"
#include "engine/data/TextLayout.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto font = BitmapFont::parseString(fuzz::asText(data, size), "Fnt/fuzz.fnt", &error);
    if (!font) {
        fuzz::require(!error.empty(), "a refused font says why");
        return 0;
    }
    for (const auto& [id, glyph] : font->getChars())
        fuzz::require(glyph.page >= 0 && static_cast<size_t>(glyph.page) < font->getPages().size(),
                      "a glyph's page is one of the font's pages");
    const TextLayoutResult wrapped = TextLayout::layoutBMFont(*font, "Level 12\nScore 3,450  Great! AV To", 120,
                                                              TextAlignment::Center);
    fuzz::require(wrapped.getLineCount() >= 2, "a line break starts a line");
    TextLayout::layoutBMFont(*font, "WAVE", 0, TextAlignment::Right);
    return 0;
}
