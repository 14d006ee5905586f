// A fixed run of saved results for the crash test: level wins on the frontier and shop
// purchases, each a change of several keys saved as one. The writer process plays it into a save
// file until it is killed; the test plays it into memory to know every state the file may hold.
#pragma once

namespace savescript {

// How many results the run has.
constexpr int RESULT_COUNT = 200;

// Saves result `index` (0 to RESULT_COUNT - 1) into the shared store through the game data,
// as the game does: a win on the frontier level, or (every third result) a shop purchase.
// Results must be played in order from 0. False when the save failed.
bool saveResult(int index);

} // namespace savescript
