// The rules of play, written once: what each kind does when a shot touches it, when it is caught by
// a blast or a beam and when it falls; colour groups and falls; bomb and fire blasts; laser sweeps;
// the steel ball; landings and the ceiling; the score order and the coins.
//
// The rules play on any board that offers the few operations listed below. The live board offers
// them with pictures, sounds and fades (LiveBoard); the plain copy the autoplay bot and the level
// checker plan on offers them as numbers (boardrules::PlainBoard). So a prediction made on the plain
// copy follows the very rules the game then plays by.
//
// A board B offers:
//   bool holds(int row, int col) const      a bubble that is neither fading nor claimed by a blast
//   int kindAt(int row, int col) const      its kind (only asked where holds)
//   bubblekind::ColourPair pairAt(int row, int col)  the two colours of a two-colour bubble
//   int rows() const                        the rows of the grid
//   int lastRow() const                     the lowest row that may hold a bubble
//   bool won() const                        the key has been freed already
//   void burst(Cell, int score)             starts the fade of a bubble and scores it
//   void drop(Cell, int score)              the same for a bubble that falls
//   void removeNow(Cell, int score)         scores a bubble and takes it off the board at once
//   void claim(Cell)                        a blast or beam took it: every search now skips it
//   void recolour(Cell, int kind)           a split or dye bubble turned it
//   void addCoins(Cell, int amount)         coins fly from that bubble to the counter
//   void requestMotion(boardrules::MotionFlag)  a rise or fall wall moves the board
//   void rise(float seconds)                the board lifts for a moment after a removal
//   void freeKey(Cell)                      the key is freed: the level is won
//   void hideKey(Cell)                      the key's picture goes; the flying key takes over
//   void countCombo(Cell at, bool once)     a scoring step; `once` counts at most once a shot, at
//                                           the board's own place when `at` is not valid
//   void resetCombo()                       a landing that burst nothing ends the combo
//   void praise(Cell at, int removed, bool bounced)  the praise word for a big removal
//   void glow(Cell)                         a bubble of a rainbow's group lights up as it bursts
//   void blastStarted(Cell origin, bool fire)  sound, shock wave and fire of a blast; uses up a
//                                           shot in flight
//   void blastDone()                        the blast's bursts have run (the burst sound comes back)
//   Cell placeholder(int col)               a shadow in the free ceiling cell (0, col), for a blast
//                                           that reached the ceiling without touching anything
//   void sweepStarted(Cell laser, int reach)  sound, shock wave and flame of a laser; uses up a shot
//                                           in flight
//   void recolourStarted(Cell splitOrDye)   the sound of a recolouring
//   void deathWall()                        a shot landed against a death wall: the level is lost
//   void later(std::function<void()>)       runs a step in the next frame, after what runs now
// and, for a shot in flight (perform, below):
//   void landingSound(int touchedKind)      the sound of a landing against that kind
//   void placeShot(Cell cell, Cell touched) the shot becomes a grid bubble in `cell`; then settle
//   void bounceShot(float x)                the shot turns and stands at x
//   void useUpShot()                        the shot is gone (the key took it)
//   void fireAtCeiling()                    a fire ball reached the ceiling
//   void shotNotPlaced()                    the ceiling cell is taken: the shot flies off the screen
// A board is copied into the steps it runs later, so a copy must reach the same board.
#pragma once

#include "board/BoardRules.h"
#include "board/BubbleKind.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace boardrules {

// --- What each kind does --------------------------------------------------------------------------

// What touching a bubble does to the shot that touched it, in the order the rules are tried.
enum class ContactRule {
    Key,   // the key is freed, the shot is used up
    Blast, // a bomb or fire blast (the shot or the bubble is one)
    Steel, // the steel ball's own rule
    Laser, // the laser fires
    Pop,   // the bubble pops and the shot flies on
    Land   // the shot settles next to the bubble
};
ContactRule contactRule(int shotKind, int touchedKind);

// One row of the kind table.
struct KindRule {
    int coins = 0;                        // coins given when caught, touched or dropped
    MotionFlag motion = MotionFlag::None; // MoveUp or MoveDown for the moving walls
    bool blastProof = false;              // a bomb or fire blast leaves it standing
    bool stopsBeam = false;               // ends a laser's scan of the laser's own row
    bool popsWhenTouched = false;         // a shot touching it pops it and flies on
    bool leavesAtOnce = false;            // touched or dropped, it leaves without a fade
    bool comboEveryPop = false;           // its pop counts for the combo even twice in a shot
    bool comboOncePop = false;            // its pop counts for the combo once a shot
};
const KindRule& kindRule(int kind);

