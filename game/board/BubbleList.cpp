// The board: set-up and layout, aiming and flight, collision and landing, blasts and lasers,
// scoring, the deal and the items, board motion, the danger line and the end of a level.
#include "board/BubbleList.h"

#include "app/GameLayerMain.h"
#include "app/SceneManage.h"
#include "app/VisibleRect.h"
#include "board/BoardCore.h"
#include "board/BoardRules.h"
#include "board/BubbleColorful.h"
#include "board/BubbleKind.h"
#include "board/BubbleMap.h"
#include "board/DoubleColor.h"
#include "board/DoubleColorful.h"
#include "board/DyeBubble.h"
#include "board/LiveBoard.h"
#include "board/Shooter.h"
#include "board/Shot.h"
#include "board/ShotBomb.h"
#include "board/ShotRainbow.h"
#include "board/ShotSteelBall.h"
#include "board/SplitBubble.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "dialogs/NewKindCard.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "services/GameData.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"
#include "widgets/AimGuide.h"
#include "widgets/Coin.h"
#include "widgets/ParticleManager.h"
#include "widgets/PraiseText.h"
#include "widgets/ScoreText.h"
#include "widgets/TipSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

using namespace engine;

// Plays one level of the game: load fills a grid of linked bubbles, init builds the widgets over
// it, and onManagedUpdate then drives the rest frame by frame. A touch aims and launches
// currentShot; collideTest sweeps its path and hands contacts to boardrules, which acts on the
// board through LiveBoard. When a shot's turn ends, generateNextShot moves nextShot up and deals
// another from the pool. playState gates it all: 0 scrolling in, 1 in play, 2 lost, 3 cleared.
// Grid cells, lastRow and currentShot can change inside a rules call, so code re-reads them
// afterwards.
std::deque<int> BubbleList::scriptedShots;

namespace {

void play(int sound) { GameSoundManage::getInstance()->playSound(static_cast<GAME_RES_SOUND_ID>(sound)); }

// "%d" of n after a prefix (the labels' formats "%d", ".%d", "/%d").
std::string format(const char* prefix, int n) { return prefix + std::to_string(n); }

// A particle effect from a cached template, its particle image the whole of `texturePath`.
ParticleSystem* makeEffect(const char* plist, const char* texturePath)
{
    // The effect survives a missing picture: it is then returned without a display frame of its
    // own. Null comes back when the effect itself cannot be made, and callers test for that before
    // placing it.
    ParticleSystem* effect = ParticleSystem::create(ParticleManager::getInstance()->GetPlistData(plist));
    if (!effect) return nullptr;
    if (Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage(texturePath)) {
        const Size s = texture->getContentSize();
        effect->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
    }
    return effect;
}

} // namespace

// Replaces the queue rather than adding to it. The queue is static, so a list set before a board
// exists is dealt by the next one; getRandomBubbleType takes kinds from its front and goes back to
// random deals once it is empty.
void BubbleList::setScriptedShots(const std::vector<int>& kinds) { scriptedShots.assign(kinds.begin(), kinds.end()); }

BubbleList* BubbleList::create(int startMode) { return engine::create<BubbleList>(startMode); }

BubbleList::~BubbleList()
{
    // A bubble someone else still holds outlives the board: every bubble leaves it now, unlinked,
    // so none keeps a pointer to the board or to a neighbour freed with it.
    for (Node* child : getChildren())
        if (auto* b = dynamic_cast<Bubble*>(child)) b->leaveBoard();
    if (grid) {
        // The row count must be the one the grid was allocated with, so mapRowCount may not change
        // once the grid exists. The failed-load path keeps to this too: it sets mapRowCount to 0
        // and allocates exactly SPARE_ROWS rows.
        for (int r = 0; r < mapRowCount + SPARE_ROWS; ++r)
            for (int c = 0; c < boardrules::COLUMNS; ++c)
                if (grid[r][c]) grid[r][c]->leaveBoard();
        for (int r = 0; r < mapRowCount + SPARE_ROWS; ++r) delete[] grid[r];
        delete[] grid;
    }
    if (shotPool) {
        // Gives back the reference initShots took on each shot. A slot is null where creation
        // failed.
        for (int i = 0; i < POOL_SIZE; ++i)
            if (shotPool[i]) shotPool[i]->release();
        delete[] shotPool;
    }
}

// --- set-up -------------------------------------------------------------------------------------

bool BubbleList::init(int mode)
{
    if (!BaseLayer::init()) return false;
    creep = GameSettings::getInstance()->getCreepScale();
    boardSpeed *= creep;
    risingFlag = moveUpFlag = moveDownFlag = false;
    steelCounted = steelStopped = blastMuted = false;
    gameWinFlag = gameFailFlag = gamePauseFlag = false;
    progressPercent = comboCount = specialsGiven = 0;
    // 99 is repeatSound's mark for a silent timer; starting there makes the first call whose
    // condition holds play its sound at once.
    alarmTimer = fuseTimer = fireTimer = 99;

    // Cell geometry, which initShots and load below already need. At scale 1 a bubble is 47 wide,
    // rows lie 47 - 6 = 41 apart so that they nest, and the first column's centre is at 15 + 23.5
    // = 38.5.
    bubbleSize = 47 * winScaleX;
    rowPitch = bubbleSize - 6 * winScaleY;
    gridLeftX = 15 * winScaleX + bubbleSize / 2;
    playState = 0;
    boardSpeed = -9.5f;
    startMode = mode;

    GameData* data = GameData::getInstance();
    level = data->getCurrLevel();
    const int gold = data->getGoldNum();
    totalScore = 0;
    targetScore = boardrules::targetScore(level);

    initShots();

    Log::debug("board", "Level %d", level);
    BubbleMap* map = BubbleMap::creatMap(level);
    bool loaded = false;
    // Two failures end here: no map at all, with the reader's own reason or a general one in its
    // place, and a map whose width load refuses. Both leave loaded false and a message in
    // loadError, which the snapshot also reports.
    if (!map) {
        loadError = BubbleMap::getLastError();
        if (loadError.empty()) loadError = BubbleMap::levelFileName(level) + ": cannot be read";
    } else if (!load(map)) {
        loadError = BubbleMap::levelFileName(level) + ": the level is not 9 columns wide";
    } else {
        loaded = true;
    }
    if (!loaded) {
        // An empty grid keeps every board operation safe; the level never starts.
        mapRowCount = 0;
        lastRow = -1;
        // load returns false before it allocates anything, so this is the sole allocation on the
        // failure path. The trailing () sets all cells to null.
        grid = new Bubble**[SPARE_ROWS];
        for (int r = 0; r < SPARE_ROWS; ++r) grid[r] = new Bubble*[boardrules::COLUMNS]();
    }
    Log::debug("board", "loadwin");

    const boardrules::Metrics metrics = boardrules::makeMetrics(winScaleX, winScaleY, VisibleRect::top().y);
    ceilingY = metrics.ceilingY;
    const boardrules::DangerLine line = boardrules::dangerLine(metrics, mapRowCount, VisibleRect::bottom().y);
    // These must be known before buildWidgets, which places the line's sprites and the praise
    // words at dangerLineY. lineExcess above zero means the board has to scroll up by that much
    // before play begins.
    dangerLineY = line.y;
    lineExcess = line.excess;
    midLineY = line.midLineY;

    buildWidgets();
    if (goldLabel) goldLabel->setString(format("", gold));

    // init still returns true, so the layer lives on to show the message. With started left false,
    // the touch handlers, turnLauncher and onManagedUpdate return at once.
    if (!loaded) {
        showLoadError(loadError);
        return true;
    }
    started = true;
    // This speed is not applied yet: onManagedUpdate hands it to the bubbles when the scroll-in
    // ends. A level that already fits starts at rest.
    boardSpeed = lineExcess > 0 ? -9.5f : 0;
    // New kinds are explained first; the board waits, unmoved, until the last card is turned.
    if (!showNewKindCards(*map)) startScrollIn();
    return true;
}

// Gives the board its upward speed; onManagedUpdate ends the scroll once managedPosition.y reaches
// lineExcess. With no excess nothing moves here, and that same test lets play begin as soon as
// updates run.
void BubbleList::startScrollIn()
{
    if (lineExcess > 0) setBubbleVelocityY(240);
}

// Returns true when a card is up, and the card's callback then starts the scroll-in. On false the
// caller has to start it itself. While teaching is set, onManagedUpdate returns before moving
// anything.
bool BubbleList::showNewKindCards(const BubbleMap& map)
{
    if (!NewKindCard::isEnabled()) return false;
    NewKindCard* card = NewKindCard::create(NewKindCard::entriesToShow(map), [this] {
        teaching = false;
        startScrollIn();
    });
    if (!card) return false;
    teaching = true;
    addChild(card, 20, TAG_NEW_KIND_CARD);
    return true;
}

// The playing screen's widgets, group by group, in drawing order.
void BubbleList::buildWidgets()
{
    buildDangerLine();
    buildLauncher();
    buildItemButtons();
    buildCounters();
    buildStarBar();
    buildPraiseWords();
}

void BubbleList::buildDangerLine()
{
    const Vec2 B = VisibleRect::bottom();
    const float vw = visibleSize.width;
    dangerLine = Sprite::create("GameMain_Line.png");
    dangerLine->setPosition(B + Vec2(0, dangerLineY));
    dangerLine->setScaleX(winScaleX);
    addChild(dangerLine, 6);
    dangerLineLeft = Sprite::create("GameMain_Line_left.png");
    dangerLineLeft->setPosition(B + Vec2(-vw / 2 + dangerLineLeft->getContentSize().width / 2 + 2, dangerLineY));
    dangerLineLeft->setScaleX(winScaleX);
    addChild(dangerLineLeft, 6);
    dangerLineRight = Sprite::create("GameMain_Line_Right.png");
    dangerLineRight->setPosition(B + Vec2(vw / 2 - dangerLineRight->getContentSize().width / 2 - 2, dangerLineY));
    dangerLineRight->setScaleX(winScaleX);
    addChild(dangerLineRight, 6);
}

