// The board of one level: the grid of bubbles, the pool of shots, the launcher, the widgets of
// the playing screen and the play state, and every rule of play from the first shot to the
// result popup. The game scene owns one board for the life of the scene and drives it once a
// frame (onManagedUpdate) and with touches.
#pragma once

#include "app/BaseLayer.h"
#include "board/BoardRules.h"
#include "board/BoardSnapshot.h"
#include "board/Bubble.h"
#include "services/GameSoundMapping.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
} // namespace engine
class AimGuide;
class BubbleMap;
class PraiseText;
class Shooter;
class Shot;
class TipSprite;

class BubbleList final : public BaseLayer {
public:
    static constexpr int POOL_SIZE = 24;
    static constexpr int SPARE_ROWS = 20;
    // Tags of the board's children that other screens look for.
    static constexpr int TAG_PLAY_MENU = 1055;
    static constexpr int TAG_PAUSE_POPUP = 3003;
    static constexpr int TAG_RESULT_POPUP = 3007;
    static constexpr int TAG_SHOP = 3006;
    static constexpr int TAG_LOAD_ERROR = 3020;
    static constexpr int TAG_ITEMS_MENU = 3021;
    static constexpr int TAG_NEW_KIND_CARD = 3022;

    static BubbleList* create(int startMode);
    bool init(int startMode);
    using BaseLayer::init;
    ~BubbleList() override;

    // Fills the grid from a level map; false (nothing done) when the map is not 9 wide.
    bool load(BubbleMap* map);
    // Makes the bubble of the right class, links it and stores it; the caller adds it.
    Bubble* createBubble(int row, int col, int kind);
    void initShots();
    void removeBubble(Bubble* bubble);
    void clearBubbleMarks();
    int getActiveTopRow() const { return 0; }
    int getActiveBottomRow() const { return mapRowCount; }
    void showReadyText();
    void showGo();

    virtual bool getGameWin() const { return gameWinFlag; }
    virtual void setGameWin(bool v) { gameWinFlag = v; }
    virtual bool getGameFail() const { return gameFailFlag; }
    virtual void setGameFail(bool v) { gameFailFlag = v; }
    virtual bool getGamePause() const { return gamePauseFlag; }
    virtual void setGamePause(bool v) { gamePauseFlag = v; }

    // --- aiming and flight ---------------------------------------------------------------------
    float setArrowLineAngle(const engine::Vec2& p);
    bool touchBegan(const engine::Vec2& p);
    void touchMoved(const engine::Vec2& p);
    void touchEnded(const engine::Vec2& p);
    // A touch the system took back: forgets it, fires nothing.
    void touchCancelled(const engine::Vec2& p);
    // The aim the guide follows while the player aims (the touches set it; other ways of aiming
    // may too), and its end; the guide is drawn at the end of each frame while the shot rests
    // on the launcher.
    void setGuideAim(const engine::Vec2& touch);
    void clearGuideAim();
    AimGuide* getAimGuide() const { return aimGuide; }
    // The cell the last shot settled in (invalid before the first).
    boardrules::Cell getLastPlacedCell() const { return lastPlacedCell; }
    void removeShot();
    void onPrepareShot();
    // By keys and pad: turns the launcher by `degrees` (positive clockwise), kept within the aims a
    // touch may take; fires along it as a touch released on the arrow would.
    // The guide follows the launcher as it turns.
    void turnLauncher(float degrees);
    void fireAlongLauncher();
    // In "point and click": the launcher turns towards `p` when a touch could aim there, and the
    // guide follows.
    void followPointer(const engine::Vec2& p);

    // --- collision and landing -----------------------------------------------------------------
    void collideTest(float dt);
    bool computeCollisionResult(float x, float y);
    float collisionTest(float x, float y, float bx, float by, float tolerance) const;
    int collisionAction(Bubble* hit, float x, float y);
    Bubble* changeShotToBubbleOnList(float x, float y, int row, int col);
    void changeShotToBubbleOnList_CallBack(engine::Node* bubble);

    // --- blasts and lasers ---------------------------------------------------------------------
    void onBombExplored(Bubble* origin);
    void onFireExplored(Bubble* origin);
    void onLightBubbleExplored(Bubble* laser);
    void showLightFlame(Bubble* laser, int unused);
    void removeLightFlame() {}

    // --- scoring -------------------------------------------------------------------------------
    void addScoreText(float x, float y, int score);
    void addScore(int score);
    void showCombo(const engine::Vec2& position);
    // The one combo counter: a scoring step adds one and shows the combo from the second on;
    // `once` counts at most once a shot (the shot's own flag).
    void countCombo(const engine::Vec2& at, bool once);
    void showScoreAppraiseText(float x, float y, int n);
    void addCoin(Bubble* bubble);
    void addDoubleCoin(Bubble* bubble);
    void flyCoins(Bubble* bubble, int amount);
    void addBubbleDestroyedEffect(Bubble* bubble);