// The cells a bomb or fire blast centred on `origin` catches: the diamond of radius 2, without the
// walls of stone, iron and diamond, and without bubbles already fading or claimed; `origin` last
// when the area did not hold it.
template <class B>
std::vector<Cell> blastArea(const B& b, Cell origin)
{
    std::vector<Cell> caught;
    const int last = b.lastRow();
    bool hasOrigin = false;
    for (int i = 0; i <= last; ++i) {
        const ColumnSpan span = blastColumns(i, origin.row, origin.col);
        for (int c = span.first; c <= span.last; ++c) {
            if (!b.holds(i, c) || kindRule(b.kindAt(i, c)).blastProof) continue;
            caught.push_back({i, c});
            hasOrigin = hasOrigin || (i == origin.row && c == origin.col);
        }
    }
    if (!hasOrigin && b.holds(origin.row, origin.col) && !kindRule(b.kindAt(origin.row, origin.col)).blastProof)
        caught.push_back(origin);
    return caught;
}

// The cells the laser in `laser` sweeps: its row and every row below, to its side; an iron or
// diamond wall in its own row ends that row's scan.
template <class B>
std::vector<Cell> sweepArea(const B& b, Cell laser, int kind)
{
    std::vector<Cell> caught;
    const int last = b.lastRow();
    for (int row = laser.row; row <= last; ++row) {
        const int first = kind == KIND_LASER_LEFT ? 0 : laser.col;
        const int end = kind == KIND_LASER_LEFT ? laser.col : 8;
        for (int col = first; col <= end; ++col) {
            if (!b.holds(row, col)) continue;
            if (kindRule(b.kindAt(row, col)).stopsBeam && row == laser.row) break;
            caught.push_back({row, col});
        }
    }
    return caught;
}

// --- Groups and falls -----------------------------------------------------------------------------

namespace detail {

// Search marks, one byte per cell, for the rows a board may hold.
class CellMarks {
public:
    explicit CellMarks(int rows) : bits(static_cast<size_t>(rows > 0 ? rows : 0) * COLUMNS, 0) {}
    bool has(Cell k) const { return inside(k) && bits[index(k)] != 0; }
    void set(Cell k)
    {
        if (inside(k)) bits[index(k)] = 1;
    }
    void clear(Cell k)
    {
        if (inside(k)) bits[index(k)] = 0;
    }

private:
    bool inside(Cell k) const { return k.row >= 0 && k.col >= 0 && index(k) < bits.size(); }
    static size_t index(Cell k) { return static_cast<size_t>(k.row) * COLUMNS + static_cast<size_t>(k.col); }
    std::vector<uint8_t> bits;
};

inline bool contains(const std::vector<Cell>& list, Cell x)
{
    return std::any_of(list.begin(), list.end(), [&](const Cell& k) { return k.row == x.row && k.col == x.col; });
}

template <class B>
bool held(const B& b, Cell k)
{
    return k.valid() && b.holds(k.row, k.col);
}

template <class B>
void collectColour(const B& b, CellMarks& marks, Cell at, int colour, std::vector<Cell>& into, bool append)
{
    if (append) into.push_back(at);
    marks.set(at);
    for (const Cell& k : neighbourCells(at.row, at.col)) {
        if (!held(b, k) || marks.has(k)) continue;
        const int kind = b.kindAt(k.row, k.col);
        bool join;
        if (kind == KIND_TWO_COLOUR) {
            const bubblekind::ColourPair p = b.pairAt(k.row, k.col);
            join = p.first == colour || p.second == colour;
        } else {
            join = bubblekind::isColorful(kind) && (kind == colour || kind == KIND_RAINBOW);
        }
        if (join) collectColour(b, marks, k, colour, into, true);
    }
}

// One connected part hanging from `x`, depth first in link order; false when it reaches row 0.
template <class B>
bool hangingPart(const B& b, CellMarks& visited, const CellMarks& holes, Cell x, std::vector<Cell>& part)
{
    visited.set(x);
    part.push_back(x);
    if (x.row <= 0) {
        visited.clear(x);
        return false;
    }
    bool falls = true;
    for (const Cell& y : neighbourCells(x.row, x.col)) {
        if (!held(b, y) || visited.has(y) || holes.has(y)) continue;
        if (!hangingPart(b, visited, holes, y, part)) falls = false;
    }
    return falls;
}

} // namespace detail

