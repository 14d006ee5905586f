// The bot at the table: observing the board, touching the screen.
#include "AutoplayBot.h"

#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/Shot.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "menus/MainLayer.h"
#include "services/GameData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace engine;
using boardrules::PlainBoard;
using boardrules::PlannedShot;

namespace {

PlannedShot plannedShot(const ShotSnapshot& s) { return {s.kind, s.firstColour, s.secondColour}; }

// Maps the bot's options onto the planner's. The frames the finger rests are added to the recoil,
// because the planner moves its copy of the board on by recoilFrames before it traces a shot: with
// aimFrames at 10 it plans for the board 13 frames on.
ShotPlanner::Options plannerOptions(const AutoplayBot::Options& o)
{
    ShotPlanner::Options p;
    p.angleStep = o.angleStep;
    p.recoilFrames = 3 + o.aimFrames;
    p.aimError = o.aimError;
    p.playForStars = o.playForStars;
    // The steady hand playing for stars looks two shots ahead, for the shots that set up big falls.
    if (o.playForStars && o.aimError <= 0) p.lookAhead = o.lookAhead;
    return p;
}

} // namespace

AutoplayBot::AutoplayBot(const Options& o)
    : options(o), planner(plannerOptions(o)), hand(static_cast<std::mt19937::result_type>(o.handSeed))
{
}

// Looks only at the scene's direct children, so a MainGame nested deeper is not found. With no
// running scene, or none holding a MainGame, the result is null, which boardState() reports as
// "none".
BubbleList* AutoplayBot::findBoard()
{
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<MainGame*>(child)) return game->getBoardLayer();
    return nullptr;
}

std::string AutoplayBot::boardState()
{
    const BubbleList* b = findBoard();
    if (!b) return "none";
    switch (b->getPlayState()) {
    case 2: return "lost";
    case 3: return "won";
    default: return "playing";
    }
}

PlainBoard AutoplayBot::observe(const BubbleList* b) { return b->snapshot().board; }

// The position test is an exact comparison: a shot still on its way to the launcher does not count
// as ready. An open pause popup also holds the bot back.
bool AutoplayBot::readyToShoot(const BubbleList* b) const
{
    const Shot* s = b->getCurrentShot();
    return b->getPlayState() == 1 && s && !s->isOnShot() && s->getPosition() == b->getLauncherPosition() &&
           !b->getChildByTag(BubbleList::TAG_PAUSE_POPUP);
}

void AutoplayBot::touch(int phase, Vec2 at) const
{
    FrameLoop::getInstance()->getEventDispatcher()->dispatchTouch(static_cast<TouchPhase>(phase), options.touchId, at);
}

void AutoplayBot::tap(const Node* item) const
{
    // An item's position is in its parent's space, so without a parent there is no screen point to
    // touch and the tap is dropped.
    if (!item || !item->getParent()) return;
    const Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
    touch(static_cast<int>(TouchPhase::Began), at);
    touch(static_cast<int>(TouchPhase::Ended), at);
}

void AutoplayBot::fire(BubbleList* board, const ShotPlanner::Choice& choice)
{
    Vec2 at = choice.touch;
    if (options.aimError > 0) {
        // The hand misses its aim a little; the cone still bounds where the finger can aim.
        std::normal_distribution<float> miss(0, options.aimError);
        // The error is drawn afresh for each shot and replaces the planner's touch point. A
        // planned -21 with a miss of +3 would give -18, outside the cone, and is held at -20.1.
        const float angle = std::clamp(choice.angle + miss(hand), -159.9f, -20.1f);
        at = boardrules::aimPoint(board->getLauncherPosition(), angle, 200);
    }
    touch(static_cast<int>(TouchPhase::Began), at);
    touch(static_cast<int>(TouchPhase::Moved), at);
    holdAt = at;
    // A rest of 0 lifts the finger within this same call. Otherwise tick() counts down and lifts
    // it: with aimFrames at 2, two ticks count and the third sends Ended.
    holding = options.aimFrames;
    if (holding == 0) {
        touch(static_cast<int>(TouchPhase::Ended), holdAt);
        holding = -1;
        ++shotsFired;
        swappedThisTurn = false;
        cooldown = 4;
    }
}

