// The neighbour links of the grid: they always go both ways, and a bubble that leaves the board,
// by a fade, at once, or by being freed, leaves no cell or neighbour pointing at it. Under the
// address sanitizer a stale link shows as soon as anything reads it.
#include "BoardFixture.h"
#include "board/Bubble.h"
#include "engine/base/RefCounted.h"

#include <set>
#include <sstream>

namespace {

std::string cellName(const Bubble* b)
{
    std::ostringstream out;
    out << "(" << b->getRow() << ", " << b->getCol() << ")";
    return out.str();
}

// The first broken link of `board`, or "" when every link of every bubble on it goes both ways,
// reaches a bubble still on the board, and every cell holds a bubble on the board. Bubbles off the
// board are never read, so a stale pointer fails here rather than in the sanitizer.
std::string brokenLink(const BubbleList* board)
{
    std::set<const Bubble*> onBoard;
    for (engine::Node* n : board->getChildren())
        if (auto* b = dynamic_cast<const Bubble*>(n)) onBoard.insert(b);
    for (const Bubble* b : onBoard) {
        for (int slot = 0; slot < 6; ++slot) {
            const Bubble* n = b->getLink(slot);
            if (!n) continue;
            if (!onBoard.count(n)) return cellName(b) + " links a bubble that left, slot " + std::to_string(slot);
            if (n->getLink(boardrules::oppositeSlot(slot)) != b)
                return cellName(b) + " links " + cellName(n) + " one way, slot " + std::to_string(slot);
        }
    }
    for (int r = 0; r < board->getGridRows(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (const Bubble* b = board->getBubble(r, c); b && !onBoard.count(b))
                return "cell (" + std::to_string(r) + ", " + std::to_string(c) + ") holds a bubble that left";
    return {};
}

bool allLinksEmpty(const Bubble* b)
{
    for (int slot = 0; slot < 6; ++slot)
        if (b->getLink(slot)) return false;
    return true;
}

} // namespace

class BubbleLinks : public BoardFixture {
protected:
    enum class Op {
        Fade,   // the bubble in the cell starts its 0.8 s fade
        Refill, // a new red takes the cell (a shot landing in a fading cell)
        Leave   // the bubble in the cell leaves at once and is freed
    };
    struct Step {
        Op op;
        int row, col;
    };

    void apply(const Step& s)
    {
        BubbleList* b = board();
        Bubble* there = b->getBubble(s.row, s.col);
        switch (s.op) {
        case Op::Fade:
            ASSERT_TRUE(there && !there->isOnBurst());
            there->burstBubble(0, 0);
            break;
        case Op::Refill:
            ASSERT_TRUE(!there || there->isOnBurst());
            b->addChild(b->createBubble(s.row, s.col, KIND_RED), 5);
            break;
        case Op::Leave:
            ASSERT_NE(there, nullptr);
            there->leaveAtOnce(0);
            break;
        }
    }
};

// Fades, refills and removals around one spot of a full board, in the orders a fast player gets
// them: a shot landing in a cell whose bubble still fades, then the fading bubble's neighbours
// going before its fade ends, and the like. The links hold after every frame, and once the fades
// are over every cell holds a bubble of the board.
TEST_F(BubbleLinks, HoldBothWaysWhileBubblesFadeAndCellsRefill)
{
    using enum Op;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"fading cell refilled, then a neighbour of the fading bubble leaves",
         {{Fade, 4, 4}, {Refill, 4, 4}, {Leave, 4, 3}, {Leave, 3, 4}}},
        {"fading cell refilled, then the new bubble leaves", {{Fade, 4, 4}, {Refill, 4, 4}, {Leave, 4, 4}}},
        {"a neighbour's cell emptied and refilled while the bubble fades",
         {{Fade, 4, 4}, {Leave, 4, 5}, {Refill, 4, 5}, {Leave, 5, 4}, {Refill, 5, 4}}},
        {"two fading neighbours, both refilled", {{Fade, 4, 4}, {Fade, 4, 5}, {Refill, 4, 5}, {Refill, 4, 4}}},
        {"a refill fades and is refilled again, then the neighbours leave",
         {{Fade, 4, 4}, {Refill, 4, 4}, {Fade, 4, 4}, {Refill, 4, 4}, {Leave, 4, 3}, {Leave, 5, 4}, {Leave, 4, 5}}},
        {"a fading bubble's fading neighbour is refilled, and the refill leaves first",
         {{Fade, 4, 4}, {Fade, 4, 3}, {Refill, 4, 3}, {Leave, 4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start("six_rows");
        until([&] { return settled(); });
        BubbleList* b = board();
        for (const Step& s : c.steps) {
            apply(s);
            ASSERT_FALSE(HasFatalFailure());
            frames(1);
            ASSERT_EQ(brokenLink(b), "");
        }
        frames(60); // every fade is over
        ASSERT_EQ(brokenLink(b), "");
        for (int r = 0; r < b->getGridRows(); ++r)
            for (int col = 0; col < boardrules::COLUMNS; ++col)
                if (const Bubble* left = b->getBubble(r, col)) {
                    EXPECT_FALSE(left->isOnBurst()) << r << " " << col;
                }
        TearDown();
    }
}

// A bubble made for a cell but never added to the board is freed with the frame: it takes itself
// out of its cell and out of its neighbours' links.
TEST_F(BubbleLinks, ABubbleFreedWithoutJoiningTheBoardLeavesItsCell)
{
    start("six_rows");
    until([&] { return settled(); });
    BubbleList* b = board();
    b->getBubble(4, 4)->leaveAtOnce(0);
    ASSERT_NE(b->createBubble(4, 4, KIND_RED), nullptr);
    frames(1);
    EXPECT_EQ(b->getBubble(4, 4), nullptr);
    EXPECT_EQ(brokenLink(b), "");
}

// A board that was never running goes while someone still holds one of its bubbles: the bubble
// keeps no link to its freed neighbours and no pointer to the freed board.
TEST_F(BubbleLinks, ABubbleOutlivingItsBoardIsUnlinked)
{
    start("six_rows");
    engine::RefPtr<Bubble> held;
    {
        BubbleList* apart = BubbleList::create(0); // freed with this frame: nobody adds it
        ASSERT_NE(apart, nullptr);
        ASSERT_FALSE(apart->isRunning());
        held = apart->getBubble(4, 4);
        ASSERT_TRUE(held);
        ASSERT_FALSE(allLinksEmpty(held.get()));
    }
    frames(1);
    EXPECT_EQ(held->getBoard(), nullptr);
    EXPECT_TRUE(allLinksEmpty(held.get()));
    EXPECT_TRUE(held->getNeighbors().empty());
}
