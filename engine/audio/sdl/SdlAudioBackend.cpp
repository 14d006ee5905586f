// The sound device on SDL2_mixer.
#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;        // stereo output
// Samples per mixing step: about 46 ms. The mixer wakes once a step, and on a still screen, where
// the frame loop sleeps, those wakings are most of what the game costs (the music plays on in
// the menus and the pause): half as many as at 1024 samples take a third off that.
constexpr int kChunkSize = 2048;
constexpr int kEffectChannels = 16; // effects heard at once

bool backendAlive = false;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

struct SdlAudioBackend::Impl {
    std::unordered_map<std::string, Mix_Music*> tracks; // decoded music by file
    std::unordered_map<std::string, Mix_Chunk*> chunks; // decoded effects by file
    std::string currentTrack;                           // file of the track last started
    // Per mixer channel: the sound id last started on it and its gain before the effects
    // volume, so a volume change can be applied to what is playing.
    std::vector<unsigned> channelOwner = std::vector<unsigned>(kEffectChannels, 0);
    std::vector<float> channelGain = std::vector<float>(kEffectChannels, 1.0f);
    float effectsVolume = 1.0f;

    ~Impl()
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks) Mix_FreeChunk(chunk);
        for (auto& [file, track] : tracks) Mix_FreeMusic(track);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backendAlive = false;
    }

    Mix_Music* track(const std::string& file, std::string* error)
    {
        if (auto it = tracks.find(file); it != tracks.end()) return it->second;
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (!music) {
            if (error) *error = Mix_GetError();
            return nullptr;
        }
        tracks.emplace(file, music);
        return music;
    }

    Mix_Chunk* chunk(const std::string& file, std::string* error)
    {
        if (auto it = chunks.find(file); it != chunks.end()) return it->second;
        Mix_Chunk* loaded = Mix_LoadWAV(file.c_str());
        if (!loaded) {
            if (error) *error = Mix_GetError();
            return nullptr;
        }
        chunks.emplace(file, loaded);
        return loaded;
    }

    // A free channel, or the one that has played longest (stopped to make way).
    int freeChannel()
    {
        const int count = static_cast<int>(channelOwner.size());
        for (int channel = 0; channel < count; ++channel)
            if (!Mix_Playing(channel)) return channel;
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        return oldest;
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(std::string* error)
{
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlAudioBackend> {
        if (error) *error = why;
        return nullptr;
    };
    if (backendAlive) return fail("the SDL mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
    // WAV needs no decoder; Ogg and MP3 are wanted but a missing one only silences its files.
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    const int decoders = Mix_Init(wanted);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        const std::string why = std::string("cannot open an audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    if ((decoders & wanted) != wanted)
        Log::warning("audio", "some sound decoders are missing (Ogg %s, MP3 %s)",
                     (decoders & MIX_INIT_OGG) ? "ok" : "missing", (decoders & MIX_INIT_MP3) ? "ok" : "missing");
    Mix_AllocateChannels(kEffectChannels);
    backendAlive = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::debug("audio", "audio device open (driver %s)", driver ? driver : "?");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::make_unique<Impl>()));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

bool SdlAudioBackend::preloadMusic(const std::string& file, std::string* error)
{
    return impl->track(file, error) != nullptr;
}

bool SdlAudioBackend::playMusic(const std::string& file, bool loop, std::string* error)
{
    Mix_Music* music = impl->track(file, error);
    if (!music) return false;
    // -1 repeats for ever; 1 plays the track once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        if (error) *error = Mix_GetError();
        return false;
    }
    Mix_ResumeMusic(); // a pause of the track before does not carry over to this one
    impl->currentTrack = file;
    return true;
}

void SdlAudioBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    if (!releaseData) return;
    if (auto it = impl->tracks.find(impl->currentTrack); it != impl->tracks.end()) {
        Mix_FreeMusic(it->second);
        impl->tracks.erase(it);
    }
}

void SdlAudioBackend::pauseMusic()
{
    if (Mix_PlayingMusic()) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic()
{
    if (Mix_PlayingMusic()) Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

bool SdlAudioBackend::preloadEffect(const std::string& file, std::string* error)
{
    return impl->chunk(file, error) != nullptr;
}

void SdlAudioBackend::unloadEffect(const std::string& file)
{
    if (auto it = impl->chunks.find(file); it != impl->chunks.end()) {
        Mix_FreeChunk(it->second); // halts the channels still playing it
        impl->chunks.erase(it);
    }
}

bool SdlAudioBackend::playEffect(unsigned soundId, const std::string& file, const EffectParams& params,
                                 std::string* error)
{
    Mix_Chunk* chunk = impl->chunk(file, error);
    if (!chunk) return false;
    const int channel = impl->freeChannel();
    if (channel < 0) {
        if (error) *error = "no mixer channel";
        return false;
    }
    // Volume and panning are set before the channel starts, so the first samples are right.
    const auto index = static_cast<size_t>(channel);
    impl->channelGain[index] = params.gain;
    Mix_Volume(channel, mixerVolume(params.gain * impl->effectsVolume));
    const float pan = std::clamp(params.pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right); // 255/255 removes the panning
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        if (error) *error = Mix_GetError();
        return false;
    }
    impl->channelOwner[index] = soundId;
    return true;
}

void SdlAudioBackend::stopEffect(unsigned soundId)
{
    for (size_t channel = 0; channel < impl->channelOwner.size(); ++channel)
        if (impl->channelOwner[channel] == soundId && Mix_Playing(static_cast<int>(channel)))
            Mix_HaltChannel(static_cast<int>(channel));
}

void SdlAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlAudioBackend::setEffectsVolume(float volume)
{
    impl->effectsVolume = volume;
    for (size_t channel = 0; channel < impl->channelGain.size(); ++channel)
        Mix_Volume(static_cast<int>(channel), mixerVolume(impl->channelGain[channel] * volume));
}

} // namespace engine
