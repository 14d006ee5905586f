// Grid bubbles: cells and links, removal, colour groups, falling and shock waves.
#include "board/Bubble.h"

#include "app/VisibleRect.h"
#include "board/BoardRules.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "services/GameSoundManage.h"

#include <cmath>

using namespace engine;

Bubble::Bubble() = default;

Bubble::~Bubble() { delete[] links; }

bool Bubble::init(int r, int c, float size, int kind, BubbleList* owner)
{
    if (!BaseNode::init()) return false;
    row = r;
    col = c;
    board = owner;
    type = kind;
    anchorX = boardrules::anchorX(size, r, c);
    anchorY = boardrules::anchorY(size, winScaleY, r);
    const float top = VisibleRect::top().y;
    setPosition(15 * winScaleX + size / 2 + anchorX, top - size / 2 - 62 * winScaleY - anchorY);
    initVector = Vec2(0, 0);
    firstColour = -1;
    secondColour = -1;
    delete[] links;
    links = new Bubble*[6]();
    onBurst = false;
    marks = 0;
    relation = 0;
    return true;
}

std::vector<Bubble*> Bubble::getNeighbors()
{
    std::vector<Bubble*> out;
    out.reserve(6);
    for (int i = 0; i < 6; ++i) {
        if (!links[i]) continue;
        links[i]->relation = i;
        out.push_back(links[i]);
    }
    return out;
}

std::vector<Bubble*> Bubble::getUnmarkedNeighbors(int mask)
{
    std::vector<Bubble*> out;
    out.reserve(6);
    for (int i = 0; i < 6; ++i) {
        if (!links[i] || links[i]->isMarked(mask)) continue;
        links[i]->relation = i;
        out.push_back(links[i]);
    }
    return out;
}

void Bubble::onRemove()
{
    for (int i = 0; i < 6; ++i) {
        Bubble* n = links[i];
        const int opposite = boardrules::oppositeSlot(i);
        if (n && n->links[opposite] == this) n->links[opposite] = nullptr;
    }
}

void Bubble::onExit()
{
    // A thrown-off bubble of a lost board pops below the pop line and leaves without a burst.
    if (board) board->removeBubble(this);
    BaseNode::onExit();
}

bool Bubble::isColorfulBubble() const { return bubblekind::isColorful(type); }

int Bubble::getBubbleBaseScore() const { return bubblekind::baseScore(type); }

// --- removal -------------------------------------------------------------------------------------

void Bubble::startRemoval(int score)
{
    onBurst = true;
    auto done = CallFuncN::create([this](Node* n) { burstBubbleCallback(n); });
    Node* picture = getPicture();
    if (picture) {
        picture->runAction(Sequence::create({FadeOut::create(0.8f), done}));
    } else {
        runAction(Sequence::create({DelayTime::create(0.8f), done}));
    }
    if (board) {
        board->addScoreText(getPositionX(), getPositionY(), score);
        board->addBubbleDestroyedEffect(this);
    }
}

void Bubble::burstBubble(int /*order*/, int score) { startRemoval(score); }

void Bubble::dropBubble(int /*order*/, int score) { startRemoval(score); }

void Bubble::burstBubbleCallback(Node* /*node*/)
{
    // Stay alive until the end of this step: leaving the board drops its reference.
    retain();
    autorelease();
    if (board) board->removeBubble(this);
    removeFromParent();
}

void Bubble::showBubbleAppraiseText(const BubbleVector& list, bool bounced)
{
    if (list.size() >= 6 && !bounced && board)
        board->showScoreAppraiseText(getPositionX(), getPositionY(), static_cast<int>(list.size()));
}

// --- colour groups -------------------------------------------------------------------------------

void Bubble::collectColour(BubbleVector& into, int c)
{
    mark(MARK_GROUP);
    for (Bubble* n : getNeighbors()) {
        if (n->onBurst || n->isMarked(MARK_GROUP)) continue;
        bool join;
        if (n->type == KIND_TWO_COLOUR)
            join = n->firstColour == c || n->secondColour == c;
        else
            join = n->isColorfulBubble() && (n->type == c || n->type == KIND_RAINBOW);
        if (join) n->checkSameBubbles(into, c);
    }
}

void Bubble::checkSameBubbles(BubbleVector& into, int c)
{
    into.pushBack(this);
    collectColour(into, c);
}

void Bubble::checkSameBubbles1(BubbleVector& into, int c) { collectColour(into, c); }

