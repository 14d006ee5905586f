// Grid bubbles: cells and links, removal, colour groups, falling and shock waves.
#include "board/Bubble.h"

#include "app/VisibleRect.h"
#include "board/BoardRules.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/LiveBoard.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

#include <cmath>

using namespace engine;

// Keeps a bubble's cell, its two-way links and its exit from the board in step. Matching and
// falling go to the boardrules functions through a LiveBoard wrapped round this bubble's board,
// and the cells they return are turned back into bubbles; the shock wave walks the links itself. A
// removal sets onBurst first and then leaves through leaveBoard, either after a fade or at once.
// Once board is null, the matching calls return an empty result or do nothing.
Bubble::Bubble() = default;

Bubble::~Bubble()
{
    leaveBoard();
    // Still needed after leaveBoard, which touches no links when board is already null or was
    // never set; neighbours would be left pointing at freed memory.
    onRemove();
}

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
    // The cell centre, measured from the left edge and down from the visible top. With size 60,
    // both scales 1 and zero anchors this gives x = 15 + 30 = 45 and y = top - 30 - 62 = top - 92.
    setPosition(15 * winScaleX + size / 2 + anchorX, top - size / 2 - 62 * winScaleY - anchorY);
    initVector = Vec2(0, 0);
    firstColour = -1;
    secondColour = -1;
    onBurst = false;
    marks = 0;
    relation = 0;
    return true;
}

// A mask of 0 matches no mark, so every non-null link passes.
std::vector<Bubble*> Bubble::getNeighbors() { return getUnmarkedNeighbors(0); }

std::vector<Bubble*> Bubble::getUnmarkedNeighbors(int mask)
{
    std::vector<Bubble*> out;
    out.reserve(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        Bubble* n = links[i];
        if (!n || n->isMarked(mask)) continue;
        // Overwrites what an earlier query stored: relation is the neighbour's slot as seen from
        // the last bubble that asked. The shock wave reads its push direction from it.
        n->relation = static_cast<int>(i);
        out.push_back(n);
    }
    return out;
}

void Bubble::unlink(int slot)
{
    // A reference, so that the assignment at the end clears the array entry itself. The slot must
    // be 0 to 5; it is not checked here.
    Bubble*& n = links[static_cast<size_t>(slot)];
    if (!n) return;
    Bubble*& back = n->links[static_cast<size_t>(boardrules::oppositeSlot(slot))];
    if (back == this) back = nullptr;
    n = nullptr;
}

void Bubble::linkWith(int slot, Bubble* n)
{
    const int opposite = boardrules::oppositeSlot(slot);
    // A negative opposite is turned away here, before slot is used as an index.
    if (!n || n == this || opposite < 0) return;
    // Both old partners are released before the new link is written. If this slot held B and n's
    // opposite slot held D, B and D each lose their link back; a pair that is already joined is
    // simply cleared and joined again.
    unlink(slot);
    n->unlink(opposite);
    links[static_cast<size_t>(slot)] = n;
    n->links[static_cast<size_t>(opposite)] = this;
}

void Bubble::onRemove()
{
    for (int i = 0; i < static_cast<int>(links.size()); ++i) unlink(i);
}

void Bubble::onExit()
{
    // A thrown-off bubble of a lost board pops below the pop line and leaves without a burst.
    leaveBoard();
    BaseNode::onExit();
}

void Bubble::leaveBoard()
{
    if (board) board->removeBubble(this);
    // Makes a second call harmless, such as the one from the destructor after a finished fade.
    board = nullptr;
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
        // Without a picture an equal delay stands in for the fade, so the bubble keeps its cell
        // for the same 0.8 s.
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
    leaveBoard();
    removeFromParent();
}

void Bubble::leaveAtOnce(int score)
{
    RefPtr<Bubble> keep(this);
    onBurst = true;
    // The score text and the effect need the board, so they come before leaveBoard, which forgets
    // it.
    if (board) {
        board->addScoreText(getPositionX(), getPositionY(), score);
        board->addBubbleDestroyedEffect(this);
    }
    leaveBoard();
    removeFromParent();
}

void Bubble::showBubbleAppraiseText(const BubbleVector& list, bool bounced)
{
    if (board && boardrules::earnsPraise(static_cast<int>(list.size()), bounced))
        board->showScoreAppraiseText(getPositionX(), getPositionY(), static_cast<int>(list.size()));
}

// --- matching and falling: the rule core on this bubble's board ----------------------------------

BubbleVector Bubble::bubblesIn(const std::vector<boardrules::Cell>& cells) const
{
    BubbleVector out;
    if (!board) return out;
    for (const boardrules::Cell& k : cells)
        if (Bubble* b = board->getBubble(k.row, k.col)) out.pushBack(b);
    return out;
}

bool Bubble::onCheckBubbles(bool bounced)
{
    if (!board) return false;
    // Holds this bubble until the call returns, as the matching may take it off the board.
    RefPtr<Bubble> keep(this);
    LiveBoard live(board);
    return boardrules::matchLanded(live, LiveBoard::cellOf(this), bounced);
}

BubbleVector Bubble::checkSameBubbles()
{
    if (!board) return {};
    LiveBoard live(board);
    return bubblesIn(boardrules::burstGroup(live, LiveBoard::cellOf(this)));
}

BubbleVector Bubble::checkDropBubbles(const BubbleVector& removed)
{
    if (!board) return {};
    std::vector<boardrules::Cell> cells;
    for (const Bubble* r : removed) cells.push_back(LiveBoard::cellOf(r));
    LiveBoard live(board);
    return bubblesIn(boardrules::fall(live, cells, LiveBoard::cellOf(this)));
}

void Bubble::onBurstBubble()
{
    if (!board) return;
    RefPtr<Bubble> keep(this);
    LiveBoard live(board);
    boardrules::burstAlone(live, LiveBoard::cellOf(this));
}

void Bubble::onBurstEmptyBubble()
{
    if (!board) return;
    RefPtr<Bubble> keep(this);
    LiveBoard live(board);
    boardrules::popNow(live, LiveBoard::cellOf(this));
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
    // Keeps the level nonzero even for force 0, so that the wave never comes back to its centre.
    mark(1);
    // Not a link slot: it selects the case below that uses the shot's direction.
    relation = 7;
    stack.push_back(this);

    while (!stack.empty()) {
        // Taking the newest entry makes the walk depth first, so a bubble keeps the level of the
        // path that reaches it first, not necessarily the shortest.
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
        // Gives diagonal and sideways pushes the same length.
        dir = dir.normalized();
        if (inward) dir = -dir;
        // Level 3 at scale 1 moves the picture 5.64 units.
        const float distance = 1.88f * winScaleX * static_cast<float>(level);
        if (Node* picture = b->getPicture()) {
            auto* push = MoveBy::create(0.2f, dir * distance);
            // Out and back in 0.2 s each. Only the picture moves, so the bubble's own position
            // stays true to its cell.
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
