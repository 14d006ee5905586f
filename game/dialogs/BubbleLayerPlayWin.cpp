// The level-complete popup.
#include "dialogs/BubbleLayerPlayWin.h"

#include "app/SceneManage.h"
#include "board/BoardRules.h"
#include "bridge/LanguageData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelListLayer.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"
#include "widgets/ParticleManager.h"

#include <algorithm>

using namespace engine;

namespace {
// The sparkle under an earned star, from the cached stars template.
void addStarEffect(Node* parent, const Vec2& position)
{
    ParticleSystem* effect = ParticleSystem::create(
        ParticleManager::getInstance()->GetPlistData("particle/stars.plist"));
    if (!effect) return;
    if (Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage("particle/stars.png")) {
        const Size s = texture->getContentSize();
        effect->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
    }
    effect->setPosition(position);
    parent->addChild(effect, 0);
}
} // namespace

BubbleLayerPlayWin* BubbleLayerPlayWin::createWin(int targetScore, int coinsEarned)
{
    return engine::create<BubbleLayerPlayWin>(targetScore, coinsEarned);
}

BubbleLayerPlayWin::~BubbleLayerPlayWin() = default;

int BubbleLayerPlayWin::starsFor(int score, int targetScore) { return boardrules::earnedStars(score, targetScore); }

bool BubbleLayerPlayWin::init(int target, int coins)
{
    if (!BaseLayer::init()) return false;
    targetScore = target;
    coinsEarned = coins;
    addPopupMenu();
    return true;
}

void BubbleLayerPlayWin::addPopupMenu()
{
    const float H = visibleSize.height;
    addPanel();

    // The board saved the whole result when the level was won (GameData::saveLevelWin); the
    // popup only reads it back: the stars the saved score earns, or the saved stars when a
    // replay earned fewer.
    GameData* data = GameData::getInstance();
    const int level = data->getCurrLevel();
    shownStars = std::max(starsFor(data->getScore(level), targetScore), data->getStar(level));
    LanguageData::getInstance()->winStatistics(level);

    Sprite* title = addTitle("showText/Txt_Title_Complete.png");
    const float th = title->getContentSize().height;

    // Effects go in before their dim star so that each sparkles from under it.
    Sprite* centreStar = Sprite::create("SelectLevel/Star_Dim.png");
    const float sw = centreStar->getContentSize().width;
    const Vec2 centre = title->getPosition() - Vec2(0, th / 2 + 40);
    const Vec2 left = centre - Vec2(sw / 2 + 36, 0);
    const Vec2 right = centre + Vec2(sw / 2 + 36, 0);
    if (shownStars >= 2) addStarEffect(this, centre);
    centreStar->setPosition(centre);
    addChild(centreStar, 0);
    if (shownStars >= 1) addStarEffect(this, left);
    Sprite* leftStar = Sprite::create("SelectLevel/Star_Dim.png");
    leftStar->setPosition(left);
    addChild(leftStar, 0);
    if (shownStars >= 3) addStarEffect(this, right);
    Sprite* rightStar = Sprite::create("SelectLevel/Star_Dim.png");
    rightStar->setPosition(right);
    addChild(rightStar, 0);
    const Vec2 slots[] = {left, centre, right};
    for (int i = 0; i < std::min(shownStars, 3); ++i) {
        Sprite* lit = Sprite::create("SelectLevel/Star_Light.png");
        lit->setPosition(slots[i] + Vec2(1.5f, 1));
        addChild(lit, 0);
    }

    // The Restart button sits where the game-over popup shows its progress, so both line up.
    float ph = 0;
    if (Texture2D* caption = FrameLoop::getInstance()->getTextureCache()->addImage("showText/Txt_Porgress.png"))
        ph = caption->getContentSize().height;
    const Vec2 P(0, H / 2 - th - 120 - ph / 2 - 40);
    addTakings(centre.y - centreStar->getContentSize().height / 2 - 20);

    nextItem = addButtons(
        P - Vec2(0, 100), "buttom/Btn_Next.png", [this](RefCounted* sender) { goNext(sender); },
        [this] { showNext(); });

    LanguageData::getInstance()->Rate();
}

void BubbleLayerPlayWin::addTakings(float y)
{
    GameData* data = GameData::getInstance();
    Label* score = Label::createWithBMFont("Fnt/SelectFnt.fnt",
                                           LevelListLayer::formatScore(data->getScore(data->getCurrLevel())) + " / " +
                                               LevelListLayer::formatScore(targetScore));
    Sprite* coin = Sprite::create("Bubble/Bubble_Coin.png");
    Label* coins = Label::createWithBMFont("Fnt/SelectFnt.fnt", "+" + std::to_string(coinsEarned));
    constexpr float kText = 0.8f, kCoin = 0.55f, kGap = 36, kCoinGap = 4;
    score->setScale(kText);
    coins->setScale(kText);
    coin->setScale(kCoin);
    const float scoreW = score->getContentSize().width * kText;
    const float coinW = coin->getContentSize().width * kCoin;
    const float coinsW = coins->getContentSize().width * kText;
    // One row, centred: the score against the target, then the coin and what it earned.
    float x = -(scoreW + kGap + coinW + kCoinGap + coinsW) / 2;
    score->setPosition(x + scoreW / 2, y);
    x += scoreW + kGap;
    coin->setPosition(x + coinW / 2, y);
    x += coinW + kCoinGap;
    coins->setPosition(x + coinsW / 2, y);
    addChild(score, 0);
    addChild(coin, 0);
    addChild(coins, 0);
}

void BubbleLayerPlayWin::showNext()
{
    fadeInThen(nextItem, [this] { showMenu(); });
}

void BubbleLayerPlayWin::goNext(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    GameData* data = GameData::getInstance();
    const int level = data->getCurrLevel();
    // A level of the player's own has no next one in the game: Next goes back to the list.
    if (!data->getOwnLevel().empty()) return SceneManage::getInstance()->goSelectScene();
    // The last level has no next one: Next plays it again.
    data->setCurrLevel(level < GameData::LAST_LEVEL ? level + 1 : level);
    SceneManage::getInstance()->playScene();
}