BubbleVector Bubble::checkSameBubbles()
{
    BubbleVector group;
    if (type == KIND_RAINBOW) {
        group.pushBack(this);
        mark(MARK_GROUP);
        const std::vector<Bubble*> neighbours = getNeighbors();
        for (int i = 0; i <= 8; ++i) {
            BubbleVector part;
            for (Bubble* n : neighbours) {
                if (n->onBurst) continue;
                if (n->type == KIND_RAINBOW || (!n->isMarked(MARK_GROUP) && n->type == i)) n->checkSameBubbles(part, i);
            }
            if (part.size() >= 2) {
                // A neighbouring rainbow can join the part of every colour; it bursts once.
                for (Bubble* b : part)
                    if (!group.contains(b)) group.pushBack(b);
            } else {
                for (Bubble* b : part) b->unmark(MARK_GROUP);
            }
        }
    } else if (type == KIND_TWO_COLOUR) {
        checkSameBubbles(group, firstColour);
        checkSameBubbles1(group, secondColour);
    } else {
        checkSameBubbles(group, type);
    }

    if (group.size() >= 3) {
        if (board) {
            if (!board->getComboCounted()) {
                board->setComboCount(board->getComboCount() + 1);
                if (board->getComboCount() > 1) board->showCombo(getPosition());
                board->setComboCounted(true);
            }
            board->setRisingFlag(true);
            board->upShangShen();
        }
        std::vector<int> bases;
        for (Bubble* b : group) bases.push_back(b->getBubbleBaseScore());
        const std::vector<int> scores = boardrules::orderScores(bases);
        const bool rainbow = type == KIND_RAINBOW;
        int index = 0;
        for (Bubble* b : group) {
            if (rainbow) {
                if (Node* ef = b->getChildByName("bubbleEf")) ef->setVisible(true);
            }
            b->burstBubble(index, scores[static_cast<size_t>(index)]);
            ++index;
        }
        return group;
    }
    if (board) {
        board->setComboCount(0);
        board->setComboCounted(false);
    }
    return {};
}

// --- falling ------------------------------------------------------------------------------------

bool Bubble::checkDropBubbles(Bubble* x, BubbleVector& part)
{
    x->mark(MARK_DROP_VISIT);
    if (!x->isMarked(MARK_GROUP)) part.pushBack(x);
    const int topRow = board ? board->getActiveTopRow() : 0;
    if (x->row <= topRow) {
        x->unmark(MARK_DROP_VISIT);
        return false;
    }
    bool result = true;
    for (Bubble* y : x->getNeighbors()) {
        if (y->onBurst || y->isMarked(MARK_DROP_VISIT | MARK_GROUP)) continue;
        if (!checkDropBubbles(y, part)) result = false;
    }
    return result;
}

BubbleVector Bubble::checkDropBubbles(const BubbleVector& removed)
{
    BubbleVector drops;
    for (Bubble* r : removed) {
        for (int i = 0; i < 6; ++i) {
            Bubble* n = r->links[i];
            if (!n || n->onBurst || n->isMarked(MARK_DROP_VISIT | MARK_GROUP)) continue;
            BubbleVector part;
            if (checkDropBubbles(n, part))
                for (Bubble* b : part) drops.pushBack(b);
        }
    }
    if (!board) return drops;

    if (!drops.empty() && !board->getComboCounted()) {
        board->setComboCount(board->getComboCount() + 1);
        if (board->getComboCount() > 1) board->showCombo(getPosition());
        board->setComboCounted(true);
    }

    std::vector<int> bases;
    for (Bubble* d : drops) bases.push_back(d->getBubbleBaseScore());
    const std::vector<int> scores = boardrules::orderScores(bases);
    int index = 0;
    for (Bubble* d : drops) {
        const int score = scores[static_cast<size_t>(index)];
        bool removedAtOnce = false;
        switch (d->type) {
        case KIND_SHADOW:
            board->clearBubbleMarks();
            d->onBurstBubble();
            break;
        case KIND_COIN:
            board->addCoin(d);
            if (!d->onBurst) { d->onBurstEmptyBubble(); removedAtOnce = true; }
            break;
        case KIND_BOX:
            board->addDoubleCoin(d);
            if (!d->onBurst) { d->onBurstEmptyBubble(); removedAtOnce = true; }
            break;
        case KIND_BOMB: board->onBombExplored(d); break;
        case KIND_LASER_LEFT:
        case KIND_LASER_RIGHT: board->onLightBubbleExplored(d); break;
        case KIND_WALL_RISE:
            board->setRomveUp();
            if (!d->onBurst) { d->onBurstEmptyBubble(); removedAtOnce = true; }
            break;
        case KIND_WALL_FALL:
            board->RomveDown();
            if (!d->onBurst) { d->onBurstEmptyBubble(); removedAtOnce = true; }
            break;
        case KIND_FIRE: board->onFireExplored(d); break;
        case KIND_KEY:
            if (board->getPlayState() != 3) {
                GameSoundManage::getInstance()->playSound(SOUND_HIT_KEY);
                board->setPlayState(3);
                board->gameWin(d->getPosition());
                d->setVisible(false);
            }
            break;
        default: break;
        }
        // A bubble that was removed at once has already scored and left the board; one that a
        // falling shadow's own search (which starts with all marks cleared) dropped meanwhile
        // is on its way down already and does not fall and score twice.
        if (!removedAtOnce && !d->onBurst) d->dropBubble(index, score);
        ++index;
    }
    return drops;
}