// The launcher and what stands around it: the tower, the aiming arrow, the ceiling strip and the
// screen's frame.
void BubbleList::buildLauncher()
{
    const Vec2 B = VisibleRect::bottom();
    const Vec2 T = VisibleRect::top();
    // The launcher's resting point is the origin of all aiming, and touchBegan, touchEnded and the
    // swap button compare the shot's position with it exactly. Actions that bring a shot here must
    // therefore end on this very value.
    launcherPosition = Vec2(B.x, B.y + 146 - 20);
    nextShotPosition = Vec2(launcherPosition.x - 84 * winScaleX, launcherPosition.y - 30);
    currentShot = nextShot = nullptr;

    Sprite* tower = Sprite::create("GameMain_Tower.png");
    tower->setPosition(B.x, B.y + 124 - 5 * winScaleY);
    addChild(tower);

    shooter = Shooter::createShooter();
    shooter->setPosition(launcherPosition);
    // Rotation turns about the anchor, so the arrow swings around a point a fifth of the way up
    // its picture, which sits on the launcher position.
    shooter->setAnchorPoint(Vec2(0.5f, 0.2f));
    addChild(shooter, 5);
    aimGuide = AimGuide::create();
    if (aimGuide) addChild(aimGuide, 4);

    tipSprite = TipSprite::creatTipSprite(0);
    if (tipSprite) {
        tipSprite->setPosition(T.x, T.y - 62 * winScaleY);
        addChild(tipSprite, 5);
    }

    if (GameLayerMain* frame = GameLayerMain::create()) {
        frame->setPosition(B);
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(frame, 7);
    }
}

// The wave, fire-ball and swap buttons, with the item counts under the first two.
void BubbleList::buildItemButtons()
{
    const Vec2 B = VisibleRect::bottom();
    auto* wave = MenuItemImage::create("GameMain_Wave.png", "GameMain_Wave.png",
                                       [this](RefCounted* s) { menuWaveCallback(s); });
    wave->setPosition(B.x - 170 * winScaleX, B.y + 100);
    auto* swap = MenuItemImage::create("swap.png", "swap.png", [this](RefCounted* s) { menuSwapCallback(s); });
    // The swap button lies exactly under the waiting shot, so pressing that shot is what swaps it.
    swap->setPosition(nextShotPosition);
    auto* fire = MenuItemImage::create("GameMain_FireBall.png", "GameMain_FireBall.png",
                                       [this](RefCounted* s) { menuFireCallback(s); });
    fire->setPosition(B.x + 63 * winScaleX, B.y + 97);
    Menu* items = Menu::create({wave, fire, swap});
    items->setPosition(0, 0);
    items->setKeyFocusable(false); // played by their own keys (PlayKeys)
    addChild(items, 7, TAG_ITEMS_MENU);
    waveButton = wave;
    fireButton = fire;
    swapButton = swap;

    GameData* data = GameData::getInstance();
    waveLabel = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, 44);
    waveLabel->setString(format(".", data->getWaveNum()));
    waveLabel->setScale(0.8f);
    waveLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    waveLabel->setPosition(wave->getPosition() +
                           Vec2(0, -wave->getContentSize().height / 2 - waveLabel->getContentSize().height / 2 + 5));
    addChild(waveLabel, 7);
    fireLabel = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, 44);
    fireLabel->setString(format(".", data->getFireNum()));
    fireLabel->setScale(0.8f);
    fireLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    fireLabel->setPosition(fire->getPosition() +
                           Vec2(0, -fire->getContentSize().height / 2 - fireLabel->getContentSize().height / 2 + 10));
    addChild(fireLabel, 7);
}

// The score, coin and level counters on the top bar, on their glass plates, and the pause button.
void BubbleList::buildCounters()
{
    const Vec2 T = VisibleRect::top();
    // The plates' boxes in the top bar's picture (480 wide, y down from the screen's top).
    const struct {
        const char* picture;
        float x0, y0, x1, y1;
    } plates[] = {{"GameMain_Plate_Level.png", 15, 87, 88, 115},
                  {"GameMain_Plate_Coin.png", 100, 87, 190, 115},
                  {"GameMain_Plate_Score.png", 184, 98, 296, 132}};
    for (const auto& p : plates) {
        Sprite* plate = Sprite::create(p.picture);
        plate->setPosition(T + Vec2((p.x0 + p.x1) / 2 - 240, -(p.y0 + p.y1) / 2));
        addChild(plate, 7);
        topPlates.push_back({Rect(T.x + p.x0 - 240, T.y - p.y1, p.x1 - p.x0, p.y1 - p.y0), {plate}});
    }
    scoreLabel = Label::createWithBMFont("Fnt/SelectFnt.fnt", format("", totalScore));
    scoreLabel->setPosition(T - Vec2(0, scoreLabel->getContentSize().height / 2 + 97));
    addChild(scoreLabel, 7);
    goldLabel = Label::createWithBMFont("Fnt/SelectFnt.fnt", "0");
    goldLabel->setPosition(scoreLabel->getPosition() + Vec2(-96, 12.5f));
    goldLabel->setScale(0.8f);
    goldLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // flyCoins sends its coins to this point, so it is taken after the counter has its final
    // place. The counter hangs off the score label and the level label off the counter: moving the
    // score label moves all three.
    coinTarget = goldLabel->getPosition();
    addChild(goldLabel, 7);
    levelLabel = Label::createWithBMFont("Fnt/SelectFnt.fnt", format("", level));
    levelLabel->setPosition(goldLabel->getPosition() + Vec2(-85, 1));
    levelLabel->setScale(0.8f);
    levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(levelLabel, 7);
    // The indices follow the order of the plates table above: level, coin, score. Reordering that
    // table without these lines would make the wrong number fade with a plate.
    topPlates[0].parts.push_back(levelLabel);
    topPlates[1].parts.push_back(goldLabel);
    topPlates[2].parts.push_back(scoreLabel);

    if (BubbleLayerPlayMenu* pauseLayer = BubbleLayerPlayMenu::create()) addChild(pauseLayer, 7, TAG_PLAY_MENU);
}

// The star bar with its score and progress bars and the six dim stars.
void BubbleList::buildStarBar()
{
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float vw = visibleSize.width, vh = visibleSize.height;
    float pw = 0;
    // The pause button's width sets how far the bars stand in from the right edge; if its picture
    // cannot be loaded the width counts as 0 and the bars move right.
    if (Texture2D* pause = FrameLoop::getInstance()->getTextureCache()->addImage("Btn_Pause.png"))
        pw = static_cast<float>(pause->getPixelsWide());
    Sprite* starBase = Sprite::create("GameMain_Star_Base.png");
    starBase->setPosition(ox + vw - pw / 2 - 7 - 67, oy + vh - 105 + 2);
    starBase->setRotation(10);
    addChild(starBase, 7);
    scoreBar = ProgressTimer::create(Sprite::create("GameMain_Star_Progress.png"));
    scoreBar->setType(ProgressTimer::Type::Bar);
    // Midpoint x = 1 with a change rate in x alone makes this bar fill from right to left. The
    // progress bar below has midpoint x = 0 and fills from left to right.
    scoreBar->setMidpoint(Vec2(1, 0));
    scoreBar->setBarChangeRate(Vec2(1, 0));
    scoreBar->setPercentage(0);
    scoreBar->setPosition(starBase->getPosition());
    scoreBar->setRotation(10);
    addChild(scoreBar, 7);
    progressBar = ProgressTimer::create(Sprite::create("GameMain_Progress_Progress.png"));
    progressBar->setType(ProgressTimer::Type::Bar);
    progressBar->setMidpoint(Vec2(0, 1));
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setPosition(ox + vw - pw / 2 - 7 - 52, oy + 105 + 15);
    progressBar->setRotation(-15);
    addChild(progressBar, 7);

    const Vec2 bar = scoreBar->getPosition();
    auto star = [&](Vec2 offset, float rotation) {
        Sprite* s = Sprite::create("SelectLevel/Star_Dim.png");
        s->setPosition(bar + offset);
        s->setScale(0.2f);
        s->setRotation(rotation);
        addChild(s, 7);
        return s;
    };
    // The offsets follow the bar's right-to-left filling: the single star at +30 is met first, the
    // pair near -2 next and the three near -45 last.
    oneStar = star(Vec2(30, -7), 0);
    twoStars[0] = star(Vec2(-2, -6), -3);
    twoStars[1] = star(Vec2(0, 6), 3);
    threeStars[0] = star(Vec2(-45, -6), -5);
    threeStars[1] = star(Vec2(-45, 9.5f), 0);
    threeStars[2] = star(Vec2(-39, 24), 5);
    // The star bar fades as the plates do; its box takes in the track and the stars.
    const Size track = starBase->getContentSize();
    // The box starts 8 below the track and is 40 taller than it, so it reaches 32 above. That
    // takes in the highest star, whose centre is 24 above the bar's centre.
    topPlates.push_back(
        {Rect(bar.x - track.width / 2 - 8, bar.y - track.height / 2 - 8, track.width + 16, track.height + 40),
         {starBase, scoreBar, oneStar, twoStars[0], twoStars[1], threeStars[0], threeStars[1], threeStars[2]}});
}

