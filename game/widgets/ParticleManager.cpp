// The particle templates.
#include "widgets/ParticleManager.h"

#include "engine/data/PlistReader.h"
#include "services/GameSettings.h"

// Keeps parsed particle plists in a map and hands out copies. AddPlistData fills the map and
// GetPlistData reads it, both through templateKey. The one instance is made on first use and
// deleted by mGarbo's destructor.
ParticleManager* ParticleManager::mInstance = nullptr;
ParticleManager::CGarbo ParticleManager::mGarbo;

ParticleManager::CGarbo::~CGarbo()
{
    delete ParticleManager::mInstance;
    ParticleManager::mInstance = nullptr;
}

ParticleManager* ParticleManager::getInstance()
{
    if (!mInstance) mInstance = new ParticleManager();
    return mInstance;
}

std::string ParticleManager::templateKey(const std::string& path)
{
    std::string key = path;
    const auto at = key.find(".plist");
    // Six is the length of ".plist": "fx/star.plist" becomes "fx/star", and a path without it is
    // its own key.
    if (at != std::string::npos) key.erase(at, 6);
    return key;
}

void ParticleManager::AddPlistData(const std::string& path)
{
    // The file is read even when the key is already kept; emplace then drops the new result.
    templates.emplace(templateKey(path), engine::PlistReader::readValueMapFromFile(path));
}

engine::ValueMap ParticleManager::GetPlistData(const std::string& path) const
{
    auto it = templates.find(templateKey(path));
    if (it == templates.end()) return {};
    // The count is changed in this copy, so the kept template stays at full strength.
    engine::ValueMap effect = it->second;
    // Reduced effects: the same effect with fewer particles (it emits them more slowly too).
    auto count = effect.find("maxParticles");
    if (count != effect.end()) count->second = GameSettings::getInstance()->particleCount(count->second.asInt());
    return effect;
}
