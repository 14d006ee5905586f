// The two-colour shot.
#include "board/DoubleColor.h"

#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "engine/sprites/Sprite.h"

#include <cstdlib>
#include <new>

using namespace engine;

DoubleColor* DoubleColor::createShot(float x, float y, float size) { return engine::create<DoubleColor>(x, y, size); }

bool DoubleColor::init(float x, float y, float size)
{
    if (!Shot::init(x, y, size, KIND_TWO_COLOUR)) return false;
    // lrand48() is never negative, so the remainder is an index from 0 to PAIR_COUNT - 1. Colours
    // and picture below both come from this one index and so agree.
    pairIndex = static_cast<int>(lrand48() % bubblekind::PAIR_COUNT);
    const bubblekind::ColourPair pair = bubblekind::pairColours(pairIndex);
    firstColour = pair.first;
    secondColour = pair.second;
    homePicture = bubblekind::pairPicture(pairIndex);
    pairPicture = Sprite::create(homePicture);
    // A picture that cannot be made does not fail the shot: it keeps its pair and plays without
    // this child.
    if (pairPicture) {
        pairPicture->setTag(Bubble::PICTURE_TAG);
        pairPicture->setName("bubbleSprite");
        addChild(pairPicture, 5);
        picture = pairPicture; // the fire-ball item retextures this one
    }
    return true;
}