// The ready and go words, and the praise words, hidden until they are called for.
void BubbleList::buildPraiseWords()
{
    const Vec2 C = VisibleRect::center();
    // The kind numbers 0 to 3 match the cases of showScoreAppraiseText: 0 excellent, 1 good, 2
    // great, 3 nice. The words are made once and shown again and again, so they are hidden, not
    // removed.
    auto word = [&](int kind, Vec2 at) {
        PraiseText* p = PraiseText::create(kind);
        p->setPosition(at);
        p->setVisible(false);
        addChild(p, 15);
        return p;
    };
    readyText = word(4, C + Vec2(0, 100));
    goText = word(5, C + Vec2(0, 100));
    praiseExcellent = word(0, Vec2(C.x, dangerLineY));
    praiseGreat = word(2, Vec2(C.x, dangerLineY));
    praiseNice = word(3, Vec2(C.x, dangerLineY));
    praiseGood = word(1, Vec2(C.x, dangerLineY));
}

void BubbleList::showLoadError(const std::string& message)
{
    Log::error("board", "%s", message.c_str());
    const Vec2 C = VisibleRect::center();
    Node* panel = Node::create();
    addChild(panel, 20, TAG_LOAD_ERROR);
    if (Sprite* bg = Sprite::create("popup_bg.png")) {
        bg->setPosition(C);
        bg->setScaleY(winScaleY);
        panel->addChild(bg);
    }
    // A level file of the player's own is named by its file name alone: its whole path would
    // fill the panel.
    const std::string& file = BubbleMap::getLevelFileOverride();
    const bool own = !GameData::getInstance()->getOwnLevel().empty() && !file.empty();
    std::string shown = message;
    // Shortens the message only when it begins with the override path: "/levels/mine.map: cannot
    // be read" becomes "mine.map: cannot be read". For a path without a slash find_last_of gives
    // npos, npos + 1 wraps to 0 and the whole name stays.
    if (own && shown.rfind(file, 0) == 0) shown = file.substr(file.find_last_of('/') + 1) + shown.substr(file.size());
    Label* title = Label::createWithBMFont("Fnt/SelectFnt.fnt",
                                           own ? std::string("This level cannot be played")
                                               : "Level " + std::to_string(level) + " cannot be played");
    title->setPosition(C + Vec2(0, 120));
    title->setScale(0.8f);
    panel->addChild(title);
    // Small enough for a reason of a few lines to sit between the title and the button.
    Label* text = Label::createWithBMFont("Fnt/gameFnt.fnt", shown, TextAlignment::Center, 820);
    text->setPosition(C + Vec2(0, 30));
    text->setScale(0.4f);
    panel->addChild(text);
    auto* back = MenuItemImage::create("buttom/Btn_Back.png", "buttom/Btn_Back.png", [](RefCounted*) {
        play(SOUND_CLICK);
        SceneManage::getInstance()->goSelectScene();
    });
    back->setPosition(C + Vec2(0, -120));
    Menu* menu = Menu::create({back});
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

// Refuses a null map or a wrong width before touching the grid, so that init can still build its
// empty one. On success the grid holds SPARE_ROWS more rows than the map, room for shots that land
// below it.
bool BubbleList::load(BubbleMap* map)
{
    if (!map || map->getColCount() != boardrules::COLUMNS) return false;
    mapRowCount = map->getRowCount();
    // Set before the filling loop because createBubble reads lastRow to decide whether a new
    // bubble may link downwards.
    lastRow = mapRowCount - 1;
    grid = new Bubble**[static_cast<size_t>(mapRowCount + SPARE_ROWS)];
    for (int r = 0; r < mapRowCount + SPARE_ROWS; ++r) grid[r] = new Bubble*[boardrules::COLUMNS]();
    for (int r = 0; r < mapRowCount; ++r) {
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            const int kind = map->getBubble(r, c);
            if (kind == -1) continue;
            Bubble* b = createBubble(r, c, kind);
            // Lasers are drawn one layer above the other bubbles.
            if (b) addChild(b, bubblekind::isLaser(kind) ? 6 : 5);
        }
    }
    return true;
}

// Makes the bubble, stores it in its cell and links it to its neighbours, but does not add it to
// the scene: the caller does that, with the drawing order it wants. Null means a cell outside the
// grid or a failed creation, and the grid is then unchanged.
Bubble* BubbleList::createBubble(int row, int col, int kind)
{
    if (!grid || row < 0 || row >= mapRowCount + SPARE_ROWS || col < 0 || col >= boardrules::COLUMNS) return nullptr;
    Bubble* b = nullptr;
    // A two-colour bubble takes its pair from the shot that is landing, so currentShot must still
    // be that shot here. With any other shot, or none, it gets pair 0.
    if (kind == KIND_TWO_COLOUR) {
        auto* pairShot = dynamic_cast<DoubleColor*>(currentShot);
        b = DoubleColorful::createColorBubble(row, col, bubbleSize, kind, pairShot ? pairShot->getPairIndex() : 0,
                                              this);
    } else if (bubblekind::isSplit(kind)) {
        b = SplitBubble::createColorBubble(row, col, bubbleSize, kind, this);
    } else if (bubblekind::isDye(kind)) {
        b = DyeBubble::createColorBubble(row, col, bubbleSize, kind, this);
    } else {
        b = BubbleColorful::createColorBubble(row, col, bubbleSize, kind, this);
    }
    if (!b) return nullptr;

    // A bubble still fading in this cell keeps fading, unlinked, and no longer holds the cell.
    if (Bubble* fading = grid[row][col]) fading->onRemove();
    grid[row][col] = b;
    const auto cells = boardrules::neighbourCells(row, col);
    if (row >= lastRow) Log::debug("board", "bubu");
    // Slots 0 and 1 are the cells above, 2 and 3 those beside and 4 and 5 those below, which is
    // why row 0 skips the first two and the last row skips the last two.
    for (int slot = 0; slot < 6; ++slot) {
        const boardrules::Cell cell = cells[static_cast<size_t>(slot)];
        if (!cell.valid()) continue;
        if (slot <= 1 && row <= 0) continue;
        if (slot >= 4 && row >= lastRow) continue; // no lower links at or below the last row
        if (cell.row >= mapRowCount + SPARE_ROWS) continue;
        Bubble* n = grid[cell.row][cell.col];
        // A bursting neighbour is already on its way out, so no link is made to it.
        if (!n || n->isOnBurst()) continue;
        b->linkWith(slot, n);
    }
    return b;
}

// Fills two slots for each dealable kind 0 to 11: kind k lies at 2k and 2k + 1, so the two bombs
// are 20 and 21. Two are needed because the current and the next shot can be of the same kind and
// one object cannot be in both places.
void BubbleList::initShots()
{
    shotPool = new Shot*[POOL_SIZE]();
    for (int k = 0; k <= 11; ++k) {
        for (int j = 0; j < 2; ++j) {
            Shot* s = nullptr;
            if (k <= 7) s = Shot::createShot(0, 0, bubbleSize, k);
            else if (k == KIND_TWO_COLOUR) s = DoubleColor::createShot(0, 0, bubbleSize);
            else if (k == KIND_RAINBOW) s = ShotRainbow::createShot(0, 0, bubbleSize);
            else if (k == KIND_BOMB) s = ShotBomb::createShot(0, 0, bubbleSize);
            else s = ShotSteelBall::createShot(0, 0, bubbleSize);
            // The pool's own reference keeps a shot alive while it is out of the scene between
            // turns; without it, removeChild could free a shot the pool will deal again.
            if (s) s->retain();
            shotPool[2 * k + j] = s;
        }
    }
}

// Takes a bubble off the board for good. The cell is cleared only if it still holds this bubble,
// since createBubble may have put a new one there while this one was fading. hitBubble is cleared
// too, so it cannot point at a bubble that has gone.
void BubbleList::removeBubble(Bubble* bubble)
{
    if (!bubble) return;
    bubble->onRemove();
    const int r = bubble->getRow(), c = bubble->getCol();
    if (grid && r >= 0 && r < mapRowCount + SPARE_ROWS && c >= 0 && c < boardrules::COLUMNS && grid[r][c] == bubble)
        grid[r][c] = nullptr;
    if (hitBubble == bubble) hitBubble = nullptr;
}

// Runs once a frame before the collision test, so that marks left by an earlier search do not
// carry over into this frame's. It looks no lower than lastRow, which updateBottomRow has just
// brought up to date.
void BubbleList::clearBubbleMarks()
{
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (grid[r][c]) grid[r][c]->clearMark();
}

// Accepts any row and column and gives null for those outside the grid, spare rows included in the
// valid range, so callers need no bounds check of their own.
Bubble* BubbleList::getBubble(int row, int col) const
{
    if (!grid || row < 0 || row >= mapRowCount + SPARE_ROWS || col < 0 || col >= boardrules::COLUMNS) return nullptr;
    return grid[row][col];
}

Node* BubbleList::getItemButton(int which) const
{
    switch (which) {
    case 0: return waveButton;
    case 1: return fireButton;
    default: return swapButton;
    }
}

void BubbleList::showReadyText()
{
    if (readyText) {
        readyText->setVisible(true);
        readyText->spriteRunActionDown();
    }
    runAction(Sequence::create({DelayTime::create(1), CallFunc::create([this] { showGo(); })}));
}

void BubbleList::showGo()
{
    play(SOUND_READY_GO);
    if (goText) {
        goText->setVisible(true);
        goText->spriteRunActionDown();
    }
}

// --- aiming and flight ---------------------------------------------------------------------------

