// Text on screen: a bitmap-font label (a BMFont text file and its page pictures) or a
// character-map label (a strip of equal cells starting at one character code). The label's
// content size is the laid-out text; its anchor is the centre by default.
#pragma once

#include "engine/data/TextLayout.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BitmapFont;
class Texture2D;

class Label : public Node {
public:
    // A font that cannot be read gives a label that shows nothing (one log line), so screens
    // still build. `maxLineWidth` 0 means no wrapping; `imageOffset` shifts every glyph.
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextAlignment alignment = TextAlignment::Left, float maxLineWidth = 0,
                                   const Vec2& imageOffset = {});
    // `startChar` is the character the strip's first cell shows.
    static Label* createWithCharMap(const std::string& imageFile, int cellWidth, int cellHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    void setAlignment(TextAlignment a);
    TextAlignment getAlignment() const { return alignment; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth; }
    int getLineCount() const { return layout.getLineCount(); }
    // The line height in design units (0 for a label without a font).
    float getLineHeight() const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

protected:
    Label();
    ~Label() override;

private:
    void relayout();

    std::string text;
    TextAlignment alignment = TextAlignment::Left;
    float maxLineWidth = 0;
    Vec2 imageOffset;
    std::shared_ptr<const BitmapFont> font;
    std::vector<RefPtr<Texture2D>> pages;
    CharMapStrip strip;
    bool isCharMap = false;
    TextLayoutResult layout;
};

} // namespace engine
