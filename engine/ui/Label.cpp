// Text on screen.
#include "engine/ui/Label.h"

#include "engine/base/Log.h"
#include "engine/data/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DamageTracker.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& str, TextAlignment a, float width,
                               const Vec2& offset)
{
    auto* label = new Label();
    label->autorelease();
    label->setAnchorPoint({0.5f, 0.5f});
    label->setCascadeOpacityEnabled(true);
    label->alignment = a;
    label->maxLineWidth = width;
    label->imageOffset = offset;
    std::string error;
    label->font = BitmapFont::get(fontFile, &error);
    // With no font the label keeps no pages, and relayout() gives it an empty layout instead of
    // failing.
    if (!label->font) {
        Log::error("label", "%s", error.c_str());
    } else {
        TextureCache* cache = FrameLoop::getInstance()->getTextureCache();
        // Only the part of each page the glyphs take is kept (pages are often mostly empty below).
        std::vector<Size> used(label->font->getPages().size());
        // Finds how far right and down the glyphs reach on their page. Glyphs ending at x = 120
        // and 200.5 give a width of 200.5, rounded up below to 201 so that the last partial pixel
        // is kept. A glyph naming a page the font doesn't have is left out.
        for (const auto& [code, glyph] : label->font->getChars()) {
            if (glyph.page < 0 || static_cast<size_t>(glyph.page) >= used.size()) continue;
            Size& u = used[static_cast<size_t>(glyph.page)];
            u.width = std::max(u.width, glyph.rect.getMaxX());
            u.height = std::max(u.height, glyph.rect.getMaxY());
        }
        // One entry is added per font page, null for a page without a path or without glyphs,
        // because draw() uses a glyph's page number as the index into this list. Skipping an entry
        // would shift the later pages.
        for (size_t i = 0; i < used.size(); ++i) {
            const BitmapFontPage& page = label->font->getPages()[i];
            const int w = static_cast<int>(std::ceil(used[i].width)), h = static_cast<int>(std::ceil(used[i].height));
            label->pages.emplace_back(page.path.empty() || w <= 0 || h <= 0 ? nullptr
                                                                            : cache->addImage(page.path, w, h));
        }
    }
    // Comes last: the layout it makes needs the font, alignment and width set above.
    label->setString(str);
    return label;
}

// No text is given here, so the label has an empty layout until setString() is called. The strip
// is its only page, at index 0.
Label* Label::createWithCharMap(const std::string& imageFile, int cellWidth, int cellHeight, int startChar)
{
    auto* label = new Label();
    label->autorelease();
    label->setAnchorPoint({0.5f, 0.5f});
    label->setCascadeOpacityEnabled(true);
    label->isCharMap = true;
    Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage(imageFile);
    // Cells sit edge to edge: smooth sampling would blend in the neighbouring glyph's edge.
    if (texture) texture->setSmooth(false);
    label->pages.emplace_back(texture);
    // A picture that failed to load leaves a size of zero, which relayout() takes as nothing to
    // lay out.
    label->strip.textureSize = texture ? texture->getContentSize() : Size();
    label->strip.cellWidth = cellWidth;
    label->strip.cellHeight = cellHeight;
    label->strip.startChar = static_cast<uint32_t>(startChar);
    return label;
}

void Label::setString(const std::string& str)
{
    text = str;
    relayout();
}

void Label::setAlignment(TextAlignment a)
{
    alignment = a;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    // Only bitmap-font labels wrap; the character-map layout isn't given this width.
    maxLineWidth = width;
    relayout();
}

float Label::getLineHeight() const
{
    if (isCharMap) return static_cast<float>(strip.cellHeight);
    return font ? static_cast<float>(font->getLineHeight()) : 0;
}

// Rebuilds the glyph list from the current text and settings, so a setter that changes one of them
// must call this. The content size has to follow the new layout, since draw() measures glyph
// heights from it.
void Label::relayout()
{
    DamageTracker::markDirty();
    if (isCharMap) {
        if (strip.cellWidth > 0 && strip.cellHeight > 0 && strip.textureSize.width > 0)
            layout = TextLayout::layoutCharMap(strip, text, alignment);
        else layout = {};
    } else {
        layout = font ? TextLayout::layoutBMFont(*font, text, maxLineWidth, alignment) : TextLayoutResult{};
    }
    setContentSize(layout.contentSize);
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color)
{
    if (opacity == 0) return;
    const float height = getContentSize().height;
    const Color4B tint{color.r, color.g, color.b, opacity};
    for (const GlyphQuad& g : layout.glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size() || !pages[static_cast<size_t>(g.page)]) continue;
        const float w = g.sourceRect.size.width, h = g.sourceRect.size.height;
        const float left = g.position.x + imageOffset.x;
        // Glyph positions count down from the top of the text while node space counts up from the
        // bottom. In a label 40 high, a glyph 12 high at y = 10 has its top at 30 and its bottom
        // at 18.
        const float top = height - g.position.y + imageOffset.y;
        // Corner order is bottom-left, bottom-right, top-right, top-left.
        const Vec2 quad[4] = {world.apply({left, top - h}), world.apply({left + w, top - h}),
                              world.apply({left + w, top}), world.apply({left, top})};
        Texture2D& page = *pages[static_cast<size_t>(g.page)];
        if (isCharMap) renderer.drawTextureCell(page, g.sourceRect, quad, tint);
        else renderer.drawTexture(page, g.sourceRect, false, quad, tint);
    }
}

} // namespace engine