float BubbleList::setArrowLineAngle(const Vec2& p)
{
    // The aim is first turned into a point 300 from the launcher, so the distance of the touch
    // does not matter, just its direction.
    const Vec2 d = (p - launcherPosition).normalized();
    const Vec2 tip = launcherPosition + d * 300;
    Vec2 origin = launcherPosition;
    if (Node* parent = getParent()) origin = parent->convertToNodeSpace(convertToWorldSpace(launcherPosition));
    const Vec2 v = tip - origin;
    // The minus turns a counter-clockwise angle into a clockwise one, as sprite rotation needs.
    // When the layer and its parent share coordinates, a touch straight above gives -90, and the
    // callers' + 90 makes the arrow's rotation 0; a touch up and right at 45 degrees gives -45 and
    // a rotation of 45.
    return -std::atan2(v.y, v.x) * 57.29578f;
}

// Returns whether the touch is taken. With a shot in flight it is accepted without aiming, because
// its release speeds that shot up. Otherwise the shot must rest exactly on the launcher, so
// touches during the jump or swap to it are refused.
bool BubbleList::touchBegan(const Vec2& p)
{
    if (!started || playState == 2 || playState == 3) return false;
    if (currentShot && currentShot->isOnShot()) return true;
    if (playState != 1 || !currentShot || !(currentShot->getPosition() == launcherPosition)) return false;
    const float a = setArrowLineAngle(p);
    if (!boardrules::isAimAccepted(a)) return false;
    shooter->setRotation(a + 90);
    setGuideAim(p);
    return true;
}

// Turns the arrow without touching the guide, and reports whether the direction was allowed. A
// refused aim leaves the arrow where the last accepted one put it.
bool BubbleList::turnTowards(const Vec2& p)
{
    if (!started || playState == 2 || playState == 3) return false;
    const float a = setArrowLineAngle(p);
    if (!boardrules::isAimAccepted(a)) return false;
    shooter->setRotation(a + 90);
    return true;
}

void BubbleList::touchMoved(const Vec2& p)
{
    // Moves the guide only if touchBegan or another aim has already switched it on; followPointer,
    // by contrast, switches it on itself.
    if (turnTowards(p) && guideAiming) guideTouch = p;
}

void BubbleList::followPointer(const Vec2& p)
{
    if (turnTowards(p)) setGuideAim(p);
}

void BubbleList::touchCancelled(const Vec2& /*p*/) { clearGuideAim(); }

void BubbleList::setGuideAim(const Vec2& touch)
{
    guideAiming = true;
    guideTouch = touch;
}

void BubbleList::clearGuideAim()
{
    guideAiming = false;
    if (aimGuide) aimGuide->hide();
}

void BubbleList::touchEnded(const Vec2& p)
{
    // The guide goes first, before the checks that can return early, so a release always hides it
    // whether or not a shot follows.
    clearGuideAim();
    if (!started || playState == 2 || playState == 3) return;
    const float a = setArrowLineAngle(p);
    if (!boardrules::isAimAccepted(a)) return;
    shooter->setRotation(a + 90);
    if (currentShot && currentShot->isOnShot()) {
        // A release during flight does not fire again; it hurries the shot already on its way.
        currentShot->addSpeed(600);
        return;
    }
    if (playState != 1 || !currentShot || !(currentShot->getPosition() == launcherPosition)) return;
    const Vec2 delta = p - launcherPosition;
    aimDirection = delta / delta.length();
    Shot* shot = currentShot;
    shot->reset();
    const Vec2 aim = aimDirection;
    // The shot pulls back 10 units against the aim in 0.05 s and is then launched. The callback
    // holds its own copies of shot and aim, so it launches this shot in this direction whatever
    // currentShot and aimDirection hold by then.
    shot->runAction(
        Sequence::create({MoveTo::create(0.05f, launcherPosition - aim * 10), CallFunc::create([this, shot, aim] {
                              // With blastMuted set, addBubbleDestroyedEffect leaves out the burst
                              // sound of the single bubbles that this shot destroys.
                              if (shot->getType() == KIND_FIRE || shot->getType() == KIND_BOMB) blastMuted = true;
                              shot->setMoveVector(aim.x, aim.y);
                              shot->onShot();
                              // The shot was added at order 7 while it waited; in flight it drops
                              // to 5, level with the bubbles.
                              if (shot->getParent() == this) reorderChild(shot, 5);
                              if (shot->getType() == KIND_STEEL) play(SOUND_STEEL_SHOOT);
                              else if (shot->getType() == KIND_FIRE) play(SOUND_FIREBALL_SHOOT);
                              else play(SOUND_SHOOT);
                          })}));
}

void BubbleList::turnLauncher(float degrees)
{
    if (!started || playState == 2 || playState == 3 || !shooter) return;
    // Just inside the widest aim a touch may take, so the aim read back from it is accepted.
    constexpr float widest = 69.9f;
    // Turning stops at the limit instead of wrapping: at 65 degrees a step of 10 ends at 69.9.
    shooter->setRotation(std::clamp(shooter->getRotation() + degrees, -widest, widest));
    setGuideAim(launcherAimPoint());
}

// The inverse of setArrowLineAngle's reading: a rotation of 0 gives the point 300 straight above
// the launcher, and 30 gives (150, 259.8) from it, which reads back as -60 + 90 = 30.
Vec2 BubbleList::launcherAimPoint() const
{
    const float r = shooter->getRotation() / 57.29578f;
    return launcherPosition + Vec2(std::sin(r), std::cos(r)) * 300;
}

// Goes through the touch handlers so that a key press obeys the same conditions as a touch. During
// a flight touchBegan accepts, and the press speeds the shot up.
void BubbleList::fireAlongLauncher()
{
    if (!shooter) return;
    const Vec2 p = launcherAimPoint();
    if (touchBegan(p)) touchEnded(p);
}

void BubbleList::removeShot()
{
    if (currentShot) removeChild(currentShot, true);
    currentShot = nullptr;
    nextShot = nullptr;
}

// Two deals are needed at the start: the first fills nextShot while currentShot stays null, the
// second moves that shot to the launcher and fills nextShot again.
void BubbleList::onPrepareShot()
{
    generateNextShot();
    generateNextShot();
}

// Ends the shot's stay on the board without dealing another; the object itself lives on in the
// pool. collideTest compares currentShot with the shot it started from to notice that this has
// happened.
void BubbleList::forgetCurrentShot()
{
    if (!currentShot) return;
    currentShot->reset();
    if (currentShot->getParent() == this) removeChild(currentShot, true);
    currentShot = nullptr;
}

void BubbleList::useUpShotInFlight()
{
    // A bomb, fire bubble or laser that falls a frame after a blast goes off while the next shot
    // is already on its way to the launcher: that shot is not in flight and stays.
    if (currentShot && currentShot->isOnShot()) forgetCurrentShot();
}

// --- collision and landing -----------------------------------------------------------------------

float BubbleList::collisionTest(float x, float y, float bx, float by, float tolerance) const
{
    return boardrules::collisionTest(x, y, bx, by, tolerance, bubbleSize);
}

// Besides its answer this leaves the bubble met in hitBubble and the depth of contact in
// hitOverlap, which the landing code reads later. The point tested is a step of the path, while
// shotX is where the shot really stands.
bool BubbleList::computeCollisionResult(float x, float y)
{
    const float shotX = currentShot ? currentShot->getPositionX() : x;
    const boardrules::Contact hit = boardrules::findContact(cellView(), 0, lastRow, x, y, shotX, gridLeftX, bubbleSize);
    hitBubble = hit.found() ? grid[hit.row][hit.col] : nullptr;
    hitOverlap = hit.overlap;
    return hitOverlap > 0;
}

// Gives a shot that reaches the ceiling something to have hit. A bubble already in that cell of
// row 0 is returned as it is; otherwise a shadow bubble is made there.
Bubble* BubbleList::placeholderAtCeiling(int col, float x, float y)
{
    Bubble* existing = grid[0][col];
    if (existing) return existing;
    Bubble* b = createBubble(0, col, KIND_SHADOW);
    if (!b) return nullptr;
    const Vec2 iv = currentShot ? Vec2(currentShot->getVelocityX(), currentShot->getVelocityY()) / (1500 * winScaleY)
                                : Vec2();
    b->setInitVector(iv.x, iv.y);
    // iv is the flight direction scaled by speed: a shot going straight up at 1500 * winScaleY
    // gives (0, 1), and the shadow then starts one whole bubble below the contact point.
    b->setPosition(Vec2(x, y) - iv * bubbleSize);
    addChild(b, 5);
    // On an emptied board lastRow is -1 and loops over the rows would miss the new bubble.
    if (lastRow < 0) lastRow = 0;
    return b;
}