// The colour group a bubble in (row, col) makes: rainbows join every colour, a two-colour bubble
// collects both its colours, colourless kinds join nothing; the bubble itself comes first. It
// bursts when it holds three or more.
template <class B>
std::vector<Cell> colourGroup(const B& b, int row, int col)
{
    std::vector<Cell> group;
    const Cell me{row, col};
    if (!detail::held(b, me)) return group;
    detail::CellMarks marks(b.rows());
    const int kind = b.kindAt(row, col);
    if (kind == KIND_RAINBOW) {
        group.push_back(me);
        marks.set(me);
        for (int colour = 0; colour <= 8; ++colour) {
            std::vector<Cell> part;
            for (const Cell& k : neighbourCells(row, col)) {
                if (!detail::held(b, k)) continue;
                const int nk = b.kindAt(k.row, k.col);
                if (nk == KIND_RAINBOW || (!marks.has(k) && nk == colour))
                    detail::collectColour(b, marks, k, colour, part, true);
            }
            if (part.size() >= 2) {
                // A neighbouring rainbow can join the part of every colour; it bursts once.
                for (const Cell& k : part)
                    if (!detail::contains(group, k)) group.push_back(k);
            } else {
                for (const Cell& k : part) marks.clear(k);
            }
        }
    } else if (kind == KIND_TWO_COLOUR) {
        const bubblekind::ColourPair p = b.pairAt(row, col);
        detail::collectColour(b, marks, me, p.first, group, true);
        detail::collectColour(b, marks, me, p.second, group, false);
    } else {
        detail::collectColour(b, marks, me, kind, group, true);
    }
    return group;
}

// The bubbles that lose their hold on the ceiling row once the cells of `removed` are gone (they
// and every fading bubble count as holes), part by part in the order the search finds them.
template <class B>
std::vector<Cell> hangingCells(const B& b, const std::vector<Cell>& removed)
{
    std::vector<Cell> drops;
    detail::CellMarks holes(b.rows()), visited(b.rows());
    for (const Cell& k : removed) holes.set(k);
    std::vector<Cell> part;
    for (const Cell& r : removed)
        for (const Cell& n : neighbourCells(r.row, r.col)) {
            if (!detail::held(b, n) || visited.has(n) || holes.has(n)) continue;
            part.clear();
            if (detail::hangingPart(b, visited, holes, n, part)) drops.insert(drops.end(), part.begin(), part.end());
        }
    return drops;
}

// --- Removals -------------------------------------------------------------------------------------

template <class B>
void blast(B& b, Cell origin, bool fire);
template <class B>
void sweep(B& b, Cell laser);

// What a bubble does when a blast or a beam catches it: coins, a moving wall's push, the key.
template <class B>
void caughtEffects(B& b, Cell k)
{
    const int kind = b.kindAt(k.row, k.col);
    const KindRule& rule = kindRule(kind);
    if (rule.coins > 0) b.addCoins(k, rule.coins);
    if (rule.motion != MotionFlag::None) b.requestMotion(rule.motion);
    if (kind == KIND_KEY) {
        b.hideKey(k);
        // One blast may catch two keys of a hand-made map: the level is won once.
        if (!b.won()) b.freeKey(k);
    }
}

// A bubble leaves the board at once (a pop, or a coin or wall that falls) and what hung on it falls.
template <class B>
std::vector<Cell> fall(B& b, const std::vector<Cell>& removed, Cell at);

template <class B>
void popNow(B& b, Cell k)
{
    b.removeNow(k, bubblekind::baseScore(b.kindAt(k.row, k.col)));
    fall(b, {k}, k);
}

// A bubble bursts by itself with its base score, and what hung on it falls.
template <class B>
void burstAlone(B& b, Cell k)
{
    b.burst(k, bubblekind::baseScore(b.kindAt(k.row, k.col)));
    fall(b, {k}, k);
}

