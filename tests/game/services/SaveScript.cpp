// The fixed run of saved results.
#include "SaveScript.h"

#include "services/GameData.h"
#include "services/GameSaveManage.h"

namespace savescript {

bool saveResult(int index)
{
    GameData* data = GameData::getInstance();
    if (index % 3 == 2) {
        // The shop's five fire balls: the items and their price in one save.
        return GameSaveManage::getInstance()->saveTogether([data] {
            data->addFire(5);
            data->addGoldNum(-100);
        });
    }
    // A new best on the frontier every time, so that each win changes its score, best score,
    // coins, stars and the unlocked level (until the last level), and no two states are alike.
    const int level = data->getUnlockLevel();
    data->setCurrLevel(level);
    return data->saveLevelWin(level, 20000 + 997 * index, 1 + index % 3);
}

} // namespace savescript