void BubbleList::collideTest(float dt)
{
    // Kept for comparison, since the rules may use up or replace currentShot during the test. The
    // pointer stays valid because the pool holds the shot.
    Shot* shot = currentShot;
    if (!shot) return;
    // The path runs from the last position to the one this frame's velocity leads to, and is
    // tested point by point up to the first contact. Testing just the end point would let a fast
    // shot skip over a bubble.
    const boardrules::PathSweep sweep = boardrules::pathSweep(
        Vec2(shot->getLastX(), shot->getLastY()),
        shot->getPosition() + Vec2(shot->getVelocityX(), shot->getVelocityY()) * dt, shot->getPosition(),
        shot->getMinX(), shot->getMaxX());
    int b = 0;
    Vec2 P = sweep.from;
    for (int i = 0; i < sweep.points(); ++i) {
        P = sweep.at(i);
        if (computeCollisionResult(P.x, P.y)) {
            b = collisionAction(hitBubble, P.x, P.y);
            break;
        }
    }

    const float tipY = tipSprite ? tipSprite->getPositionY() : ceilingY;
    if (currentShot && currentShot->getType() == KIND_STEEL) {
        // A steel ball goes on after a contact, so a hit alone does not end its turn; this rule
        // decides, and both flags are then cleared so that the next ball starts afresh.
        if (boardrules::steelFlightOver(b == 1, steelStopped, currentShot->getPositionY(), tipY, visibleSize.height)) {
            generateNextShot();
            steelCounted = steelStopped = false;
        }
        return;
    }
    // A steel ball used up by a laser or a bomb it touched ends its flight here: the next ball
    // counts again.
    if (shot->getType() == KIND_STEEL && currentShot != shot) steelCounted = steelStopped = false;
    // A shot that would fly on past a popped bubble is used up when what hung on that bubble
    // falls and blasts: its turn is over all the same.
    if (b == 1 || currentShot != shot) {
        generateNextShot();
        return;
    }
    if (!currentShot) return;
    shot = currentShot;
    // Reached when nothing ended the turn on a bubble: near the moving ceiling tip the shot is
    // settled in the ceiling row, and below that band it simply flies on until the next frame.
    if (!boardrules::inCeilingBand(shot->getPositionY(), tipY, bubbleSize)) return;

    int col = boardrules::ceilingColumn(shot->getPositionX(), gridLeftX, bubbleSize);
    if (col < 0) col = 0;
    LiveBoard live(this, P);
    boardrules::SteelFlight steel;
    boardrules::perform(live, boardrules::ceilingOutcome(cellView(), col, shot->getPositionX(), shot->getType()),
                        steel);
    generateNextShot();
}

// With once set, a shot raises the combo a single time however many calls come; generateNextShot
// clears that mark for the next shot. The first count shows nothing, the picture starts at 2.
void BubbleList::countCombo(const Vec2& at, bool once)
{
    if (once && comboCounted) return;
    ++comboCount;
    if (comboCount > 1) showCombo(at);
    if (once) comboCounted = true;
}

int BubbleList::collisionAction(Bubble* x, float px, float py)
{
    if (!x || !currentShot) return 0;
    // The rules may take this bubble off the board and out of the scene while they still work from
    // it, so a reference is held until the end.
    RefPtr<Bubble> keep(x);
    LiveBoard live(this, Vec2(px, py));
    // The rules work on a copy of the steel state, which is written back after perform so that it
    // lasts over the frames of one flight. For a new ball collideTest has cleared it.
    boardrules::SteelFlight steel{steelCounted, steelStopped};
    const boardrules::Touch touch = boardrules::touchOutcome(
        cellView(), getGridRows(), LiveBoard::cellOf(x), x->getType(), x->getPosition(), Vec2(px, py),
        currentShot->getType(), currentShot->getPositionX(),
        boardrules::inSteelHighZone(currentShot->getPositionY(), visibleSize.height));
    const bool over = boardrules::perform(live, touch, steel);
    steelCounted = steel.counted;
    steelStopped = steel.stopped;
    return over ? 1 : 0;
}

void BubbleList::playLandingSound(int kind)
{
    switch (kind) {
    case KIND_WALL_WOOD: play(SOUND_HIT_WOOD); break;
    case KIND_WALL_STONE: play(SOUND_HIT_STONE); break;
    case KIND_WALL_IRON:
    case KIND_WALL_DIAMOND: play(SOUND_HIT_IRON); break;
    default: play(SOUND_HIT_BUBBLE); break;
    }
}

// Turns the current shot into a bubble of the same kind in the given cell, starts its slide there
// and then lets settle work out matches and falls. Returns null, with the shot untouched, if there
// is no shot or the cell is refused.
Bubble* BubbleList::changeShotToBubbleOnList(float x, float y, int row, int col)
{
    Shot* shot = currentShot;
    if (!shot) return nullptr;
    Bubble* b = createBubble(row, col, shot->getType());
    if (!b) return nullptr;
    lastPlacedCell = {row, col};
    // settle may pop the new bubble at once; this reference keeps it valid for the rest of the
    // method and the return.
    RefPtr<Bubble> keep(b);
    // The cell's position is that of an unmoved board, so the distance the board has travelled is
    // added.
    const Vec2 target = b->getPosition() + managedPosition;
    const Vec2 iv = Vec2(shot->getVelocityX(), shot->getVelocityY()) / (1500 * winScaleY);
    b->setInitVector(iv.x, iv.y);
    const float tipY = tipSprite ? tipSprite->getPositionY() : ceilingY;
    // The slide begins a little back along the flight path, but never higher than half a bubble
    // under the ceiling tip, so the bubble does not show through the ceiling.
    b->setPosition(x - iv.x * bubbleSize, std::min(y - iv.y * bubbleSize, tipY - bubbleSize / 2));
    // While this is set the danger line check passes the bubble over, so one that is still sliding
    // up from below the line does not lose the level.
    b->setIsActionRunning(true);
    // The slide is relative, so the board's motion during it (the bubble's own velocity) adds on
    // and the bubble ends in its cell wherever the board has moved meanwhile.
    b->runAction(Sequence::create({MoveBy::create(0.04f, target - b->getPosition()),
                                   CallFuncN::create([this](Node* n) { changeShotToBubbleOnList_CallBack(n); })}));
    b->setVelocityY(boardSpeed);
    addChild(b, 5);
    // Must follow createBubble, which makes no lower links at or below the old last row, and come
    // before settle, so that searches bounded by lastRow see the new row.
    if (row > lastRow) lastRow = lastRow + 1;
    b->onChainForceReaction(3, false);

    LiveBoard live(this, Vec2(x, y));
    boardrules::settle(live, LiveBoard::cellOf(b), LiveBoard::cellOf(hitBubble), shot->isBounced());
    // settle may already have used the shot up, hence the test. A steel ball is left alone because
    // collideTest decides when its flight is over.
    if (currentShot && currentShot->getType() != KIND_STEEL) forgetCurrentShot();
    return b;
}

void BubbleList::showSkull()
{
    Sprite* skull = Sprite::create("GameMain_Skull.png");
    skull->setPosition(visibleOrigin + Vec2(visibleSize.width / 2, visibleSize.height / 2));
    addChild(skull, 7);
    // The loss comes through showDie after the three steps of 0.5 s, so 1.5 s after the skull
    // appears; play goes on meanwhile.
    skull->runAction(Sequence::create({ScaleTo::create(0.5f, 2.5f), FadeOut::create(0.5f), ScaleTo::create(0.5f, 0),
                                       CallFuncN::create([this](Node* n) { showDie(n); })}));
}

void BubbleList::changeShotToBubbleOnList_CallBack(Node* bubble)
{
    if (auto* b = dynamic_cast<Bubble*>(bubble)) b->setIsActionRunning(false);
}

// --- blasts and lasers ---------------------------------------------------------------------------

void BubbleList::onBombExplored(Bubble* origin)
{
    if (!origin) return;
    // The blast removes bubbles, the origin among them perhaps, so it is held until the blast is
    // done.
    RefPtr<Bubble> keep(origin);
    LiveBoard live(this);
    boardrules::blast(live, LiveBoard::cellOf(origin), false);
}

// A fire blast is a bomb blast with its own sound.
void BubbleList::onFireExplored(Bubble* origin)
{
    if (!origin) return;
    RefPtr<Bubble> keep(origin);
    LiveBoard live(this);
    boardrules::blast(live, LiveBoard::cellOf(origin), true);
}

void BubbleList::showBlastFire(const Vec2& at)
{
    if (ParticleSystem* blast = makeEffect("particle/bombExplosion.plist", "particle/fire.png")) {
        blast->setPosition(at);
        addChild(blast, 6);
    }
}

void BubbleList::onLightBubbleExplored(Bubble* laser)
{
    if (!laser) return;
    RefPtr<Bubble> keep(laser);
    LiveBoard live(this);
    boardrules::sweep(live, LiveBoard::cellOf(laser));
}

void BubbleList::showLightFlame(Bubble* laser, int /*unused*/)
{
    const int kind = laser->getType();
    // The beam's flash is left out under the reduced effects option; the sweep is the same.
    if (!bubblekind::isLaser(kind) || GameSettings::getInstance()->isReducedEffects()) return;
    Sprite* flame = Sprite::create("laser.png");
    flame->setPosition(laser->getPosition() + Vec2(0, 5));
    // k is the number of whole bubbles between the laser and the screen edge on its side. At a
    // width of 480, a laser at x = 200 and a bubble size of 47, a right laser has 280 / 47 = 5 and
    // stretches to 4.5, a left one 200 / 47 = 4 and 3.6. The anchor on the near end makes the
    // flame grow away from the laser.
    int k = 0;
    if (kind == KIND_LASER_RIGHT) {
        flame->setAnchorPoint(Vec2(0, 0.5f));
        k = static_cast<int>((visibleSize.width - laser->getPositionX()) / bubbleSize);
    } else {
        flame->setAnchorPoint(Vec2(1, 0.5f));
        k = static_cast<int>(laser->getPositionX() / bubbleSize);
    }
    addChild(flame, 7);
    flame->runAction(Sequence::create({ScaleTo::create(0.1f, 0.9f * static_cast<float>(k), 1),
                                       ScaleTo::create(0.1f, 0, 1), CallFunc::create([this] { removeLightFlame(); })}));
}

// --- scoring -------------------------------------------------------------------------------------

void BubbleList::addScoreText(float x, float y, int score)
{
    // A score below 1 shows no text and adds nothing.
    if (score < 1) return;
    if (ScoreText* text = ScoreText::create(score)) {
        text->setPosition(x, y);
        addChild(text, 5);
        text->setScore(score);
        text->runSpriteAction();
    }
    addScore(score);
}