// Everything that lost its hold once `removed` went, scored in the order found, with what the
// falling specials do. `at` is the bubble the search runs on (the combo shows there). Returns what fell.
template <class B>
std::vector<Cell> fall(B& b, const std::vector<Cell>& removed, Cell at)
{
    const std::vector<Cell> drops = hangingCells(b, removed);
    if (drops.empty()) return drops;
    b.countCombo(at, true);
    std::vector<int> bases;
    bases.reserve(drops.size());
    for (const Cell& d : drops) bases.push_back(bubblekind::baseScore(b.kindAt(d.row, d.col)));
    const std::vector<int> scores = orderScores(bases);
    for (size_t i = 0; i < drops.size(); ++i) {
        const Cell d = drops[i];
        // A falling shadow's own search, or a blast of a falling bomb, may have taken it meanwhile.
        if (!b.holds(d.row, d.col)) continue;
        const int kind = b.kindAt(d.row, d.col);
        const KindRule& rule = kindRule(kind);
        if (kind == KIND_SHADOW) {
            // A falling shadow bursts and runs a fall search of its own from where it hung.
            burstAlone(b, d);
            continue;
        }
        if (rule.coins > 0) b.addCoins(d, rule.coins);
        if (rule.motion != MotionFlag::None) b.requestMotion(rule.motion);
        if (rule.leavesAtOnce) {
            popNow(b, d);
            continue;
        }
        if (kind == KIND_BOMB || kind == KIND_FIRE) {
            blast(b, d, kind == KIND_FIRE);
        } else if (bubblekind::isLaser(kind)) {
            sweep(b, d);
        } else if (kind == KIND_KEY && !b.won()) {
            b.hideKey(d);
            b.freeKey(d);
        }
        if (b.holds(d.row, d.col)) b.drop(d, scores[i]);
    }
    return drops;
}

// What a blast or a beam catches acts at once (coins, moving walls, the key), lifts the board and
// counts for the combo, and is claimed so that no search sees it again; the caught kinds, in order.
template <class B>
std::vector<int> takeCaught(B& b, const std::vector<Cell>& caught)
{
    for (const Cell& k : caught) caughtEffects(b, k);
    if (!caught.empty()) {
        b.rise(0.35f);
        b.countCombo({}, true);
    }
    std::vector<int> kinds;
    for (const Cell& k : caught) kinds.push_back(b.kindAt(k.row, k.col));
    for (const Cell& k : caught) b.claim(k);
    return kinds;
}

// A bomb or fire blast centred on `origin`: it catches its area at once, and the caught bubbles
// burst in the next frame with what hangs on them. Bubbles already fading are left out: they
// scored when they went (a bomb freed by a group does not score that group again).
template <class B>
void blast(B& b, Cell origin, bool fire)
{
    b.blastStarted(origin, fire);
    const std::vector<Cell> caught = blastArea(b, origin);
    const std::vector<int> kinds = takeCaught(b, caught);
    b.later([b, caught, kinds, origin]() mutable {
        std::vector<int> bases;
        for (int kind : kinds) bases.push_back(bubblekind::baseScore(kind));
        const std::vector<int> scores = orderScores(bases);
        for (size_t i = 0; i < caught.size(); ++i) b.burst(caught[i], scores[i]);
        const std::vector<Cell> drops = fall(b, caught, origin);
        if (!drops.empty()) b.praise(origin, static_cast<int>(drops.size()), false);
        b.blastDone();
    });
}

// The laser in `laser` fires: its sweep is caught at once and dropped in the next frame, the j-th
// swept bubble scoring its base times 1, 1, 1, 2, 3 ... Whatever hung on the swept bubbles falls
// then too, as after any removal, so nothing is left hanging in the air.
template <class B>
void sweep(B& b, Cell laser)
{
    const int kind = b.holds(laser.row, laser.col) ? b.kindAt(laser.row, laser.col) : -1;
    std::vector<Cell> caught;
    if (bubblekind::isLaser(kind)) caught = sweepArea(b, laser, kind);
    b.sweepStarted(laser, static_cast<int>(caught.size()) + 1);
    const std::vector<int> kinds = takeCaught(b, caught);
    b.later([b, caught, kinds, laser]() mutable {
        for (size_t j = 0; j < caught.size(); ++j)
            b.drop(caught[j], sweepMultiplier(static_cast<int>(j)) * bubblekind::baseScore(kinds[j]));
        fall(b, caught, laser);
    });
}

// A shot pops a shadow, coin, box or moving wall it touches and flies on.
template <class B>
void popTouched(B& b, Cell k)
{
    const KindRule& rule = kindRule(b.kindAt(k.row, k.col));
    if (rule.coins > 0) b.addCoins(k, rule.coins);
    if (rule.motion != MotionFlag::None) b.requestMotion(rule.motion);
    if (rule.comboOncePop) b.countCombo({}, true);
    if (rule.comboEveryPop) b.countCombo(k, false);
    popNow(b, k);
}

