// The autoplay bot at the table: looks at the game scene's board between two frames, plans with
// ShotPlanner and plays through the same input as a player, touches (began, moved, ended) sent to
// the engine's event dispatcher, for aiming and firing as for the swap button. It sees what a player
// sees: the grid, the shot on the launcher and the one beside it; it never looks at the deal ahead.
// With ORBVOLLEY_BOT_TRACE set it writes a line per shot on stderr (the aim, what it expects and
// how long the plan took) and one per swap.
#pragma once

#include "ShotPlanner.h"

#include <random>
#include <string>

class BubbleList;
namespace engine {
class Node;
}

class AutoplayBot final {
public:
    struct Options {
        int maxShots = 400; // stops firing after this many shots
        bool allowSwap = true;
        int aimFrames = 0;               // frames the finger rests on its aim before it lifts (a demo shows the arrow)
        int touchId = 7;                 // the finger's id, apart from the mouse's
        bool pressResultButtons = false; // on a result popup, press next (won) or restart (lost)
        int resultDelayFrames = 120;     // ... after this many frames
        float angleStep = 0.25f;
        float aimError = 0;         // an unsteady hand: the aim's standard deviation, degrees
        bool playForStars = true;   // false: free the key at the first chance
        int lookAhead = 0;          // with a steady hand playing for stars: first shots played on (ShotPlanner)
        unsigned long handSeed = 0; // seeds the hand's own random numbers (never the deal's)
        int startLevel = 0;         // > 0: once the main menu shows, open this level
    };

    AutoplayBot() : AutoplayBot(Options{}) {}
    explicit AutoplayBot(const Options& options);

    // One look at the running scene, between two frames (or after the game's own updates in a
    // frame): fires, swaps or waits.
    void tick();

    int getShotsFired() const { return shotsFired; }
    int getSwaps() const { return swaps; }
    // The board of the running game scene, null when none is shown.
    static BubbleList* findBoard();
    // The board as kinds and positions, for planning.
    static boardrules::PlainBoard observe(const BubbleList* board);
    // "won", "lost", "playing" or "none" for the running scene.
    static std::string boardState();

private:
    bool readyToShoot(const BubbleList* board) const;
    void touch(int phase, engine::Vec2 at) const;
    void tap(const engine::Node* item) const;
    void fire(BubbleList* board, const ShotPlanner::Choice& choice);
    void handleResult(BubbleList* board);

    Options options;
    ShotPlanner planner;
    int shotsFired = 0;
    int swaps = 0;
    int cooldown = 0; // frames to wait before looking again
    int holding = -1; // frames left with the finger down, -1 when up
    engine::Vec2 holdAt;
    bool swappedThisTurn = false;
    const BubbleList* seenBoard = nullptr; // the board of the last tick, to notice a new level
    int resultFrames = 0;
    bool levelOpened = false;
    std::mt19937 hand;
};