// Called after each score change with the band reached, so lighting stars that are already lit
// must do no harm. starsLit keeps the highest band seen and never drops.
void BubbleList::lightStars(int band)
{
    auto light = [](Sprite* s) {
        if (!s) return;
        s->setTexture("SelectLevel/Star_Light.png");
        s->setScale(0.2f);
    };
    if (band == 1) {
        light(oneStar);
        oneStar->setRotation(0);
    } else if (band == 2) {
        for (int i = 0; i < 2; ++i) {
            light(twoStars[i]);
            twoStars[i]->setRotation(i == 0 ? -3.0f : 3.0f);
        }
    } else if (band == 3) {
        static constexpr float kRotations[3] = {-5, 0, 5};
        for (int i = 0; i < 3; ++i) {
            light(threeStars[i]);
            threeStars[i]->setRotation(kRotations[i]);
        }
    }
    if (band > starsLit) starsLit = band;
}

void BubbleList::addScore(int score)
{
    // The sum is taken through GameData's clamping helper, and all displays below are computed
    // afresh from the total. With a target of 2000, a total of 1500 fills the bar to 75, and 2500
    // would be 125 and is held at 100.
    totalScore = GameData::clampedSum(totalScore, score);
    float pct = static_cast<float>(totalScore) / static_cast<float>(targetScore) * 100.0f;
    if (pct > 100) pct = 100;
    if (scoreBar) scoreBar->setPercentage(pct);
    if (scoreLabel) scoreLabel->setString(format("", totalScore));
    lightStars(boardrules::starBand(totalScore, targetScore));
    progressPercent = boardrules::progressPercent(totalScore, targetScore);
    if (progressBar) progressBar->setPercentage(static_cast<float>(progressPercent));
}

void BubbleList::showCombo(const Vec2& position)
{
    play(SOUND_COMBO);
    Sprite* combo = Sprite::create("showText/Txt_Combo.png");
    combo->setOpacity(0);
    combo->setScale(0);
    combo->setPosition(position);
    addChild(combo, 6);
    combo->runAction(Sequence::create(
        {DelayTime::create(0.2f), Spawn::create({FadeIn::create(0.5f), ScaleTo::create(0.5f, 1.5f)}),
         Spawn::create({ScaleTo::create(0.2f, 1.0f), MoveBy::create(1, Vec2(0, 100)), FadeOut::create(1)}),
         RemoveSelf::create()}));
    Label* count = Label::createWithCharMap("comboFnt.png", 82, 90, '/');
    // The character strip begins at '/', the one just before '0', so the prefix draws the strip's
    // first picture in front of the digits: a combo of 3 is the string "/3".
    count->setString(format("/", comboCount));
    count->setScale(0.2f);
    count->setAnchorPoint(Vec2(0.5f, 0.5f));
    count->setOpacity(0);
    count->setPosition(position + Vec2(combo->getContentSize().width + 5, 0));
    addChild(count);
    count->runAction(Sequence::create(
        {DelayTime::create(0.2f), Spawn::create({FadeIn::create(0.5f), ScaleTo::create(0.5f, 0.3f)}),
         Spawn::create({ScaleTo::create(0.2f, 0.2f), MoveBy::create(1, Vec2(0, 100)), FadeOut::create(1)}),
         RemoveSelf::create()}));
}

void BubbleList::showScoreAppraiseText(float x, float y, int n)
{
    // Dropped first, so that when n earns no word a callback still waiting from an earlier call
    // finds null and shows nothing.
    pendingPraise = nullptr;
    const int kind = boardrules::praiseKind(n);
    PraiseText* word = nullptr;
    int sound = 0;
    switch (kind) {
    case 0:
        word = praiseExcellent;
        sound = SOUND_EXCELLENT;
        break;
    case 1:
        word = praiseGood;
        sound = SOUND_GOOD;
        break;
    case 2:
        word = praiseGreat;
        sound = SOUND_COOL;
        break;
    case 3:
        word = praiseNice;
        sound = SOUND_NICE;
        break;
    default: break;
    }
    if (word) {
        word->setPosition(x, y);
        pendingPraise = word;
        play(sound);
    }
    // The word waits 0.1 s for each of the n, so n = 12 shows it after 1.2 s, while its sound has
    // already played. The callback reads pendingPraise when it runs, not the word chosen here.
    runAction(Sequence::create({DelayTime::create(static_cast<float>(n) * 0.1f), CallFunc::create([this] {
                                    if (!pendingPraise) return;
                                    pendingPraise->setVisible(true);
                                    pendingPraise->spriteRunAction();
                                })}));
}

void BubbleList::addCoin(Bubble* bubble) { flyCoins(bubble, 10); }

void BubbleList::addDoubleCoin(Bubble* bubble) { flyCoins(bubble, 20); }

// A coin flies from the bubble to the coin counter; the amount is saved when it arrives.
void BubbleList::flyCoins(Bubble* bubble, int amount)
{
    Coin* coin = Coin::create();
    if (!coin || !bubble) return;
    // Counted at take-off for the win popup, while the saved gold grows on arrival. Without a
    // sprite there is no flight, and the amount is saved at once.
    coinsCollected += amount;
    Sprite* sprite = coin->getSprite();
    addChild(coin, 17);
    if (!sprite) {
        GameData::getInstance()->addGoldNum(amount);
        coin->removeFromParent();
        return;
    }
    sprite->setPosition(bubble->getPosition());
    // The flight takes distance / 500 seconds, so the coin moves at the same speed from anywhere:
    // 250 away is half a second.
    const float d = bubble->getPosition().distance(coinTarget);
    sprite->runAction(Sequence::create({FadeIn::create(0.2f), MoveTo::create(d / 500, coinTarget),
                                        FadeOut::create(0.2f), CallFunc::create([this, coin, amount] {
                                            play(SOUND_GET_COIN);
                                            GameData::getInstance()->addGoldNum(amount);
                                            if (goldLabel)
                                                goldLabel->setString(format("", GameData::getInstance()->getGoldNum()));
                                            // This runs inside an action of the coin's own sprite.
                                            // The retain and autorelease put off the freeing, so
                                            // removing the coin does not destroy the sprite and
                                            // its action while they are still running.
                                            coin->retain();
                                            coin->autorelease();
                                            coin->removeFromParent();
                                        })}));
}

void BubbleList::addBubbleDestroyedEffect(Bubble* bubble)
{
    const int kind = bubble->getType();
    // Coins and shadows give a puff with a sound of their own, which plays even while blastMuted
    // silences the ordinary burst.
    if (kind == KIND_COIN || kind == KIND_SHADOW) {
        if (ParticleSystem* puff = makeEffect("particle/air.plist", "particle/air.png")) {
            puff->setPosition(bubble->getPosition());
            addChild(puff, 6);
        }
        play(kind == KIND_COIN ? SOUND_HIT_COIN : SOUND_HIT_AIR);
        return;
    }
    if (ParticleSystem* burst = makeEffect("particle/burst.plist", "particle/snow.png")) {
        burst->setPosition(bubble->getPosition() + Vec2(0, 13));
        burst->setScale(0.65f);
        addChild(burst, 6);
    }
    if (!blastMuted) play(SOUND_BUBBLE_BURST);
}

// --- next shot and items -------------------------------------------------------------------------

int BubbleList::getRandomBubbleType()
{
    // Scripted kinds come first and use no random numbers. A rainbow, bomb or steel ball among
    // them still counts towards the limit on specials below.
    if (!scriptedShots.empty()) {
        const int k = scriptedShots.front();
        scriptedShots.pop_front();
        if (k >= KIND_RAINBOW && k <= KIND_STEEL) ++specialsGiven;
        return k;
    }
    const long r = lrand48() % 101;
    // r runs from 0 to 100, so 86 draws in 101 give an ordinary shot. The second test limits the
    // specials: at level 1 a fourth may still be dealt while the count is 3, but from 4 on, which
    // is above 1 + 2, there are no more random ones.
    if (r <= 85 || specialsGiven > level + 2) {
        // Drawn before the level test, so it uses up a random number on the early levels too.
        // Moving it below would change the deals that follow from a given seed.
        const long r2 = lrand48() % 101;
        if (level <= 5) return static_cast<int>(lrand48() % 7);
        if (r2 <= 10) return KIND_MYSTERY;
        // Levels up to 5 deal the seven plain colours alone. Later ones give a mystery shot in 11
        // draws of 101, and otherwise any of kinds 0 to 8, so mystery can come up here again.
        return static_cast<int>(lrand48() % 9);
    }
    ++specialsGiven;
    return KIND_RAINBOW + static_cast<int>(lrand48() % 3);
}

void BubbleList::generateNextShot()
{
    if (playState > 1) return;
    comboCounted = false;
    currentShot = nextShot;
    if (currentShot) {
        currentShot->onReady();
        // The jump takes 0.4 s, and until it ends exactly on the launcher the touch and swap
        // checks refuse the shot.
        currentShot->runAction(JumpTo::create(0.4f, launcherPosition, 50, 1));
    }
    int k = getRandomBubbleType();
    // A scripted kind outside the pool's range 0 to 11 becomes kind 0, so the slot index below
    // stays valid.
    if (k < 0 || k > 11) k = 0;
    nextShot = shotPool[2 * k];
    // If the first of the pair is the shot now moving to the launcher, its twin is taken: for kind
    // 3 that is slot 7 instead of 6.
    if (nextShot == currentShot) nextShot = shotPool[2 * k + 1];
    if (!nextShot) return;
    if (nextShot->getParent()) nextShot->removeFromParentAndCleanup(true);
    // The fire button may have changed this pooled shot's kind during an earlier turn. Its own
    // kind has to be back before getType and getColor are read below.
    nextShot->restoreKind();
    nextShot->setRotation(0);
    nextShot->setPosition(nextShotPosition);
    nextShot->reset();
    nextShot->onPrepare();
    if (nextShot->getType() == KIND_RAINBOW)
        nextShot->runAction(
            RepeatForever::create(Sequence::create({RotateBy::create(1, 180), RotateBy::create(1, 180)})));
    addChild(nextShot, 7);
    if (shooter) shooter->setLineColor(nextShot->getColor());
}

