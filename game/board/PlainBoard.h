// A plain copy of a board: the grid as kinds and positions, and a shot's flight, landing and
// removals played on it by the rule core (BoardCore.h), as the live board plays them. The autoplay
// bot plans its shots on it and the level checker proves the levels on it.
#pragma once

#include "board/BoardCore.h"
#include "board/BoardRules.h"

#include <array>
#include <vector>

namespace boardrules {

// --- A plain copy of the board --------------------------------------------------------------

struct PlainBubble {
    int kind = -1;                           // -1: the cell is empty
    bool bursting = false;                   // fading out, or claimed by a blast: every search treats it as absent
    int firstColour = -1, secondColour = -1; // the pair of a two-colour bubble
    engine::Vec2 position;                   // board coordinates
};

// The grid of a board as kinds and positions, with what a shot's flight needs around it. Rows
// 0 to rows() - 1 (a board has its map's rows and 20 spare ones).
struct PlainBoard {
    Metrics metrics;
    std::vector<std::array<PlainBubble, COLUMNS>> cells;
    float offsetY = 0; // how far the board has moved up since the map was laid out
    float tipY = 658;  // the top bar's y (the ceiling of the map as it stands now)
    float dangerLineY = 211;
    float visibleHeight = 720;
    float velocityY = 0; // the board's vertical speed, units per second, up positive
    // The speed rule during a flight: the board picks its speed every frame from its depth below
    // the ceiling and the motion request in force; false keeps velocityY.
    bool followSpeedRule = true;
    MotionFlag motion = MotionFlag::None;
    float midLineY = 481.75f;
    float lineExcess = 0; // how far the map had to scroll up at the start

    int rows() const { return static_cast<int>(cells.size()); }
    bool inside(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < COLUMNS; }
    // A bubble that is not bursting.
    bool holds(int row, int col) const
    {
        return inside(row, col) && cells[static_cast<size_t>(row)][static_cast<size_t>(col)].kind >= 0 &&
               !cells[static_cast<size_t>(row)][static_cast<size_t>(col)].bursting;
    }
    bool occupied(int row, int col) const
    {
        return inside(row, col) && cells[static_cast<size_t>(row)][static_cast<size_t>(col)].kind >= 0;
    }
    PlainBubble& at(int row, int col) { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    const PlainBubble& at(int row, int col) const { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    int kindAt(int row, int col) const { return holds(row, col) ? at(row, col).kind : -1; }
    bubblekind::ColourPair pairAt(int row, int col) const
    {
        return inside(row, col) ? bubblekind::ColourPair{at(row, col).firstColour, at(row, col).secondColour}
                                : bubblekind::ColourPair{};
    }
    // The lowest row that holds a bubble that is not bursting; -1 when none does.
    int lastRow() const;
    CellView view(int row, int col) const
    {
        if (!occupied(row, col)) return {};
        const PlainBubble& b = at(row, col);
        return {true, b.bursting, b.position.x, b.position.y, b.kind};
    }
    // Puts a bubble of `kind` into its cell, at the cell's place on the board as it stands now.
    void place(int row, int col, int kind, int firstColour = -1, int secondColour = -1);
};

// The board of a level map (rows of 9 kinds, -1 empty) as it stands when play starts: scrolled up
// by the danger line's excess, standing still (and kept still: followSpeedRule is off).
PlainBoard startBoard(const std::vector<std::vector<int>>& map, const Metrics& m, float visibleBottom,
                      float visibleHeight);

// --- On a plain board --------------------------------------------------------------------------

// The fewest bubbles that stand between the key and the open space under the board: 0 when the
// key borders it, -1 when the board holds no key.
int keyCover(const PlainBoard& board);

// --- A shot on a plain board ----------------------------------------------------------------

struct PlannedShot {
    int kind = 0;
    int firstColour = -1, secondColour = -1; // the pair of a two-colour shot
};

struct TraceOptions {
    float dt = 1.0f / 60;
    // Frames from the release to the frame in which the shot first moves (its short recoil).
    int recoilFrames = 3;
    // Stop once the shot would bounce off a side wall for the (n + 1)-th time; -1 for no limit.
    int maxWallBounces = -1;
    int maxFrames = 600;
};

enum class ShotEnd {
    Landed,    // it settled in `cell`, next to `touched` (invalid at the ceiling)
    Key,       // it touched the key in `cell`
    Blast,     // a bomb or fire blast centred on `cell`
    Laser,     // the laser bubble in `cell` fired
    SteelDone, // a steel ball's flight is over
    UsedUp,    // a blast or beam set off in flight (a bomb that fell) used the shot up
    NotPlaced, // it reached the ceiling over a taken cell and flies off the screen
    WallLimit, // stopped by TraceOptions::maxWallBounces
    OutOfTime  // still flying after TraceOptions::maxFrames
};

// What one shot does to the board, removals counted as the board scores them.
struct ShotResult {
    ShotEnd end = ShotEnd::OutOfTime;
    Cell cell;
    Cell touched;
    bool ceiling = false; // it ended in the ceiling band
    bool bounced = false; // the shot's bounce count is above 0 (walls and the tops of bubbles)
    int wallBounces = 0;
    int frames = 0;         // frames flown
    bool keyFreed = false;  // touched, blasted, swept or dropped
    bool deathWall = false; // it landed against a death wall: the level is lost
    int burst = 0;          // bubbles of the colour group, blasted, swept or burst by a steel ball
    int dropped = 0;        // bubbles that fell
    int popped = 0;         // bubbles the flight popped on its way
    int recoloured = 0;     // bubbles a split or dye bubble recoloured
    int score = 0;
    int coins = 0;    // coins given (they reach the counter later)
    Touch touch;      // the touch that ended the flight, which settleShot carries out
    PlainBoard board; // the board after the shot
};

// Plays the flight of a shot released at `touch` (the launcher at `launcher`) frame by frame as the
// board does: the sweep of each frame's path, contacts by kind (the key, bombs and fire, the steel
// ball, lasers, the bubbles that pop and let the shot fly on, the landing rule and its bounces), the
// ceiling band and the side walls, with the board moving at its speed. The result's board has the
// pops of the flight; settleShot finishes the shot.
ShotResult traceShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                     const TraceOptions& options);
// The same into `into`, whose board's storage is used again (a planner tracing many aims
// allocates nothing).
void traceShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
               const TraceOptions& options, ShotResult& into);
// The board in the last frame of a shot's recoil, before it moves in that frame: the recoil's
// other frames played, the board moving at its speed meanwhile. A shot traced from it with a
// recoil of one frame flies as one traced from `board` with the recoil of `options`, so a
// planner trying many aims plays those frames once.
PlainBoard boardAtRelease(const PlainBoard& board, const TraceOptions& options);
// Finishes a traced shot on its board: the landing with its recolouring or colour group and falls,
// the blast or the laser sweep, and what falling bombs, lasers and the key do.
void settleShot(ShotResult& result, const PlannedShot& shot);
// traceShot, then settleShot.
ShotResult playShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                    const TraceOptions& options);

} // namespace boardrules
