// The rule core's steps on the live board: fades, scores floating up, coins flying, sounds.
#include "board/LiveBoard.h"

#include "board/Bubble.h"
#include "board/BubbleColorful.h"
#include "board/BubbleList.h"
#include "board/DoubleColorful.h"
#include "board/DyeBubble.h"
#include "board/Shot.h"
#include "board/SplitBubble.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"

using namespace engine;
using boardrules::Cell;

namespace {

void play(GAME_RES_SOUND_ID sound) { GameSoundManage::getInstance()->playSound(sound); }

} // namespace

// A null bubble gives a default Cell, which is not valid, so at() turns it back into null.
Cell LiveBoard::cellOf(const Bubble* b) { return b ? Cell{b->getRow(), b->getCol()} : Cell{}; }

// Steps can name a cell that has been emptied in the meantime. The null returned here is what lets
// the steps below pass over such a cell.
Bubble* LiveBoard::at(Cell k) const { return k.valid() ? board->getBubble(k.row, k.col) : nullptr; }

int LiveBoard::rows() const { return board->getGridRows(); }

bool LiveBoard::holds(int row, int col) const
{
    const Bubble* b = board->getBubble(row, col);
    // A bubble already bursting no longer counts as held, although kindAt() and pairAt() still
    // report it until it leaves the grid.
    return b && !b->isOnBurst();
}

int LiveBoard::kindAt(int row, int col) const
{
    const Bubble* b = board->getBubble(row, col);
    return b ? b->getType() : -1;
}

bubblekind::ColourPair LiveBoard::pairAt(int row, int col) const
{
    const Bubble* b = board->getBubble(row, col);
    return b ? bubblekind::ColourPair{b->getFirstColour(), b->getSecondColour()} : bubblekind::ColourPair{};
}

int LiveBoard::lastRow() const { return board->lastRow; }

// freeKey() sets this state.
bool LiveBoard::won() const { return board->playState == 3; }

void LiveBoard::burst(Cell k, int score)
{
    if (Bubble* b = at(k)) b->burstBubble(0, score);
}

void LiveBoard::drop(Cell k, int score)
{
    if (Bubble* b = at(k)) b->dropBubble(0, score);
}

void LiveBoard::removeNow(Cell k, int score)
{
    if (Bubble* b = at(k)) b->leaveAtOnce(score);
}

void LiveBoard::claim(Cell k)
{
    if (Bubble* b = at(k)) b->claim();
}

void LiveBoard::recolour(Cell k, int kind)
{
    Bubble* b = at(k);
    if (!b) return;
    // Sets the type for any class of bubble. The casts below then let the classes that have a
    // changeType() update themselves too; a bubble of another class gets only the new type.
    b->setType(kind);
    if (auto* c = dynamic_cast<BubbleColorful*>(b)) c->changeType(kind);
    else if (auto* d = dynamic_cast<DyeBubble*>(b)) d->changeType(kind);
    else if (auto* s = dynamic_cast<SplitBubble*>(b)) s->changeType(kind);
    else if (auto* t = dynamic_cast<DoubleColorful*>(b)) t->changeType(kind);
}

void LiveBoard::addCoins(Cell k, int amount)
{
    if (Bubble* b = at(k)) board->flyCoins(b, amount);
}

void LiveBoard::requestMotion(boardrules::MotionFlag flag)
{
    // Only up and down are passed on; any other flag is ignored here, and rising goes through
    // rise().
    if (flag == boardrules::MotionFlag::MoveUp) board->setRomveUp();
    else if (flag == boardrules::MotionFlag::MoveDown) board->RomveDown();
}

void LiveBoard::rise(float seconds)
{
    board->risingFlag = true;
    // The steel ball's lift lasts a little longer than that of a burst.
    if (seconds > 0.35f) board->upShangShen1();
    else board->upShangShen();
}

void LiveBoard::freeKey(Cell k)
{
    Bubble* b = at(k);
    play(SOUND_HIT_KEY);
    // Set before gameWin(), so won() is already true for whatever that call sets off. If the key's
    // bubble is gone, the win is shown at the point the shot touched.
    board->playState = 3;
    board->gameWin(b ? b->getPosition() : point);
}

