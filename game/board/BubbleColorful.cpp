// Pictures of the ordinary grid bubbles, and the shadow bubble's wobble.
#include "board/BubbleColorful.h"

#include "board/BoardRules.h"
#include "board/BubbleKind.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"

#include <cstdlib>
#include <new>

using namespace engine;

// Gives a grid bubble the picture of its kind and, for a shadow, an endless wobble. Bubble::init
// sets the cell and kind first, then the path is looked up by kind and the sprite added as a
// child. The picture pointer stays null when there is no path or no sprite; init still succeeds,
// and changeType checks for it.
BubbleColorful* BubbleColorful::createColorBubble(int row, int col, float size, int kind, BubbleList* board)
{
    return engine::create<BubbleColorful>(row, col, size, kind, board);
}

Sprite* BubbleColorful::addPicture(Bubble* bubble, const std::string& path)
{
    Sprite* sprite = Sprite::create(path);
    if (!sprite) return nullptr;
    // Bubble::getPicture finds the sprite by this tag, so the fade and the shock wave depend on
    // it.
    sprite->setTag(Bubble::PICTURE_TAG);
    sprite->setName("bubbleSprite");
    bubble->addChild(sprite, 5);
    return sprite;
}

void BubbleColorful::startShadowWobble(Sprite* sprite, int row, int col)
{
    const std::tm now = boardrules::localTime();
    // At minute 5, second 10, the cell in row 2, column 3 seeds with 5000 + 10000 * 6 = 65000.
    srand48(static_cast<long>(now.tm_min) * 1000 + static_cast<long>(now.tm_sec) * 1000 * row * col);
    const long r = lrand48();
    auto* squash = ScaleBy::create(0.2f, 0.9f, 1.1f);
    // Each squash and its reverse take 0.4 s, so six last 2.4 s.
    auto* wobble = Repeat::create(Sequence::create({squash, squash->reverse()}), 6);
    // lrand48 stays below 2^31, so the rest stays below 8 s; a draw of 2^30 gives 4 s. It is drawn
    // once and repeats in every round.
    const float rest = static_cast<float>(static_cast<double>(r) / 2147483648.0 * 8.0);
    sprite->runAction(RepeatForever::create(Sequence::create({wobble, DelayTime::create(rest)})));
}

bool BubbleColorful::init(int row, int col, float size, int kind, BubbleList* board)
{
    if (!Bubble::init(row, col, size, kind, board)) return false;
    const std::string path = bubblekind::gridPicture(kind);
    if (path.empty()) return true;
    picture = addPicture(this, path);
    if (!picture) return true;
    if (kind == KIND_LASER_LEFT) picture->setPosition(-20, 0);
    if (kind == KIND_LASER_RIGHT) picture->setPosition(20, 0);
    if (kind == KIND_SHADOW) {
        startShadowWobble(picture, row, col);
        picture->setPosition(3, -5);
    }
    return true;
}

void BubbleColorful::changeType(int kind)
{
    setType(kind);
    const std::string path = bubblekind::recolourPicture(kind);
    // Only the texture changes; an offset or wobble set up in init stays.
    if (picture && !path.empty()) picture->setTexture(path);
}

void BubbleColorful::setBubbleEf(bool visible)
{
    if (Node* ef = getChildByName("bubbleEf")) ef->setVisible(visible);
}
