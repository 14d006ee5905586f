// A praise or Ready / Go word, replayed by the board.
#include "widgets/PraiseText.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"

#include <iterator>

using namespace engine;

namespace {
// Plays a word picture as a timed chain of actions on one child sprite. init picks the picture
// from this table, whose order is the kind number. The two public run methods differ only in the
// sign they pass to runWord, whose last action calls back to hide the sprite.
constexpr const char* kWordImages[] = {
    "showText/Txt_Excellent.png", "showText/Txt_Good.png",  "showText/Txt_Great.png",
    "showText/Txt_Nice.png",      "showText/Txt_Ready.png", "showText/Txt_Go.png",
};
} // namespace

const char* PraiseText::imageForKind(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kWordImages))) return "";
    return kWordImages[kind];
}

PraiseText* PraiseText::create(int kind) { return engine::create<PraiseText>(kind); }

bool PraiseText::init(int kind)
{
    if (!Node::init()) return false;
    const char* image = imageForKind(kind);
    if (*image) {
        sprite = Sprite::create(image);
        if (sprite) addChild(sprite, 6);
    }
    // A kind without a picture still succeeds; running it does nothing.
    return true;
}

void PraiseText::spriteRunAction() { runWord(100); }

void PraiseText::spriteRunActionDown() { runWord(-100); }

void PraiseText::runWord(float riseY)
{
    if (!sprite) return;
    // Each run starts from home; an older run still under way is left to finish on its own.
    sprite->setOpacity(0);
    sprite->setScale(0);
    sprite->setPosition(0, 0);
    auto* pop = Spawn::create({FadeIn::create(0.5f), ScaleTo::create(0.5f, 1.5f)});
    // These start together: the scale settles from 1.5 to 1.0 in the first 0.2 s, while move and
    // fade take the full second.
    auto* drift = Spawn::create(
        {ScaleTo::create(0.2f, 1.0f), MoveBy::create(1.0f, Vec2(0, riseY)), FadeOut::create(1.0f)});
    auto* done = CallFuncN::create([this](Node* node) { spriteRunActionCallBack(node); });
    // In sequence: 0.2 wait + 0.5 pop + 1.0 drift = 1.7 s, then the hide.
    sprite->runAction(Sequence::create({DelayTime::create(0.2f), pop, drift, done}));
}

void PraiseText::spriteRunActionCallBack(Node*)
{
    if (!sprite) return;
    sprite->setOpacity(0);
    sprite->setScale(0);
}
