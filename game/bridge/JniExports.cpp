// The three functions the host calls into the game.
#include "bridge/JniExports.h"

#include "bridge/LanguageData.h"
#include "engine/scene/FrameLoop.h"

extern "C" {

// Passes each host call on to the LanguageData singleton or to the frame loop; getInstance makes
// the singleton if the host calls before the game has.
void Java_com_quillon_orbvolley_free_Contstdata_addCoins(void*, void*, int32_t coins)
{
    LanguageData::getInstance()->addCoins(coins);
}

void Java_com_quillon_orbvolley_free_Contstdata_releaseGame(void*, void*) { engine::FrameLoop::getInstance()->end(); }

void Java_com_quillon_orbvolley_free_Contstdata_saveRateData(void*, void*, uint8_t rated)
{
    LanguageData::getInstance()->setRate(rated != 0);
}
}
