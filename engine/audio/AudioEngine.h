// The audio service the game talks to: one looping music track, short effects, volumes, and a
// record of what was played for tests and the scenario runner. Paths are asset paths; a
// missing or unreadable file plays nothing and is logged once.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioBackend;

class AudioEngine final {
public:
    // Built on first use with the SDL sound device; when none opens (no audio hardware) it
    // falls back to the silent one, saying so in one log line.
    static AudioEngine& getInstance();
    // Stops everything and closes the device; the next getInstance() builds a fresh service.
    static void deleteInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Swaps the sound device. The service starts afresh on it: nothing playing, volumes 1,
    // empty record, every file may be reported again. A null backend means the silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    void useNullBackend();
    const char* getBackendName() const;

    // Music. Starting a track stops the one before and plays from the beginning, also when it
    // is the same track; callers that want no restart check isBackgroundMusicPlaying() first.
    // False when the file is missing or cannot be played (the old track is stopped anyway).
    bool preloadBackgroundMusic(const std::string& path);
    bool playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    // Pause keeps the position for resume; a paused track does not count as playing.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0..1 (values outside are clamped); kept across tracks.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume; }

    // Effects. playEffect returns a handle for stopEffect, or 0 when nothing plays. pan is
    // -1 (left) to 1 (right), gain 0..1 on top of the effects volume; out-of-range values are
    // clamped. pitch is a rate factor the SDL device cannot apply and ignores.
    bool preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned soundId);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume; }

    // What was played: asset paths of the effects that started, in order (missing files are
    // not in it), and the asset path of the track last started ("" before any) with the
    // number of times music was started since the service began. The record keeps every
    // effect (one short string each, a few thousand in an hour of play) until cleared.
    const std::vector<std::string>& getPlayedEffects() const { return playedEffects; }
    void clearPlayedEffects() { playedEffects.clear(); }
    const std::string& getBackgroundMusicPath() const { return musicPath; }
    unsigned getBackgroundMusicStartCount() const { return musicStarts; }

private:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);

    // The file-system path of an asset, or "" (logged once per path) when it is missing. A path
    // found once is remembered for as long as the asset root stays: effects play many times a
    // second in a busy game, and looking each one up again asks the file system every time.
    std::string resolve(const std::string& path);
    // Logs why a file could not be played, once per path.
    void reportOnce(const std::string& path, const std::string& what);

    std::unique_ptr<AudioBackend> backend; // never null
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::string musicPath;
    unsigned musicStarts = 0;
    unsigned nextSoundId = 1;
    std::vector<std::string> playedEffects;
    std::set<std::string> reportedPaths;
    std::string resolvedRoot;                              // the asset root `resolved` holds paths for
    std::unordered_map<std::string, std::string> resolved; // asset path -> file-system path
};

} // namespace engine
