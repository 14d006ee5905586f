// The floating score number of a scoring bubble.
#include "widgets/ScoreText.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/Label.h"

#include <string>

using namespace engine;

namespace {
// The digit strip shared by every number on the board: 12 x 19 cells starting at ','.
constexpr const char* kScoreFont = "SelectLevel/scoreFnt.png";
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 19;
constexpr int kFirstChar = ',';
} // namespace

ScoreText* ScoreText::create(int n) { return engine::create<ScoreText>(n); }

bool ScoreText::init(int n)
{
    if (!Node::init()) return false;
    label = Label::createWithCharMap(kScoreFont, kCellWidth, kCellHeight, kFirstChar);
    if (!label) return false;
    // The leading '.' is what a ScoreText shows before the board gives it its score.
    label->setString("." + std::to_string(n));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(0.5f);
    addChild(label);
    return true;
}

void ScoreText::setScore(int n)
{
    score = n;
    if (label) label->setString(std::to_string(n));
}

void ScoreText::runSpriteAction()
{
    if (!label) return;
    label->setOpacity(0);
    label->setScale(0.6f);
    // 1.0 s: fade in while rising 20 and then 20 more with a 2-unit drift right.
    auto* rise = Spawn::create({FadeIn::create(1.0f), Sequence::create({MoveBy::create(0.5f, Vec2(0, 20)),
                                                                        MoveBy::create(0.5f, Vec2(2, 20))})});
    // 0.5 s: fade out while rising 20 more and drifting back.
    auto* vanish = Spawn::create({FadeOut::create(0.5f), MoveBy::create(0.5f, Vec2(-2, 20))});
    auto* done = CallFuncN::create([this](Node* node) { spriteRunActionCallBack(node); });
    label->runAction(Sequence::create({rise, vanish, done}));
}

void ScoreText::spriteRunActionCallBack(Node*)
{
    // The parent holds the last reference; keep ourselves alive until this call returns.
    RefPtr<ScoreText> keep(this);
    removeFromParent();
}
