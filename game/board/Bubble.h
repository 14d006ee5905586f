// One bubble in a cell of the board's grid: its cell, kind, six neighbour links, search marks,
// and the two-stage removal (the picture fades, then the bubble leaves the grid and the board).
// The colour-group, falling and shock-wave searches run over these links. The bubble is a child
// node of the board, so its position is in board coordinates.
#pragma once

#include "app/BaseNode.h"
#include "board/BoardRules.h"
#include "engine/base/RefCounted.h"

#include <array>
#include <vector>

class BubbleList;
class Bubble;

// A removal list: holds a reference to each bubble while it is processed.
using BubbleVector = engine::RefVector<Bubble>;

class Bubble : public BaseNode {
public:
    // Mark bits. The low four bits hold the level of a shock wave.
    static constexpr int MARK_SHOCK = 15;
    static constexpr int MARK_DEFAULT = 16;
    static constexpr int MARK_GROUP = 32;
    static constexpr int MARK_DROP_VISIT = 64;
    // Link slots.
    enum Slot { PARENT_LEFT = 0, PARENT_RIGHT, SIBLING_LEFT, SIBLING_RIGHT, CHILD_LEFT, CHILD_RIGHT };
    // The picture child of every grid class.
    static constexpr int PICTURE_TAG = 99;

    // Stores the cell, kind and board, computes the cell position (board coordinates at the
    // start of the level); the subclasses add the picture afterwards.
    virtual bool init(int row, int col, float size, int kind, BubbleList* board);
    using BaseNode::init;
    virtual float getAnchorX() const { return anchorX; }
    virtual void setAnchorX(float v) { anchorX = v; }
    virtual float getAnchorY() const { return anchorY; }
    virtual void setAnchorY(float v) { anchorY = v; }
    virtual int getRow() const { return row; }
    virtual int getCol() const { return col; }
    virtual bool getIsActionRunning() const { return isActionRunning; }
    virtual void setIsActionRunning(bool v) { isActionRunning = v; }
    virtual int getType() const { return type; }
    virtual void setType(int kind) { type = kind; }

    // --- links ---------------------------------------------------------------------------------
    // Links always go both ways: a bubble is in a neighbour's opposite slot exactly when that
    // neighbour is in its own slot. Only linkWith and onRemove change them.
    Bubble* getParentLeft() const { return links[PARENT_LEFT]; }
    Bubble* getParentRight() const { return links[PARENT_RIGHT]; }
    Bubble* getSiblingLeft() const { return links[SIBLING_LEFT]; }
    Bubble* getSiblingRight() const { return links[SIBLING_RIGHT]; }
    Bubble* getChildLeft() const { return links[CHILD_LEFT]; }
    Bubble* getChildRight() const { return links[CHILD_RIGHT]; }
    Bubble* getLink(int slot) const { return links[static_cast<size_t>(slot)]; }
    // Links `n` in `slot` and this bubble in n's opposite slot. Whatever either slot held before
    // loses its link back first, so no bubble is left pointing at one that no longer points at it.
    void linkWith(int slot, Bubble* n);
    // The non-null links in slot order; each neighbour's relation is set to its slot here.
    std::vector<Bubble*> getNeighbors();
    std::vector<Bubble*> getUnmarkedNeighbors(int mask);
    // Unlinks this bubble from its neighbours, both ways: a bubble that leaves the grid (or whose
    // cell a new bubble takes while it fades) keeps no link to a bubble that may go before it.
    void onRemove();
    // Leaving the board by any way also leaves the grid (leaveBoard), so no cell or neighbour
    // keeps pointing at a bubble that is gone.
    void onExit() override;
    // Leaves the grid (BubbleList::removeBubble: its cell, if it still holds it, and every link,
    // both ways) and forgets the board. The one way out: the end of a fade, a removal at once,
    // leaving a running board, the board going first (~BubbleList) and being freed (~Bubble).
    void leaveBoard();

