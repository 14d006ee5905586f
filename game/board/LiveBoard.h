// The live board as the rule core sees it: cells of the grid, and each of the core's steps turned
// into the board's own operations with their pictures, sounds and fades. A small handle, copied
// into the steps that run in the next frame; it reaches the board it was made for, which must
// outlive it (the steps run as actions of the board, so they end with it).
#pragma once

#include "board/BoardCore.h"
#include "engine/math/Geometry.h"

#include <functional>

class Bubble;
class BubbleList;

class LiveBoard {
public:
    // `point`: where the shot's path touched, for a landing or a ceiling placeholder.
    explicit LiveBoard(BubbleList* board, engine::Vec2 point = {}) : board(board), point(point) {}

    int rows() const;
    bool holds(int row, int col) const;
    int kindAt(int row, int col) const;
    bubblekind::ColourPair pairAt(int row, int col) const;
    int lastRow() const;
    bool won() const;

    void burst(boardrules::Cell k, int score);
    void drop(boardrules::Cell k, int score);
    void removeNow(boardrules::Cell k, int score);
    void claim(boardrules::Cell k);
    void recolour(boardrules::Cell k, int kind);
    void addCoins(boardrules::Cell k, int amount);
    void requestMotion(boardrules::MotionFlag flag);
    void rise(float seconds);
    void freeKey(boardrules::Cell k);
    void hideKey(boardrules::Cell k);
    void countCombo(boardrules::Cell at, bool once);
    void resetCombo();
    void praise(boardrules::Cell at, int removed, bool bounced);
    void glow(boardrules::Cell k);
    void blastStarted(boardrules::Cell origin, bool fire);
    void blastDone();
    boardrules::Cell placeholder(int col);
    void sweepStarted(boardrules::Cell laser, int reach);
    void recolourStarted(boardrules::Cell k);
    void deathWall();
    void later(std::function<void()> step);

    void landingSound(int touchedKind);
    void placeShot(boardrules::Cell cell, boardrules::Cell touched);
    void bounceShot(float x);
    void useUpShot();
    void fireAtCeiling();
    void shotNotPlaced();

    // The cell a grid bubble of this board stands in.
    static boardrules::Cell cellOf(const Bubble* b);

private:
    Bubble* at(boardrules::Cell k) const;

    BubbleList* board;
    engine::Vec2 point;
};
