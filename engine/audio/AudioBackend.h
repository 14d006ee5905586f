// What the audio service needs from a sound device: one music track and short effects. The
// SDL_mixer version plays them; the null version stays silent but keeps the same state.
#pragma once

#include <string>

namespace engine {

// How one effect is played. The service has already clamped the values to their ranges.
struct EffectParams {
    bool loop = false;
    float pitch = 1.0f; // playback rate factor; a backend that cannot change it ignores it
    float pan = 0.0f;   // -1 full left, 0 centre, 1 full right
    float gain = 1.0f;  // 0..1, multiplied by the effects volume
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;

    // Paths handed to a backend are file-system paths of files that exist. Calls that can fail
    // on the file's contents return false with the reason in `error`.

    // Music: at most one track plays. Playing a track replaces the one before and starts from
    // its beginning; preloading keeps the decoded track ready for a later play.
    virtual bool preloadMusic(const std::string& file, std::string* error) = 0;
    virtual bool playMusic(const std::string& file, bool loop, std::string* error) = 0;
    // Stops the track; releaseData also drops its loaded data.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while a track is audible: started, not paused, not stopped, not run out.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0; // 0..1

    // Effects are kept loaded by path once preloaded or played.
    virtual bool preloadEffect(const std::string& file, std::string* error) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Starts an effect; soundId (never 0) is the service's handle for stopEffect.
    virtual bool playEffect(unsigned soundId, const std::string& file, const EffectParams& params,
                            std::string* error) = 0;
    // Stops that effect if it is still playing; a finished or unknown id is ignored.
    virtual void stopEffect(unsigned soundId) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1, applies to playing effects too

protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
};

} // namespace engine
