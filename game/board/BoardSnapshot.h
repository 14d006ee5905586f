// What the board shows at one moment, read-only: its state and score, the grid and its frame as
// the rules see them, and the two shots. The scenario runner reports it, and the autoplay bot
// plans on it; neither reaches into the board itself.
#pragma once

#include "board/PlainBoard.h"
#include "engine/math/Geometry.h"

#include <optional>
#include <string>

struct ShotSnapshot {
    int kind = 0;
    engine::Vec2 position;                   // board coordinates
    bool onShot = false;                     // in flight
    int firstColour = -1, secondColour = -1; // the pair of a two-colour shot
};

struct BoardSnapshot {
    int playState = 0; // 0 starting, 1 playing, 2 lost, 3 won
    int totalScore = 0;
    int targetScore = 0;
    int comboCount = 0;
    int progressPercent = 0;
    int stars = 0;         // the highest star group lit on the star bar
    int specialsGiven = 0; // rainbow, bomb and steel shots dealt
    int lastRow = -1;      // the lowest row that may hold a bubble
    float boardY = 0;      // how far the board has moved up, design units
    float boardSpeed = 0;  // units per second, up positive
    engine::Vec2 launcher;
    std::optional<ShotSnapshot> currentShot, nextShot;
    std::string loadError;        // why the level could not be built; empty when it was
    boardrules::PlainBoard board; // every cell (fading ones marked), positions, the frame and motion
};