    // --- next shot and items -------------------------------------------------------------------
    int getRandomBubbleType();
    void generateNextShot();
    void menuSwapCallback(engine::RefCounted* sender);
    void menuFireCallback(engine::RefCounted* sender);
    void menuWaveCallback(engine::RefCounted* sender);
    void upWave();

    // --- motion and status ---------------------------------------------------------------------
    void onManagedUpdate(float dt) override;
    // Whether onManagedUpdate would return at once: the board has not started, or the game was
    // won or lost.
    bool isManagedUpdateIdle() const { return !started || playState == 2 || playState == 3; }
    void setBubbleVelocityY(float v);
    void updateBottomRow();
    void onCheckGameStatus(float dt);
    bool isListTouchCriticalLine(float dt);
    void gameWin(const engine::Vec2& position);
    void showWinLayer();
    void showDie(engine::Node* skull);
    void onCheckGameStatusCB1(engine::Node* bubble);
    void onCheckGameStatusOver();
    void upShangShen();
    void upShangShen1();
    void upCallback(engine::Node* node, int unused);
    void setRomveUp();
    void RomveUp();
    void romveUpCallback();
    void RomveDown();
    void RomveDownSeelp();
    void romveDownCallback();

    // --- state for the game scene, the scenario runner, the bot and tests ----------------------
    // Everything the board shows now, read-only.
    BoardSnapshot snapshot() const;
    int getPlayState() const { return playState; }
    void setPlayState(int s) { playState = s; }
    int getTotalScore() const { return totalScore; }
    int getTargetScore() const { return targetScore; }
    // Coins from coin bubbles and boxes in this level, counted as they set off to the counter.
    int getCoinsCollected() const { return coinsCollected; }
    int getComboCount() const { return comboCount; }
    void setComboCount(int v) { comboCount = v; }
    int getLastRow() const { return lastRow; }
    int getLevel() const { return level; }
    float getBoardSpeed() const { return boardSpeed; }
    float getDangerLineY() const { return dangerLineY; }
    int getBottomRowDepth() const { return bottomRowDepth; }
    bool getRisingFlag() const { return risingFlag; }
    void setRisingFlag(bool v) { risingFlag = v; }
    bool getMoveUpFlag() const { return moveUpFlag; }
    bool getMoveDownFlag() const { return moveDownFlag; }
    bool getBlastMuted() const { return blastMuted; }
    void setBlastMuted(bool v) { blastMuted = v; }
    bool getSteelStopped() const { return steelStopped; }
    float getAlarmTimer() const { return alarmTimer; }
    Bubble* getBubble(int row, int col) const;
    int getGridRows() const { return mapRowCount + SPARE_ROWS; }
    Shot* getCurrentShot() const { return currentShot; }
    Shot* getNextShot() const { return nextShot; }
    Shot* getPoolShot(int index) const { return shotPool ? shotPool[index] : nullptr; }
    Shooter* getShooter() const { return shooter; }
    Bubble* getHitBubble() const { return hitBubble; }
    engine::Vec2 getLauncherPosition() const { return launcherPosition; }
    // The reason the level could not be built, empty when it was.
    const std::string& getLoadError() const { return loadError; }
    engine::Node* getItemButton(int which) const; // 0 wave, 1 fire, 2 swap
    engine::Label* getGoldLabel() const { return goldLabel; }
    engine::Label* getFireLabel() const { return fireLabel; }
    engine::Label* getWaveLabel() const { return waveLabel; }
    PraiseText* getPendingPraise() const { return pendingPraise; }
    // How solid a plate of the top bar is drawn (0 level, 1 coins, 2 score, 3 star bar): 1, or
    // less while a key lies under it.
    float getTopPlateShown(int which) const
    {
        return which >= 0 && which < static_cast<int>(topPlates.size()) ? topPlates[static_cast<size_t>(which)].shown
                                                                        : 1;
    }

    // Kinds the deal hands out before it draws at random again (scenarios and tests). Consumed
    // by the next boards built; the rainbow, bomb and steel kinds count as specials dealt.
    static void setScriptedShots(const std::vector<int>& kinds);

private:
    // Turns the launcher towards `p` when a touch could aim there (and says whether it did).
    bool turnTowards(const engine::Vec2& p);
    // A point along the launcher, where a touch would aim it as it stands.
    engine::Vec2 launcherAimPoint() const;
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleList() = default;
    void buildWidgets();
    void buildDangerLine();
    void buildLauncher();
    void buildItemButtons();
    void buildCounters();
    void buildStarBar();
    void buildPraiseWords();
    void showLoadError(const std::string& message);
    // The cards of the map's kinds the player has not met; false (and nothing shown) when there
    // are none or the game shows no cards.
    bool showNewKindCards(const BubbleMap& map);
    // Sets a board that starts below its place moving up into it.
    void startScrollIn();
    void fadeTopPlates(float dt);
    void lightStars(int band);
    void forgetCurrentShot();
    void useUpShotInFlight();
    Bubble* placeholderAtCeiling(int col, float x, float y);
    void playLandingSound(int kind);
    void repeatSound(float& timer, int sound, float dt, bool condition);
    void showBlastFire(const engine::Vec2& at);
    void showSkull();
    void loseLevel();
    friend class LiveBoard;
    engine::Vec2 boardPosition() const { return getPosition(); }
    // The grid as the contact search and the landing rule see it.
    auto cellView() const
    {
        return [this](int r, int c) {
            const Bubble* b = getBubble(r, c);
            return b ? boardrules::CellView{true, b->isOnBurst(), b->getPositionX(), b->getPositionY(), b->getType()}
                     : boardrules::CellView{};
        };
    }

