// Start and end of the game's process-wide services.
#include "app/GameMain.h"

#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "engine/ui/KeyFocus.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"
#include "widgets/ParticleManager.h"

const char* const GameMain::kParticleTemplates[7] = {
    "particle/air.plist",   "particle/bomb_burning.plist",  "particle/bombExplosion.plist",
    "particle/burst.plist", "particle/fireExplosion.plist", "particle/keyExplosion.plist",
    "particle/stars.plist",
};

void GameMain::appStart()
{
    // The order matters: sound reads its settings from the save store, and the host bridge may
    // touch game data.
    GameSaveManage::createInstance();
    GameSoundManage::createInstance();
    SceneManage::createInstance();
    GameData::createInstance();
    LanguageData::createInstance();

    ParticleManager* particles = ParticleManager::getInstance();
    for (const char* path : kParticleTemplates) particles->AddPlistData(path);
    engine::KeyFocus::setRingCorner("ui/Focus_Corner.png");
}

void GameMain::appEnd()
{
    GameSaveManage::deleteInstance();
    GameSoundManage::deleteInstance();
    GameSettings::deleteInstance();
    SceneManage::deleteInstance();
    GameData::deleteInstance();
    LanguageData::deleteInstance();
}