void LiveBoard::hideKey(Cell k)
{
    if (Bubble* b = at(k)) b->setVisible(false);
}

void LiveBoard::countCombo(Cell at_, bool once)
{
    const Bubble* b = at(at_);
    // The combo is counted even when the cell is empty; the board's own position then stands in
    // for the bubble's.
    board->countCombo(b ? b->getPosition() : board->getPosition(), once);
}

void LiveBoard::resetCombo()
{
    board->comboCount = 0;
    board->comboCounted = false;
}

void LiveBoard::praise(Cell k, int removed, bool bounced)
{
    const Bubble* b = at(k);
    // The bubble is needed for the place of the text, so an emptied cell earns no praise whatever
    // the count.
    if (b && boardrules::earnsPraise(removed, bounced))
        board->showScoreAppraiseText(b->getPositionX(), b->getPositionY(), removed);
}

void LiveBoard::glow(Cell k)
{
    // No flashes under the reduced effects option.
    if (GameSettings::getInstance()->isReducedEffects()) return;
    if (Bubble* b = at(k))
        if (Node* ef = b->getChildByName("bubbleEf")) ef->setVisible(true);
}

void LiveBoard::blastStarted(Cell origin, bool fire)
{
    play(fire ? SOUND_FIREBALL_EXPLODE : SOUND_BOMB_EXPLODE);
    // The sound above and the using up of the shot below happen even if the origin is empty; only
    // the chain reaction and the fire need its bubble.
    if (Bubble* b = at(origin)) {
        b->onChainForceReaction(5, false);
        board->showBlastFire(b->getPosition());
    }
    board->useUpShotInFlight();
}

void LiveBoard::blastDone() { board->blastMuted = false; }

// The board may give back no bubble; cellOf() then makes that an invalid cell, which the caller
// can test.
Cell LiveBoard::placeholder(int col) { return cellOf(board->placeholderAtCeiling(col, point.x, point.y)); }

void LiveBoard::sweepStarted(Cell laser, int reach)
{
    play(SOUND_LASER);
    if (Bubble* b = at(laser)) {
        b->onChainForceReaction(5, false);
        board->showLightFlame(b, reach);
    }
    board->useUpShotInFlight();
}

// The sound depends on what the cell holds at this moment, so this has to run before that bubble
// is recoloured or removed. An empty cell is looked up as kind -1.
void LiveBoard::recolourStarted(Cell k) { play(bubblekind::isSplit(kindAt(k.row, k.col)) ? SOUND_SPLIT : SOUND_DYE); }

void LiveBoard::deathWall() { board->showSkull(); }

void LiveBoard::later(std::function<void()> step)
{
    // Queued as an action even with no delay, so the caller finishes its own step before this one
    // starts. The step is moved in, so it must own or outlive whatever it captures.
    board->runAction(Sequence::create({DelayTime::create(0), CallFunc::create(std::move(step))}));
}

void LiveBoard::landingSound(int touchedKind) { board->playLandingSound(touchedKind); }

void LiveBoard::placeShot(Cell cell, Cell /*touched: the board's hitBubble*/)
{
    board->changeShotToBubbleOnList(point.x, point.y, cell.row, cell.col);
}

void LiveBoard::bounceShot(float x)
{
    // With no shot in flight there is nothing to turn. Otherwise the shot is turned first and then
    // set to the x worked out for the touch.
    if (Shot* s = board->currentShot) {
        s->bounce();
        s->setPositionX(x);
    }
}

void LiveBoard::useUpShot() { board->forgetCurrentShot(); }

void LiveBoard::fireAtCeiling() { play(SOUND_FIREBALL_EXPLODE); }

// Clears only the pointer, where useUpShot() goes through forgetCurrentShot(). After this
// bounceShot() does nothing until the board has a current shot again.
void LiveBoard::shotNotPlaced() { board->currentShot = nullptr; }