void AutoplayBot::handleResult(BubbleList* b)
{
    if (!options.pressResultButtons) return;
    Node* popup = b->getChildByTag(BubbleList::TAG_RESULT_POPUP);
    if (!popup) {
        resultFrames = 0;
        return;
    }
    // Counts ticks with the popup in view, so the default of 120 presses on the 120th. The count
    // then starts again, and a popup still there is pressed once more after the same wait.
    if (++resultFrames < options.resultDelayFrames) return;
    resultFrames = 0;
    if (auto* win = dynamic_cast<BubbleLayerPlayWin*>(popup)) tap(win->getNextItem());
    else if (auto* lose = dynamic_cast<BubbleLayerPlayFail*>(popup)) tap(lose->getRestartItem());
}

void AutoplayBot::tick()
{
    if (options.startLevel > 0 && !levelOpened) {
        // A demo goes straight from the main menu into its level.
        Scene* scene = FrameLoop::getInstance()->getRunningScene();
        bool menu = false;
        if (scene)
            for (Node* child : scene->getChildren()) menu = menu || dynamic_cast<MainLayer*>(child) != nullptr;
        if (!menu) return;
        levelOpened = true;
        GameData::getInstance()->setCurrLevel(options.startLevel);
        SceneManage::getInstance()->playScene();
        return;
    }
    BubbleList* b = findBoard();
    if (b != seenBoard) {
        // A new game scene (next level, restart): a fresh count.
        seenBoard = b;
        holding = -1;
        cooldown = 0;
        swappedThisTurn = false;
        resultFrames = 0;
        // Without result buttons the count runs on across scenes, so maxShots then limits the
        // bot's whole run and not one level.
        if (options.pressResultButtons) shotsFired = 0;
    }
    if (!b) return;
    // Checked ahead of the hold and the cooldown, so neither delays the handling of a finished
    // level.
    if (b->getPlayState() == 2 || b->getPlayState() == 3) {
        handleResult(b);
        return;
    }
    if (holding > 0) {
        --holding;
        return;
    }
    if (holding == 0) {
        touch(static_cast<int>(TouchPhase::Ended), holdAt);
        holding = -1;
        ++shotsFired;
        swappedThisTurn = false;
        cooldown = 4;
        return;
    }
    if (cooldown > 0) {
        --cooldown;
        return;
    }
    if (shotsFired >= options.maxShots || !readyToShoot(b)) return;

    // The bot sees what a player sees: the board and the two shots.
    const BoardSnapshot view = b->snapshot();
    // A reference into view, which has to outlive the planning below.
    const PlainBoard& board = view.board;
    const PlannedShot current = plannedShot(*view.currentShot);
    std::optional<PlannedShot> next;
    // Leaving next empty is what rules out a swap in decide(). After one swap it stays empty until
    // a shot is fired, so the bot cannot swap back and forth.
    if (options.allowSwap && !swappedThisTurn && view.nextShot) next = plannedShot(*view.nextShot);
    const ShotPlanner::Standing standing{view.totalScore, view.targetScore};
    const auto planStart = std::chrono::steady_clock::now();
    std::optional<PlannedShot> following;
    // Filled even when swapping is barred, since looking two shots ahead needs the shot that comes
    // after this one.
    if (view.nextShot) following = plannedShot(*view.nextShot);
    const ShotPlanner::Decision d = planner.decide(board, view.launcher, current, next, standing, following);
    const double planMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - planStart).count();
    const bool trace = std::getenv("ORBVOLLEY_BOT_TRACE") != nullptr;
    if (d.swap) {
        if (trace)
            std::fprintf(stderr, "bot: frame %lu swap plan %.2f ms\n", FrameLoop::getInstance()->getTotalFrames(),
                         planMs);
        // The choice planned for the swapped shot is dropped here. Once the cooldown has run out
        // and the launcher is ready, the bot plans anew from a fresh snapshot.
        tap(b->getItemButton(2));
        ++swaps;
        swappedThisTurn = true;
        cooldown = 2;
        return;
    }
    // Written before fire() adds the hand's error and counts the shot, hence the planned angle and
    // the shotsFired + 1.
    if (trace) {
        // One line per shot: what the bot expects of it.
        const boardrules::ShotResult& r = d.choice.result;
        std::fprintf(stderr,
                     "bot: frame %lu shot %d kind %d angle %.2f end %d cell %d,%d touched %d,%d burst %d dropped %d "
                     "key %d value %.1f plan %.2f ms\n",
                     FrameLoop::getInstance()->getTotalFrames(), shotsFired + 1, current.kind,
                     static_cast<double>(d.choice.angle), static_cast<int>(r.end), r.cell.row, r.cell.col,
                     r.touched.row, r.touched.col, r.burst, r.dropped, r.keyFreed ? 1 : 0, d.choice.value, planMs);
    }
    fire(b, d.choice);
}