void BubbleList::menuSwapCallback(RefCounted* /*sender*/)
{
    // Requiring the shot to rest on the launcher also blocks a second swap, or a launch, during
    // the 0.2 s in which the two change places.
    if (playState != 1 || !currentShot || !nextShot || !(currentShot->getPosition() == launcherPosition)) return;
    play(SOUND_CLICK);
    nextShot->runAction(MoveTo::create(0.2f, launcherPosition));
    currentShot->runAction(MoveTo::create(0.2f, nextShotPosition));
    std::swap(currentShot, nextShot);
}

void BubbleList::menuFireCallback(RefCounted* /*sender*/)
{
    GameData* data = GameData::getInstance();
    const int count = data->getFireNum();
    // Kinds 0 to 8 can be turned to fire. Rainbow, bomb and steel keep their own effect, and a
    // shot already burning, kind 38, is refused, so no second item is spent on it.
    if (count <= 0 || !currentShot || currentShot->getType() < 0 || currentShot->getType() > 8) return;
    play(SOUND_FIRE_BURNING);
    currentShot->changeType(KIND_FIRE);
    data->setFireNum(count - 1);
    if (fireLabel) fireLabel->setString(format(".", data->getFireNum()));
    currentShot->runAction(
        RepeatForever::create(Sequence::create({RotateBy::create(1, 180), RotateBy::create(1, 180)})));
}

void BubbleList::menuWaveCallback(RefCounted* /*sender*/)
{
    GameData* data = GameData::getInstance();
    const int count = data->getWaveNum();
    if (count <= 0) return;
    play(SOUND_CLICK);
    // The flag does not move the board itself: onCheckGameStatus reads it each frame and picks the
    // rising speed until upWave's timer clears it after 2.5 s.
    risingFlag = true;
    upWave();
    data->setWaveNum(count - 1);
    if (waveLabel) waveLabel->setString(format(".", data->getWaveNum()));
}

void BubbleList::upWave()
{
    runAction(Sequence::create({DelayTime::create(2.5f), CallFuncN::create([this](Node* n) { upCallback(n, 0); })}));
}

// --- motion and status ---------------------------------------------------------------------------

void BubbleList::repeatSound(float& timer, int sound, float dt, bool condition)
{
    // 99 stands for silent. Once the condition holds, the sound plays at timer 0 and again after
    // the timer passes 1. With dt = 0.25 it plays on the first call, the fifth call brings 1.25
    // back to 0 and the sixth plays again. The comparisons with 99 and 0 are exact because those
    // values are assigned.
    if (!condition) {
        timer = 99;
        return;
    }
    if (timer == 99) timer = 0;
    if (timer == 0) play(sound);
    timer += dt;
    if (timer > 1) timer = 0;
}

void BubbleList::onManagedUpdate(float dt)
{
    if (!started || teaching) return;
    // Placed before the test for a finished level, so that plates go on fading after a win or a
    // loss.
    fadeTopPlates(dt);
    if (playState == 2 || playState == 3) return;
    BaseLayer::onManagedUpdate(dt);
    // The scroll-in ends here, once, since playState leaves 0: the bubbles change from the scroll
    // speed to the play speed, and the first two shots are dealt.
    if (playState == 0 && managedPosition.y >= lineExcess) {
        playState = 1;
        setBubbleVelocityY(boardSpeed);
        showReadyText();
        onPrepareShot();
    }
    updateBottomRow();
    float y = 0;
    if (lastRow >= 0) {
        for (int c = 8; c >= 0; --c)
            if (grid[lastRow][c]) {
                y = static_cast<float>(static_cast<int>(grid[lastRow][c]->getPositionY()));
                break;
            }
    }
    // Whole rows from the ceiling down to the lowest row, which speedFor uses to choose the
    // board's speed. With the ceiling at 700, a bubble at 475 and a pitch of 41, 225 / 41 gives 5.
    bottomRowDepth = static_cast<int>((ceilingY - y) / rowPitch);
    clearBubbleMarks();

    if (currentShot) {
        // The collision test comes before the shot's own move, because it looks ahead along this
        // frame's velocity. It may use up or replace currentShot, which is why the pointer is
        // tested again before onUpdate.
        if (currentShot->getPositionY() > dangerLineY) collideTest(dt);
        if (currentShot) currentShot->onUpdate(dt);
    }
    const bool fuse = currentShot && currentShot->getType() == KIND_BOMB && !currentShot->isOnShot();
    const bool burning = currentShot && currentShot->getType() == KIND_FIRE && !currentShot->isOnShot();
    repeatSound(fuseTimer, SOUND_FUSE_BURNING, dt, fuse);
    repeatSound(fireTimer, SOUND_FIRE_BURNING, dt, burning);
    onCheckGameStatus(dt);
    // After the board's move of this frame: the guide starts from the board a release would find.
    if (aimGuide) {
        const bool resting = playState == 1 && currentShot && !currentShot->isOnShot() &&
                             currentShot->getPosition() == launcherPosition;
        if (guideAiming && resting) aimGuide->showFor(*this, guideTouch);
        else aimGuide->hide();
    }
}

// A plate of the top bar, and what is written on it, fades while a key lies under it, so that the
// key always reads; it comes back once the key has moved on or is gone. Looks only: play never
// reads it.
void BubbleList::fadeTopPlates(float dt)
{
    constexpr float kFaded = 0.35f;     // opacity share of a plate over a key
    constexpr float kFadePerSecond = 4; // a fade takes a quarter of a second
    const float half = bubbleSize / 2;
    for (TopPlate& plate : topPlates) {
        bool over = false;
        for (int r = 0; r <= lastRow && !over; ++r)
            for (int c = 0; c < boardrules::COLUMNS && !over; ++c) {
                const Bubble* b = grid[r][c];
                if (!b || b->getType() != KIND_KEY || b->isOnBurst()) continue;
                const Vec2 at = b->getPosition();
                // The key counts as a square of one bubble's size, so a plate starts to fade as
                // soon as the edge of that square reaches it.
                over = plate.area.intersectsRect(Rect(at.x - half, at.y - half, bubbleSize, bubbleSize));
            }
        const float target = over ? kFaded : 1;
        const float step = kFadePerSecond * dt;
        // Each step is clamped to the target, so the value lands on it exactly and the equality
        // test below can stop the work. At dt = 0.05 a step is 0.2, and a plate goes 1, 0.8, 0.6,
        // 0.4, 0.35.
        const float shown = plate.shown < target ? std::min(target, plate.shown + step)
                                                 : std::max(target, plate.shown - step);
        if (shown == plate.shown) continue;
        plate.shown = shown;
        for (Node* part : plate.parts)
            if (part) part->setOpacity(static_cast<uint8_t>(255 * shown + 0.5f));
    }
}

// The ceiling tip, the bubbles in the grid and the layer itself must share one speed. Setting it
// on just some of them would pull the bubbles away from the ceiling and from the cell positions
// that collisions are worked out with.
void BubbleList::setBubbleVelocityY(float v)
{
    if (tipSprite) tipSprite->setVelocityY(v);
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (grid[r][c]) grid[r][c]->setVelocityY(v);
    setVelocityY(v);
}

// Raises lastRow past rows that are empty or hold nothing but bursting bubbles, down to -1 for a
// board with none left. It never lowers the bottom; landing and the ceiling shadow do that.
void BubbleList::updateBottomRow()
{
    while (lastRow >= 0) {
        bool any = false;
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (grid[lastRow][c] && !grid[lastRow][c]->isOnBurst()) any = true;
        if (any) return;
        --lastRow;
    }
}

