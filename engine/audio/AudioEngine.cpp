// The audio service the game talks to.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/AssetFiles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns asset paths and raw caller values into calls on one sound device, and keeps the volumes
// and the play record itself. Plays and preloads go through resolve() first; an empty result ends
// them there, and a device failure goes to reportOnce(), which resolve() also uses for missing
// files. Both the constructor and a later swap go through setBackend(), so the device pointer is
// set from the start and the state always begins the same way.
constexpr const char* kTag = "audio";

// Clamps to [low, high]; NaN becomes `fallback`.
float clampOr(float value, float low, float high, float fallback)
{
    // NaN fails both comparisons inside std::clamp and would come out unchanged.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

std::unique_ptr<AudioEngine>& instanceSlot()
{
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// The one place the sound device is chosen.
std::unique_ptr<AudioBackend> pickBackend()
{
    std::string error;
    if (auto sdl = SdlAudioBackend::create(&error)) return sdl;
    Log::info(kTag, "playing without sound (%s)", error.c_str());
    return std::make_unique<NullAudioBackend>();
}

} // namespace

AudioEngine& AudioEngine::getInstance()
{
    auto& instance = instanceSlot();
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new AudioEngine(pickBackend()));
    return *instance;
}

void AudioEngine::deleteInstance() { instanceSlot().reset(); }

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> b) { setBackend(std::move(b)); }

AudioEngine::~AudioEngine()
{
    backend->stopAllEffects();
    backend->stopMusic(true);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b)
{
    // The old device goes first: the SDL mixer can be open only once.
    if (backend) {
        backend->stopAllEffects();
        backend->stopMusic(true);
    }
    backend.reset();
    backend = b ? std::move(b) : std::make_unique<NullAudioBackend>();
    musicVolume = 1.0f;
    effectsVolume = 1.0f;
    // The device holds its own volumes, so resetting the fields alone would not reach it.
    backend->setMusicVolume(musicVolume);
    backend->setEffectsVolume(effectsVolume);
    musicPath.clear();
    musicStarts = 0;
    // Numbering restarts, so a handle from before the swap may now name another effect.
    nextSoundId = 1;
    playedEffects.clear();
    reportedPaths.clear();
}

void AudioEngine::useNullBackend() { setBackend(std::make_unique<NullAudioBackend>()); }

const char* AudioEngine::getBackendName() const { return backend->getName(); }

std::string AudioEngine::resolve(const std::string& path)
{
    const AssetFiles& files = AssetFiles::getInstance();
    // Remembered paths belong to one asset root; a new root drops them all.
    if (resolvedRoot != files.getAssetRoot()) {
        resolved.clear();
        resolvedRoot = files.getAssetRoot();
    }
    if (auto it = resolved.find(path); it != resolved.end()) return it->second;
    std::string full = files.fullPathForFilename(path);
    // A miss is not remembered, so a file that appears later is found on the next call.
    if (full.empty()) reportOnce(path, "not found");
    else resolved.emplace(path, full);
    return full;
}

void AudioEngine::reportOnce(const std::string& path, const std::string& what)
{
    // Keyed by path alone: a second, different failure of the same file is not logged.
    if (reportedPaths.insert(path).second) Log::warning(kTag, "sound file %s: %s", path.c_str(), what.c_str());
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    const std::string full = resolve(path);
    if (full.empty()) return false;
    std::string error;
    if (backend->preloadMusic(full, &error)) return true;
    reportOnce(path, error);
    return false;
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    // Stopping comes before the lookup, so the old track ends even when the new file is missing.
    backend->stopMusic(false);
    const std::string full = resolve(path);
    if (full.empty()) return false;
    std::string error;
    if (!backend->playMusic(full, loop, &error)) {
        reportOnce(path, error);
        return false;
    }
    // Reached only after a successful start; a failed one leaves the previous path and count.
    musicPath = path;
    ++musicStarts;
    return true;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) { backend->stopMusic(releaseData); }

void AudioEngine::pauseBackgroundMusic() { backend->pauseMusic(); }

void AudioEngine::resumeBackgroundMusic() { backend->resumeMusic(); }

bool AudioEngine::isBackgroundMusicPlaying() const { return backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    backend->setMusicVolume(musicVolume);
}

bool AudioEngine::preloadEffect(const std::string& path)
{
    const std::string full = resolve(path);
    if (full.empty()) return false;
    std::string error;
    if (backend->preloadEffect(full, &error)) return true;
    reportOnce(path, error);
    return false;
}

void AudioEngine::unloadEffect(const std::string& path)
{
    // Bypasses resolve(), so unloading a missing file logs nothing and does not use up its one
    // report.
    const std::string full = AssetFiles::getInstance().fullPathForFilename(path);
    if (!full.empty()) backend->unloadEffect(full);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    const std::string full = resolve(path);
    if (full.empty()) return 0;
    EffectParams params;
    params.loop = loop;
    // Zero, negative, infinite or NaN pitch becomes 1; there is no upper limit.
    params.pitch = (std::isfinite(pitch) && pitch > 0.0f) ? pitch : 1.0f;
    params.pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
    // A NaN gain plays at full level, while a NaN volume in the setters means silence.
    params.gain = clampOr(gain, 0.0f, 1.0f, 1.0f);
    const unsigned soundId = nextSoundId;
    std::string error;
    if (!backend->playEffect(soundId, full, params, &error)) {
        reportOnce(path, error);
        return 0;
    }
    // The id advances only after a successful start, and the largest unsigned value is followed by
    // 1.
    nextSoundId = nextSoundId + 1 == 0 ? 1 : nextSoundId + 1; // 0 means "nothing played"
    playedEffects.push_back(path);
    return soundId;
}

void AudioEngine::stopEffect(unsigned soundId)
{
    // Lets callers pass back a failed playEffect's 0 unchecked.
    if (soundId != 0) backend->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() { backend->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    backend->setEffectsVolume(effectsVolume);
}

} // namespace engine