// The steel ball touches a bubble: coins and moving walls act, a laser fires, a diamond wall stops
// the ball (true), anything else bursts by itself. The first touch of a flight lifts the board
// and counts for the combo (`firstTouch`).
template <class B>
bool steelTouch(B& b, Cell k, bool firstTouch)
{
    const int kind = b.kindAt(k.row, k.col);
    const KindRule& rule = kindRule(kind);
    if (rule.coins > 0) b.addCoins(k, rule.coins);
    if (rule.motion != MotionFlag::None) b.requestMotion(rule.motion);
    bool stopped = false;
    if (bubblekind::isLaser(kind)) sweep(b, k);
    else if (kind == KIND_WALL_DIAMOND) stopped = true;
    else burstAlone(b, k);
    if (firstTouch) {
        b.rise(0.5f);
        b.countCombo(k, false);
    }
    return stopped;
}

// The colour group of the bubble in `cell` bursts when it holds three or more, with the combo and
// the board's lift; a smaller group ends the combo. Returns the group that burst.
template <class B>
std::vector<Cell> burstGroup(B& b, Cell cell)
{
    std::vector<Cell> group = colourGroup(b, cell.row, cell.col);
    if (group.size() < 3) {
        b.resetCombo();
        return {};
    }
    b.countCombo(cell, true);
    b.rise(0.35f);
    const bool rainbow = b.kindAt(cell.row, cell.col) == KIND_RAINBOW;
    std::vector<int> bases;
    for (const Cell& k : group) bases.push_back(bubblekind::baseScore(b.kindAt(k.row, k.col)));
    const std::vector<int> scores = orderScores(bases);
    for (size_t i = 0; i < group.size(); ++i) {
        if (rainbow) b.glow(group[i]);
        b.burst(group[i], scores[i]);
    }
    return group;
}

// The matching after a landing: the group bursts, what hung on it falls, a big removal is praised.
// True when a group burst.
template <class B>
bool matchLanded(B& b, Cell cell, bool bounced)
{
    const std::vector<Cell> group = burstGroup(b, cell);
    if (group.empty()) return false;
    const std::vector<Cell> drops = fall(b, group, cell);
    b.praise(cell, static_cast<int>(group.size() + drops.size()), bounced);
    return true;
}

// A shot that settled in `cell` next to `touched` (invalid at the ceiling): a death wall loses the
// level, a split or dye bubble recolours its plain neighbours and itself (nothing bursts before a
// later shot lands against them), anything else looks for the new bubble's colour group.
template <class B>
void settle(B& b, Cell cell, Cell touched, bool bounced)
{
    const int touchedKind = detail::held(b, touched) ? b.kindAt(touched.row, touched.col) : -1;
    if (touchedKind == KIND_WALL_DEATH) b.deathWall();
    if (bubblekind::isSplit(touchedKind) || bubblekind::isDye(touchedKind)) {
        b.recolourStarted(touched);
        const int colour = bubblekind::targetColour(touchedKind);
        for (const Cell& n : neighbourCells(touched.row, touched.col))
            if (detail::held(b, n) && bubblekind::isPlainColour(b.kindAt(n.row, n.col))) b.recolour(n, colour);
        b.recolour(touched, colour);
        return;
    }
    matchLanded(b, cell, bounced);
}

// A shot touches the key: the level is won and the shot is used up.
template <class B>
void touchKey(B& b, Cell k)
{
    b.hideKey(k);
    b.freeKey(k);
    b.burst(k, 0);
    b.useUpShot();
}

// The steel ball's state over one flight.
struct SteelFlight {
    bool counted = false; // its first touch lifted the board and counted for the combo
    bool stopped = false; // its last touch was a diamond wall
};

// What a touch, or reaching the ceiling, does to a flying shot, decided before anything happens.
struct Touch {
    enum class What {
        FlyOn,        // nothing happens here: no free cell beside the bubble
        Key,          // the key in `cell` is freed
        Blast,        // a bomb or fire blast centred on `cell` (`fire` picks the sound)
        Steel,        // the steel ball touches `cell` (without effect in the high zone)
        Laser,        // the laser in `cell` fires
        Pop,          // `cell` pops and the shot flies on
        Bounce,       // the shot turns off the top of the bubble and stands at x
        Land,         // the shot settles in `cell` next to `touched`
        CeilingBlast, // a bomb or fire ball blasts at the ceiling over column `cell.col`
        CeilingLand,  // the shot takes the ceiling cell `cell` (a shadow there gives way)
        NotPlaced     // the ceiling cell is taken: the shot flies off the screen
    } what = What::FlyOn;
    Cell cell;
    Cell touched;
    int touchedKind = -1;
    bool fire = false;
    bool highZone = false;
    float x = 0;
    // True when the shot's flight ends with this touch.
    bool endsFlight() const { return what != What::FlyOn && what != What::Pop && what != What::Bounce; }
};

