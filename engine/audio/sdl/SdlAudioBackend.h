// The sound device on SDL2_mixer: one streamed music track and effects mixed on channels.
// SDL stays out of this header; the mixer state lives in the source file.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the audio device SDL chooses (SDL_AUDIODRIVER=dummy gives SDL's silent driver,
    // which needs no hardware). Null with the reason in `error` when no device opens, or when
    // another SdlAudioBackend is alive: the mixer is process-wide, so there is one at a time.
    static std::unique_ptr<SdlAudioBackend> create(std::string* error);
    ~SdlAudioBackend() override;

    const char* getName() const override { return "sdl"; }

    bool preloadMusic(const std::string& file, std::string* error) override;
    bool playMusic(const std::string& file, bool loop, std::string* error) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& file, std::string* error) override;
    void unloadEffect(const std::string& file) override;
    // The mixer cannot change pitch: effects always play at their own rate. When every
    // channel is busy, the effect that has played longest makes way.
    bool playEffect(unsigned soundId, const std::string& file, const EffectParams& params, std::string* error) override;
    void stopEffect(unsigned soundId) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
