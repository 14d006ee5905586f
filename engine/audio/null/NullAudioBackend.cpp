// The silent sound device.
#include "engine/audio/null/NullAudioBackend.h"

namespace engine {

// Moves a state between stopped, playing and paused, with no sound behind it.
bool NullAudioBackend::playMusic(const std::string&, bool, std::string*)
{
    state = MusicState::Playing;
    return true;
}

void NullAudioBackend::stopMusic(bool) { state = MusicState::Stopped; }

void NullAudioBackend::pauseMusic()
{
    if (state == MusicState::Playing) state = MusicState::Paused;
}

void NullAudioBackend::resumeMusic()
{
    // A resume after a stop does nothing; only playMusic leaves Stopped.
    if (state == MusicState::Paused) state = MusicState::Playing;
}

} // namespace engine