    engine::Label* scoreLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* waveLabel = nullptr;
    engine::Label* fireLabel = nullptr;
    bool gameWinFlag = false, gameFailFlag = false, gamePauseFlag = false;
    int specialsGiven = 0;     // rainbow, bomb and steel shots dealt in this level
    int comboCount = 0;        // consecutive scoring shots
    bool comboCounted = false; // the current shot has counted for the combo
    bool blastMuted = false;   // bursts make no sound during a bomb or fire blast
    Bubble*** grid = nullptr;  // mapRowCount + 20 rows of 9 cells; owned arrays, bubbles are children
    Shooter* shooter = nullptr;
    bool risingFlag = false, moveUpFlag = false, moveDownFlag = false;
    engine::ProgressTimer* scoreBar = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* oneStar = nullptr;
    int progressPercent = 0;
    engine::Sprite* twoStars[2] = {nullptr, nullptr};
    engine::Sprite* threeStars[3] = {nullptr, nullptr, nullptr};
    int mapRowCount = 0;
    float bubbleSize = 47;   // S: diameter and column pitch
    float gridLeftX = 38.5f; // x of column 0 on even rows
    int bottomRowDepth = 0;  // whole row pitches between the ceiling and the lowest row
    int lastRow = -1;        // lowest row that may hold a bubble; -1 when none
    int totalScore = 0;
    int coinsCollected = 0; // see getCoinsCollected
    int level = 1;
    int targetScore = 21000;
    PraiseText* readyText = nullptr;
    PraiseText* goText = nullptr;
    PraiseText* praiseExcellent = nullptr;
    PraiseText* praiseGreat = nullptr;
    PraiseText* praiseNice = nullptr;
    PraiseText* praiseGood = nullptr;
    PraiseText* pendingPraise = nullptr;
    int playState = 0; // 0 starting, 1 playing, 2 lost, 3 won
    TipSprite* tipSprite = nullptr;
    engine::Vec2 coinTarget;
    float rowPitch = 41;
    float midLineY = 0;
    float ceilingY = 658;
    float dangerLineY = 0;
    float boardSpeed = -9.5f;     // units per second, positive up
    float creep = 1;              // the creep speed option in force: 1, 0.75 or 0.5
    AimGuide* aimGuide = nullptr; // child, over the bubbles and under the shot
    bool guideAiming = false;     // the player is aiming at guideTouch
    engine::Vec2 guideTouch;
    boardrules::Cell lastPlacedCell;
    int startMode = 0;
    Shot** shotPool = nullptr; // 24 retained shots
    Shot* currentShot = nullptr;
    Shot* nextShot = nullptr;
    engine::Vec2 nextShotPosition;
    engine::Vec2 launcherPosition;
    float hitOverlap = 0;
    Bubble* hitBubble = nullptr;
    engine::Vec2 aimDirection;
    engine::Sprite* dangerLine = nullptr;
    engine::Sprite* dangerLineLeft = nullptr;
    engine::Sprite* dangerLineRight = nullptr;
    float lineExcess = 0;
    float alarmTimer = 99, fuseTimer = 99, fireTimer = 99; // seconds; 99 idle
    bool steelCounted = false, steelStopped = false;

    // Not part of the play state: what the screen and the runner need besides.
    engine::Node* waveButton = nullptr;
    engine::Node* fireButton = nullptr;
    engine::Node* swapButton = nullptr;
    int starsLit = 0; // highest star group lit on the star bar
    std::string loadError;
    // A plate of the top bar (or the star bar) with what is drawn on it.
    struct TopPlate {
        engine::Rect area;                // board coordinates
        std::vector<engine::Node*> parts; // children of the board
        float shown = 1;                  // opacity share: 1 solid, down to faded over a key
    };
    std::vector<TopPlate> topPlates; // level, coins, score, star bar
    bool started = false;            // the map was loaded and the widgets built
    bool teaching = false;           // a new kind's card is on screen; the board waits
    static std::deque<int> scriptedShots;
};
