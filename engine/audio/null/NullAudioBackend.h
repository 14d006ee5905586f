// The silent sound device: used when there is no audio device and in tests. It plays nothing
// but tracks music the way a real device would, so the game behaves the same without sound.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    const char* getName() const override { return "null"; }

    bool preloadMusic(const std::string&, std::string*) override { return true; }
    // A silent track never runs out: it counts as playing until it is stopped or paused, even
    // when it was started without looping.
    bool playMusic(const std::string& file, bool loop, std::string* error) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return state == MusicState::Playing; }
    void setMusicVolume(float) override {}

    bool preloadEffect(const std::string&, std::string*) override { return true; }
    void unloadEffect(const std::string&) override {}
    bool playEffect(unsigned, const std::string&, const EffectParams&, std::string*) override { return true; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    enum class MusicState { Stopped, Playing, Paused };
    MusicState state = MusicState::Stopped;
};

} // namespace engine