void BubbleList::onCheckGameStatus(float dt)
{
    if (playState != 1) return;
    Bubble* lowest = nullptr;
    for (int r = lastRow; r >= 0 && !lowest; --r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (grid[r][c] && !grid[r][c]->isOnBurst()) {
                lowest = grid[r][c];
                break;
            }
    if (!lowest) {
        setBubbleVelocityY(0);
        // updateBottomRow may have set lastRow to -1 while bubbles are still bursting in their
        // cells, so the search then covers the map's rows. The level counts as cleared only when
        // these cells are empty, after the last burst has finished.
        const int last = lastRow >= 0 ? lastRow : mapRowCount;
        for (int r = 0; r <= last && r < mapRowCount + SPARE_ROWS; ++r)
            for (int c = 0; c < boardrules::COLUMNS; ++c)
                if (grid[r][c]) return;
        playState = 3;
        removeShot();
        return;
    }
    const float tipY = tipSprite ? tipSprite->getPositionY() : ceilingY;
    // The speed is left as it is when three things hold together: the lowest bubble is at or above
    // the middle line, the ceiling is not below its resting height, and the level needed no
    // scroll-in. Otherwise it is chosen anew each frame.
    if (!(lowest->getPositionY() >= midLineY && tipY >= ceilingY && lineExcess <= 0)) {
        boardrules::MotionFlag flag = boardrules::MotionFlag::None;
        // The order is a precedence: a rise wins over a quick move up, and that over a move down,
        // when more than one flag is set.
        if (risingFlag) flag = boardrules::MotionFlag::Rising;
        else if (moveUpFlag) flag = boardrules::MotionFlag::MoveUp;
        else if (moveDownFlag) flag = boardrules::MotionFlag::MoveDown;
        // Read every frame: a change made in the pause popup shows as soon as play goes on.
        creep = GameSettings::getInstance()->getCreepScale();
        boardSpeed = boardrules::speedFor(flag, bottomRowDepth, creep);
        setBubbleVelocityY(boardSpeed);
    }
    if (isListTouchCriticalLine(dt)) loseLevel();
}

bool BubbleList::isListTouchCriticalLine(float dt)
{
    bool first = true;
    for (int r = lastRow; r >= 0; --r) {
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            Bubble* b = grid[r][c];
            if (!b || b->isOnBurst()) continue;
            const float bottom = b->getPositionY() - bubbleSize / 2;
            // A bubble still sliding into its cell cannot lose the level. With the line at 200 and
            // a size of 47, a bottom edge at 190 loses, one at 230 sounds the alarm and one at 250
            // does neither.
            if (!b->getIsActionRunning() && bottom < dangerLineY) return true;
            // The alarm is judged on one bubble, the first live one found from the bottom row up,
            // so its timer advances at most once a frame.
            if (first) {
                repeatSound(alarmTimer, SOUND_ALARM, dt, !b->getIsActionRunning() && bottom < dangerLineY + bubbleSize);
                first = false;
            }
        }
    }
    if (first) alarmTimer = 99;
    return false;
}

void BubbleList::gameWin(const Vec2& position)
{
    // The whole result is saved now, in one go, though the popup that shows the stars and opens
    // the next level comes 2.5 s later: a game killed in between keeps the level won, paid and
    // unlocked, or (killed before this) not won at all.
    GameData::getInstance()->saveLevelWin(level, totalScore, boardrules::earnedStars(totalScore, targetScore));
    if (progressBar) progressBar->setPercentage(100);
    Sprite* key = Sprite::create("Bubble/Bubble_Key.png");
    key->setPosition(position);
    addChild(key, 7);
    key->runAction(
        Sequence::create({Spawn::create({ScaleTo::create(1, 2), RotateTo::create(1.5f, 180), FadeOut::create(1.5f)}),
                          DelayTime::create(1), CallFunc::create([this] { showWinLayer(); })}));
    if (ParticleSystem* stars = makeEffect("particle/keyExplosion.plist", "particle/stars2.png")) {
        stars->setPosition(position);
        addChild(stars, 7);
    }
}

void BubbleList::showWinLayer()
{
    play(SOUND_WIN);
    // The win and the loss popups share this tag, so whichever comes first stays and a second is
    // not put on top of it.
    if (getChildByTag(TAG_RESULT_POPUP)) return;
    // The bonus was paid on the score saved at the win, before later falls added to it.
    const int coins = coinsCollected + GameData::winBonusCoins(GameData::getInstance()->getScore(level));
    if (BubbleLayerPlayWin* popup = BubbleLayerPlayWin::createWin(targetScore, coins)) {
        popup->setPosition(visibleOrigin + Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(popup, 20, TAG_RESULT_POPUP);
    }
}

void BubbleList::showDie(Node* skull)
{
    if (skull) {
        // Called from the skull's own action, so its freeing is put off until that action has
        // returned.
        skull->retain();
        skull->autorelease();
        skull->removeFromParent();
    }
    // A level freed meanwhile, or already lost at the danger line, stays as it is.
    if (playState != 1) return;
    loseLevel();
}

// The one way a level is lost (the danger line or a death wall): the board stops, the shots go,
// the bubbles are thrown off row by row from the bottom and the game-over popup follows after 4 s.
void BubbleList::loseLevel()
{
    // Leaving state 1 first makes the loss happen once: onCheckGameStatus and showDie both return
    // in any other state, and generateNextShot deals no more.
    playState = 2;
    setAccelerationY(0);
    setBubbleVelocityY(0);
    removeShot();
    for (int n = lastRow; n >= 0; --n)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (Bubble* b = grid[n][c])
                b->runAction(Sequence::create({DelayTime::create(static_cast<float>(lastRow - n + 1) * 0.1f),
                                               CallFuncN::create([this](Node* node) { onCheckGameStatusCB1(node); })}));
    runAction(Sequence::create({DelayTime::create(4), CallFunc::create([this] { onCheckGameStatusOver(); })}));
}

void BubbleList::onCheckGameStatusCB1(Node* node)
{
    auto* b = dynamic_cast<Bubble*>(node);
    if (!b) return;
    // lrand48 gives 0 to 2^31 - 1, so r is from 0 up to but not including 1 and the acceleration
    // lies between -400 and -350; the small spread keeps a row from falling as one block.
    const double r = static_cast<double>(lrand48()) / 2147483648.0;
    b->setAccelerationY(static_cast<float>(-400 + 50 * r));
    b->setStatus(2);
}

void BubbleList::onCheckGameStatusOver()
{
    play(SOUND_LOSE);
    if (getChildByTag(TAG_RESULT_POPUP)) return;
    if (BubbleLayerPlayFail* popup = BubbleLayerPlayFail::createFail(progressPercent)) {
        popup->setPosition(visibleOrigin + Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(popup, 20, TAG_RESULT_POPUP);
    }
}

// Ends a rise and does not begin one: it just clears risingFlag after 0.35 s, so the caller must
// have set the flag. upShangShen1 does the same after 0.5 s.
void BubbleList::upShangShen()
{
    runAction(Sequence::create({DelayTime::create(0.35f), CallFuncN::create([this](Node* n) { upCallback(n, 0); })}));
}

void BubbleList::upShangShen1()
{
    runAction(Sequence::create({DelayTime::create(0.5f), CallFuncN::create([this](Node* n) { upCallback(n, 0); })}));
}

void BubbleList::upCallback(Node* /*node*/, int /*unused*/) { risingFlag = false; }

// Sets the flag that speeds the board up and starts the 1 s timer that clears it. RomveUp alone
// starts just the timer.
void BubbleList::setRomveUp()
{
    play(SOUND_QUICK_MOVE);
    moveUpFlag = true;
    RomveUp();
}

void BubbleList::RomveUp()
{
    runAction(Sequence::create({DelayTime::create(1), CallFunc::create([this] { romveUpCallback(); })}));
}

void BubbleList::romveUpCallback() { moveUpFlag = false; }

// The counterpart for a quick move down, which lasts 0.5 s and gives way to either upward flag
// while one is set.
void BubbleList::RomveDown()
{
    play(SOUND_QUICK_MOVE);
    moveDownFlag = true;
    RomveDownSeelp();
}

void BubbleList::RomveDownSeelp()
{
    runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { romveDownCallback(); })}));
}

void BubbleList::romveDownCallback() { moveDownFlag = false; }

// --- the snapshot --------------------------------------------------------------------------------

BoardSnapshot BubbleList::snapshot() const
{
    BoardSnapshot s;
    s.playState = playState;
    s.totalScore = totalScore;
    s.targetScore = targetScore;
    s.comboCount = comboCount;
    s.progressPercent = progressPercent;
    s.stars = starsLit;
    s.specialsGiven = specialsGiven;
    s.lastRow = lastRow;
    s.boardY = managedPosition.y;
    s.boardSpeed = boardSpeed;
    s.launcher = launcherPosition;
    s.loadError = loadError;
    // A missing shot becomes an empty optional. The two colours are filled in for a two-colour
    // shot alone; other shots keep the snapshot's defaults.
    auto shotOf = [](const Shot* x) -> std::optional<ShotSnapshot> {
        if (!x) return std::nullopt;
        ShotSnapshot v{x->getType(), x->getPosition(), x->isOnShot()};
        if (const auto* pair = dynamic_cast<const DoubleColor*>(x)) {
            v.firstColour = pair->getFirstColour();
            v.secondColour = pair->getSecondColour();
        }
        return v;
    };
    s.currentShot = shotOf(currentShot);
    s.nextShot = shotOf(nextShot);

    boardrules::PlainBoard& p = s.board;
    p.metrics = boardrules::makeMetrics(winScaleX, winScaleY, VisibleRect::top().y);
    // All allocated rows are copied, the spare ones included, so row numbers mean the same here as
    // on the board. Empty cells keep the defaults of PlainBubble.
    p.cells.resize(static_cast<size_t>(getGridRows()));
    for (int r = 0; r < getGridRows(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            const Bubble* x = getBubble(r, c);
            if (!x) continue;
            boardrules::PlainBubble& cell = p.at(r, c);
            cell.kind = x->getType();
            cell.bursting = x->isOnBurst();
            cell.firstColour = x->getFirstColour();
            cell.secondColour = x->getSecondColour();
            cell.position = x->getPosition();
        }
    p.offsetY = managedPosition.y;
    p.tipY = tipSprite ? tipSprite->getPositionY() : ceilingY;
    p.dangerLineY = dangerLineY;
    p.visibleHeight = visibleSize.height;
    p.velocityY = boardSpeed;
    p.creep = creep;
    p.midLineY = midLineY;
    p.lineExcess = lineExcess;
    // The same precedence as in onCheckGameStatus. The two must change together, or the snapshot
    // would report a motion the board is not making.
    p.motion = risingFlag     ? boardrules::MotionFlag::Rising
               : moveUpFlag   ? boardrules::MotionFlag::MoveUp
               : moveDownFlag ? boardrules::MotionFlag::MoveDown
                              : boardrules::MotionFlag::None;
    return s;
}