    // --- marks ---------------------------------------------------------------------------------
    void mark(int bits) { marks |= bits; }
    void unmark(int bits) { marks &= ~bits; }
    bool isMarked(int bits) const { return (marks & bits) != 0; }
    int getMarkTag(int bits) const { return marks & bits; }
    void clearMark() { marks = 0; }
    void mark() { mark(MARK_DEFAULT); }
    void unmark() { unmark(MARK_DEFAULT); }
    bool isMarked() const { return isMarked(MARK_DEFAULT); }
    void setRelation(int r) { relation = r; }
    int getRelation() const { return relation; }
    bool isOnBurst() const { return onBurst; }
    void setInitVector(float x, float y) { initVector = engine::Vec2(x, y); }
    engine::Vec2 getInitVector() const { return initVector; }
    int getFirstColour() const { return firstColour; }
    int getSecondColour() const { return secondColour; }
    BubbleList* getBoard() const { return board; }

    // --- kind queries --------------------------------------------------------------------------
    int getColorTranslatedType() const { return type; }
    bool isColorEqualTo(const Bubble* other) const { return other && other->type == type; }
    bool isColorfulBubble() const;
    int getBubbleBaseScore() const;

    // --- removal -------------------------------------------------------------------------------
    // Starts the 0.8 s fade of the picture, floats the score and plays the removal effect; the
    // bubble leaves the grid and the board when the fade ends. `order` does not change timing.
    void burstBubble(int order, int score);
    void dropBubble(int order, int score);
    void onBurstBubbleOnly() { burstBubble(0, 0); }
    void burstBubbleCallback(engine::Node* node);
    // Floats the score and leaves the grid and the board at once, without a fade.
    void leaveAtOnce(int score);
    // A blast or a beam has taken this bubble: every search skips it from now on, and it bursts
    // or drops in the next frame.
    void claim() { onBurst = true; }
    void showBubbleAppraiseText(const BubbleVector& list, bool bounced);

    // --- matching, falling, shock waves (the rules are the board's rule core) -----------------
    // The matching after this bubble landed: its group bursts and what hung on it falls; true when
    // a group burst.
    bool onCheckBubbles(bool bounced);
    // This bubble's colour group bursts when it holds three or more; the group that burst.
    BubbleVector checkSameBubbles();
    // Everything that lost its hold once `removed` went falls; what fell.
    BubbleVector checkDropBubbles(const BubbleVector& removed);
    // Bursts by itself with its base score; what hung on it falls.
    void onBurstBubble();
    // Leaves at once with its base score; what hung on it falls.
    void onBurstEmptyBubble();
    void onChainForceReaction(int force, bool inward);

    // The picture child (tag 99), or null.
    engine::Node* getPicture() const { return getChildByTag(PICTURE_TAG); }

protected:
    Bubble();
    // A bubble freed without leaving the board first (it was made and never added, or taken
    // off a board that was not running) still leaves the grid and unlinks itself.
    ~Bubble() override;

private:
    // Clears `slot` here and the link back to this bubble in the neighbour it held.
    void unlink(int slot);
    void startRemoval(int score);
    BubbleVector bubblesIn(const std::vector<boardrules::Cell>& cells) const;

    float anchorX = 0; // offset of the cell inside the grid, design units
    float anchorY = 0; // offset of the cell below row 0, design units
    int row = 0;
    int col = 0;
    bool isActionRunning = false; // sliding into its cell after a landing
    int type = 0;
    std::array<Bubble*, 6> links{}; // neighbours by slot, not owned; both ways, see linkWith
    bool onBurst = false;           // bursting or falling: every search treats it as absent
    int marks = 0;
    int relation = 0;
    BubbleList* board = nullptr; // the owning board (our parent) until leaveBoard
    engine::Vec2 initVector;     // direction of the shot that became this bubble
    int firstColour = -1, secondColour = -1;

    friend class DoubleColorful;
};
