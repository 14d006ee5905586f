// The particle templates, parsed once at start-up and copied for every effect, so that no
// effect reads or parses a file during play.
#pragma once

#include "engine/base/Value.h"

#include <map>
#include <string>

class ParticleManager final {
public:
    static ParticleManager* getInstance();

    // Reads the plist at `path` (a missing file gives an empty template) and keeps it under the
    // path without its ".plist"; a template already kept under that key stays.
    void AddPlistData(const std::string& path);
    // A copy of the template of `path`, with a quarter of its particles under the reduced effects
    // option; an empty dictionary for one never added.
    engine::ValueMap GetPlistData(const std::string& path) const;

    static std::string templateKey(const std::string& path);

    static ParticleManager* mInstance;

private:
    ParticleManager() = default;
    ~ParticleManager() = default;

    // Frees the instance at process exit.
    class CGarbo final {
    public:
        ~CGarbo();
    };
    static CGarbo mGarbo;

    std::map<std::string, engine::ValueMap> templates;
};