// A flying shot of `shotKind` at x `shotX` touched the bubble of `touchedKind` in `hit`, centred at
// `hitAt`, at the point `point`: the rule of the touched kind. `highZone`: the shot is in the top
// stretch of the screen, where a steel ball touches without effect.
template <class CellAt>
Touch touchOutcome(const CellAt& cellAt, int gridRows, Cell hit, int touchedKind, engine::Vec2 hitAt,
                   engine::Vec2 point, int shotKind, float shotX, bool highZone)
{
    Touch t;
    t.cell = t.touched = hit;
    t.touchedKind = touchedKind;
    t.highZone = highZone;
    switch (contactRule(shotKind, touchedKind)) {
    case ContactRule::Key: t.what = Touch::What::Key; return t;
    case ContactRule::Blast:
        t.what = Touch::What::Blast;
        t.fire = !(shotKind == KIND_BOMB || touchedKind == KIND_BOMB);
        return t;
    case ContactRule::Steel: t.what = Touch::What::Steel; return t;
    case ContactRule::Laser: t.what = Touch::What::Laser; return t;
    case ContactRule::Pop: t.what = Touch::What::Pop; return t;
    case ContactRule::Land: break;
    }
    const Landing land = landingCell(cellAt, gridRows, hit.row, hit.col, hitAt, point, shotX);
    switch (land.kind) {
    case Landing::Kind::BounceLeft:
    case Landing::Kind::BounceRight:
        t.what = Touch::What::Bounce;
        t.x = hitAt.x + (land.kind == Landing::Kind::BounceLeft ? -23.5f : 23.5f);
        return t;
    case Landing::Kind::None: t.what = Touch::What::FlyOn; return t;
    case Landing::Kind::Target: break;
    }
    t.what = Touch::What::Land;
    t.cell = {land.row, land.col};
    return t;
}

// A shot of `shotKind` at x `shotX` reached the ceiling band over column `col` (at least 0)
// without touching anything: a bomb or fire ball blasts there, any other shot takes its cell by
// the ceiling rule, where a shadow gives way, or flies off the screen when the cell is taken.
template <class CellAt>
Touch ceilingOutcome(const CellAt& cellAt, int col, float shotX, int shotKind)
{
    Touch t;
    if (shotKind == KIND_BOMB || shotKind == KIND_FIRE) {
        t.what = Touch::What::CeilingBlast;
        t.fire = shotKind == KIND_FIRE;
        t.cell = {0, col};
        return t;
    }
    t.cell = ceilingCell(cellAt, col, shotX);
    const CellView there = cellAt(t.cell.row, t.cell.col);
    const bool shadow = there.occupied && !there.bursting && there.kind == KIND_SHADOW;
    t.what = there.occupied && !there.bursting && !shadow ? Touch::What::NotPlaced : Touch::What::CeilingLand;
    return t;
}

// Carries out a touch on the board; true when the shot's flight is over.
template <class B>
bool perform(B& b, const Touch& t, SteelFlight& steel)
{
    switch (t.what) {
    case Touch::What::FlyOn: return false;
    case Touch::What::Key: touchKey(b, t.cell); return true;
    case Touch::What::Blast: blast(b, t.cell, t.fire); return true;
    case Touch::What::Steel:
        if (t.highZone) return true;
        steel.stopped = steelTouch(b, t.cell, !steel.counted);
        steel.counted = true;
        return true;
    case Touch::What::Laser: sweep(b, t.cell); return true;
    case Touch::What::Pop: popTouched(b, t.cell); return false;
    case Touch::What::Bounce: b.bounceShot(t.x); return false;
    case Touch::What::Land:
        b.landingSound(t.touchedKind);
        b.placeShot(t.cell, t.touched);
        return true;
    case Touch::What::CeilingBlast:
        if (t.fire) b.fireAtCeiling();
        blast(b, b.placeholder(t.cell.col), false);
        b.useUpShot();
        return true;
    case Touch::What::CeilingLand:
        if (b.holds(t.cell.row, t.cell.col) && b.kindAt(t.cell.row, t.cell.col) == KIND_SHADOW) popNow(b, t.cell);
        b.placeShot(t.cell, {});
        return true;
    case Touch::What::NotPlaced: b.shotNotPlaced(); return true;
    }
    return false;
}

} // namespace boardrules
