// The autoplay bot's mind: given the board as it stands and the two shots it can see (on the
// launcher and beside it), picks an aim, and whether to swap first. Every candidate aim is played
// on a copy of the board with the board's own rules (boardrules), never with rules of its own.
#pragma once

#include "board/PlainBoard.h"

#include <cstdint>
#include <optional>
#include <vector>

class ShotPlanner final {
public:
    struct Options {
        float angleStep = 0.25f;  // degrees between candidate aims across the cone
        float reach = 200;        // how far from the launcher the finger touches, design units
        int recoilFrames = 3;     // frames from the release to the shot's first move (more when aiming is shown)
        float aimError = 0;       // how unsteady the hand is: the standard deviation of the aim, degrees
        bool playForStars = true; // hold the key back until the score earns three stars (or time runs short)
        float hurryRows = 4;      // ... time runs short when the lowest bubble is this few rows above the danger line
        // Playing for stars, how many of the best first shots are played on to weigh the best shot
        // after them (two shots ahead, for the shots that set up big falls); 0 looks one shot ahead.
        int lookAhead = 0;
    };

    // The level's score so far and its target, as the score label and the star bar show them
    // (no member initialisers, so that {} may stand as a default argument in this class).
    struct Standing {
        int totalScore;
        int targetScore; // 0: unknown, the key comes first
    };

    // One candidate aim with what it would do.
    struct Choice {
        float angle = -90;    // aim angle, degrees (-160 to -20)
        engine::Vec2 touch;   // where the finger goes
        double value = -1e18; // how much the bot likes it
        boardrules::ShotResult result;
    };

    struct Decision {
        bool swap = false; // press the swap button first (then plan again)
        Choice choice;     // the aim for the shot that will be fired
    };

    ShotPlanner() = default;
    explicit ShotPlanner(const Options& o) : options(o) {}

    // The best aim for `shot` from `launcher`.
    Choice bestAim(const boardrules::PlainBoard& board, engine::Vec2 launcher, const boardrules::PlannedShot& shot,
                   const Standing& standing = {}) const;
    // The aim for the shot on the launcher, or a swap when the next shot would do clearly better.
    // `next` is the shot it may swap with; `following` the shot that comes after the current one
    // (the one beside it, even where no swap is allowed), which a look two shots ahead weighs.
    Decision decide(const boardrules::PlainBoard& board, engine::Vec2 launcher, const boardrules::PlannedShot& current,
                    const std::optional<boardrules::PlannedShot>& next, const Standing& standing = {},
                    const std::optional<boardrules::PlannedShot>& following = std::nullopt) const;
    // Two shots ahead: the aim for `first` whose worth, with that of the best aim for `second` on
    // the board it leaves, is the highest, among the options.lookAhead best aims for `first` alone.
    Choice bestPair(const boardrules::PlainBoard& board, engine::Vec2 launcher, const boardrules::PlannedShot& first,
                    const boardrules::PlannedShot& second, const Standing& standing = {}) const;
    // How much a shot's result is worth to the bot: the key freed beats everything (playing for
    // stars, only once it brings three stars or time runs short; before that it is worth a good
    // shot), a death wall is the worst; then bubbles removed and their score, the key laid bare,
    // groups prepared and room above the danger line.
    double value(const boardrules::PlainBoard& before, const boardrules::ShotResult& result,
                 const boardrules::PlannedShot& shot, const Standing& standing = {}) const;

private:
    // What value() reads of the board before the shot, found once for all the aims of a plan.
    struct Before {
        int keyCover; // boardrules::keyCover of the board
        double room;  // the lowest bubble's height above the danger line, rows
    };
    double valueAfter(const Before& before, const boardrules::ShotResult& result, const boardrules::PlannedShot& shot,
                      const Standing& standing) const;
    // One aim across the cone: its worth, the worth the hand may expect of it (weighed with the
    // aims around it), and a print of the grid it leaves once the fades are over.
    struct Aim {
        float angle;
        engine::Vec2 touch;
        double value;
        double expected;
        std::uint64_t grid;
    };
    // Every aim across the cone, played from `released` (the board at the shot's release) and
    // weighed against `board` (the board before it).
    std::vector<Aim> sweepCone(const boardrules::PlainBoard& released, const boardrules::PlainBoard& board,
                               engine::Vec2 launcher, const boardrules::PlannedShot& shot,
                               const Standing& standing) const;
    // An aim played out in full from the released board, worth what the hand may expect of it.
    Choice play(const boardrules::PlainBoard& released, engine::Vec2 launcher, const boardrules::PlannedShot& shot,
                const Aim& aim) const;
    // The board when a shot released now first moves (its recoil played).
    boardrules::PlainBoard released(const boardrules::PlainBoard& board) const;

    Options options;
};
