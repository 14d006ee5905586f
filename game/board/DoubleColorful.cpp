// The two-colour grid bubble.
#include "board/DoubleColorful.h"

#include "board/BubbleColorful.h"
#include "board/BubbleKind.h"
#include "engine/sprites/Sprite.h"

#include <new>

using namespace engine;

DoubleColorful* DoubleColorful::createColorBubble(int row, int col, float size, int kind, int pairIndex,
                                                  BubbleList* board)
{
    return engine::create<DoubleColorful>(row, col, size, kind, pairIndex, board);
}

bool DoubleColorful::init(int row, int col, float size, int kind, int index, BubbleList* board)
{
    if (!Bubble::init(row, col, size, kind, board)) return false;
    pairIndex = index;
    const bubblekind::ColourPair pair = bubblekind::pairColours(index);
    firstColourOfPair = pair.first;
    secondColourOfPair = pair.second;
    // These two are inherited, unlike the pair fields above, so code holding a plain Bubble, such
    // as LiveBoard::pairAt(), can read the pair through its getters.
    firstColour = pair.first;
    secondColour = pair.second;
    const std::string path = bubblekind::pairPicture(index);
    // With no path the picture stays null, which changeType() checks before it sets a texture.
    if (!path.empty()) picture = BubbleColorful::addPicture(this, path);
    return true;
}

void DoubleColorful::changeType(int kind)
{
    setType(kind);
    // A bubble turned into a key takes the new type but keeps the texture it has; other kinds go
    // on to the recolour picture.
    if (kind == KIND_KEY) return;
    const std::string path = bubblekind::recolourPicture(kind);
    if (picture && !path.empty()) picture->setTexture(path);
}

void DoubleColorful::setBubbleEf(bool visible)
{
    if (Node* ef = getChildByName("bubbleEf")) ef->setVisible(visible);
}