void Bubble::onBurstBubble()
{
    RefPtr<Bubble> keep(this);
    burstBubble(0, getBubbleBaseScore());
    BubbleVector self;
    self.pushBack(this);
    checkDropBubbles(self);
}

void Bubble::onBurstEmptyBubble()
{
    RefPtr<Bubble> keep(this);
    onBurst = true;
    if (board) {
        board->addScoreText(getPositionX(), getPositionY(), getBubbleBaseScore());
        board->addBubbleDestroyedEffect(this);
        board->removeBubble(this);
    }
    removeFromParent();
    BubbleVector self;
    self.pushBack(this);
    checkDropBubbles(self);
}

void Bubble::onBombExplored(const BubbleVector& list)
{
    RefPtr<Bubble> keep(this);
    std::vector<Bubble*> burst;
    for (Bubble* b : list)
        if (!(b->isMarked(MARK_GROUP) && b->isMarked(MARK_DROP_VISIT))) burst.push_back(b);
    std::vector<int> bases;
    for (Bubble* b : burst) bases.push_back(b->getBubbleBaseScore());
    const std::vector<int> scores = boardrules::orderScores(bases);
    for (size_t i = 0; i < burst.size(); ++i) burst[i]->burstBubble(static_cast<int>(i), scores[i]);
    BubbleVector drops = checkDropBubbles(list);
    if (!drops.empty()) showBubbleAppraiseText(drops, false);
    if (board) board->setBlastMuted(false);
}

bool Bubble::onCheckBubbles(bool bounced)
{
    RefPtr<Bubble> keep(this);
    BubbleVector group = checkSameBubbles();
    BubbleVector all;
    if (!group.empty()) {
        for (Bubble* b : group) all.pushBack(b);
        BubbleVector drops = checkDropBubbles(group);
        for (Bubble* b : drops) all.pushBack(b);
    }
    showBubbleAppraiseText(all, bounced);
    return !group.empty();
}

// --- shock waves ---------------------------------------------------------------------------------

void Bubble::onChainForceReaction(int force, bool inward)
{
    std::vector<Bubble*> stack;
    mark(force & MARK_SHOCK);
    for (Bubble* n : getUnmarkedNeighbors(MARK_SHOCK)) {
        n->mark(force & MARK_SHOCK);
        stack.push_back(n);
    }
    mark(1);
    relation = 7;
    stack.push_back(this);

    while (!stack.empty()) {
        Bubble* b = stack.back();
        stack.pop_back();
        const int level = b->getMarkTag(MARK_SHOCK);
        Vec2 dir;
        switch (b->relation) {
        case 0: dir = {-1, 1}; break;
        case 1: dir = {1, 1}; break;
        case 2: dir = {-1, 0}; break;
        case 3: dir = {1, 0}; break;
        case 4: dir = {-1, -1}; break;
        case 5: dir = {1, -1}; break;
        case 7: dir = {-b->initVector.x, b->initVector.y}; break;
        default: dir = {-1, 0}; break;
        }
        dir = dir.normalized();
        if (inward) dir = -dir;
        const float distance = 1.88f * winScaleX * static_cast<float>(level);
        if (Node* picture = b->getPicture()) {
            auto* push = MoveBy::create(0.2f, dir * distance);
            picture->runAction(Sequence::create({push, push->reverse()}));
        }
        if (level > 1) {
            for (Bubble* n : b->getUnmarkedNeighbors(MARK_SHOCK)) {
                n->mark((level - 1) & MARK_SHOCK);
                stack.push_back(n);
            }
        }
    }
}
