// The aim guide: while the player aims, a dotted path shows where the shot would fly, bending at
// the side walls, and in its fullest mode a ghost bubble sits in the cell where the shot would
// settle. The way is worked out by the rule core on a plain copy of the board (boardrules::
// traceShot), the very rules the board then plays the shot by, so the guide never lies.
#pragma once

#include "board/BoardRules.h"
#include "engine/scene/Node.h"
#include "services/GameSettings.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class BubbleList;

// What the guide shows for one aim.
struct AimPrediction {
    std::vector<engine::Vec2> path; // board coordinates, from the launcher on
    bool landing = false;           // the shot settles in `cell` (the ghost's cell)
    boardrules::Cell cell;
    engine::Vec2 cellPosition; // where that cell is on the board as it stands now
};

class AimGuide final : public engine::Node {
public:
    static AimGuide* create();

    // The way of the board's current shot released at `touch`, as far as `mode` shows it.
    static AimPrediction predict(const BubbleList& board, engine::Vec2 touch, AimGuideMode mode);

    // Draws the guide for `touch` with the mode the player chose (nothing when it is off).
    void showFor(const BubbleList& board, engine::Vec2 touch);
    void hide();

    // What is shown now (empty when hidden).
    const AimPrediction& getShown() const { return shown; }

    static constexpr float DOT_SPACING = 18; // design units between two dots along the way
    static constexpr int MOST_DOTS = 90;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    AimGuide() = default;

    AimPrediction shown;
    std::vector<engine::Sprite*> dots; // children, made as they are first needed
    engine::Sprite* ghost = nullptr;   // child
    std::string ghostPicture;          // the picture the ghost shows
};
