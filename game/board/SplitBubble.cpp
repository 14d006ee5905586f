// The split grid bubble and its picture.
#include "board/SplitBubble.h"

#include "board/BubbleColorful.h"
#include "board/BubbleKind.h"
#include "engine/sprites/Sprite.h"

#include <new>

using namespace engine;

// Makes a grid bubble that remembers a target colour beside its own kind. init fills both from the
// kind; changeType later swaps kind and picture.
SplitBubble* SplitBubble::createColorBubble(int row, int col, float size, int kind, BubbleList* board)
{
    return engine::create<SplitBubble>(row, col, size, kind, board);
}

bool SplitBubble::init(int row, int col, float size, int kind, BubbleList* board)
{
    if (!Bubble::init(row, col, size, kind, board)) return false;
    targetColour = bubblekind::targetColour(kind);
    // A negative lookup result becomes colour 0, which keeps the field within 0 to 6.
    if (targetColour < 0) targetColour = 0;
    const std::string path = bubblekind::gridPicture(kind);
    if (!path.empty()) picture = BubbleColorful::addPicture(this, path);
    return true;
}

void SplitBubble::changeType(int kind)
{
    setType(kind);
    // The range test relies on the split kinds being numbered consecutively from blue to yellow.
    const bool known = bubblekind::isPlainColour(kind) || (kind >= KIND_SPLIT_BLUE && kind <= KIND_SPLIT_YELLOW);
    if (known && picture) picture->setTexture(bubblekind::gridPicture(kind));
}

void SplitBubble::setBubbleEf(bool visible)
{
    if (Node* ef = getChildByName("bubbleEf")) ef->setVisible(visible);
}
