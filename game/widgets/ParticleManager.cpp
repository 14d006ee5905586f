// The particle templates.
#include "widgets/ParticleManager.h"

#include "engine/data/PlistReader.h"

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
    if (at != std::string::npos) key.erase(at, 6);
    return key;
}

void ParticleManager::AddPlistData(const std::string& path)
{
    templates.emplace(templateKey(path), engine::PlistReader::readValueMapFromFile(path));
}

engine::ValueMap ParticleManager::GetPlistData(const std::string& path) const
{
    auto it = templates.find(templateKey(path));
    return it == templates.end() ? engine::ValueMap{} : it->second;
}
