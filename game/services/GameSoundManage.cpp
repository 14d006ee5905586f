// Music and effects.
#include "services/GameSoundManage.h"

#include "engine/audio/AudioEngine.h"
#include "services/GameSaveManage.h"
#include "services/GameSettings.h"

using engine::AudioEngine;

// Keeps the two sound switches and the current track, and turns requests by sound id into audio
// engine calls with the path from GameSoundMapping. The switches are read from the save store
// once, at construction; after that the fields decide and the setters write both. Levels come from
// GameSettings and depend on the current track, so they are worked out again at each track change.
GameSoundManage* GameSoundManage::mCurrInstance = nullptr;

void GameSoundManage::createInstance()
{
    if (!mCurrInstance) mCurrInstance = new GameSoundManage();
}

GameSoundManage* GameSoundManage::getInstance()
{
    createInstance();
    return mCurrInstance;
}

void GameSoundManage::deleteInstance()
{
    if (!mCurrInstance) return;
    mCurrInstance->release();
    mCurrInstance = nullptr;
}

GameSoundManage::GameSoundManage()
{
    currentMusic = SOUND_BG;
    musicOn = GameSaveManage::getInstance()->getBoolSave(SAVE_IS_MUSIC_ON, true);
    soundOn = GameSaveManage::getInstance()->getBoolSave(SAVE_IS_SOUND_ON, true);
    // Everything is loaded up front, whatever the settings, so that effects start at once.
    AudioEngine& audio = AudioEngine::getInstance();
    audio.preloadBackgroundMusic(GameSoundMapping::getSoundPath(SOUND_BG));
    // Starts at 1 because id 0 is the music track, preloaded above as music.
    for (int id = SOUND_ALARM; id < SOUND_ID_COUNT; ++id)
        audio.preloadEffect(GameSoundMapping::getSoundPath(static_cast<GAME_RES_SOUND_ID>(id)));
    applyVolumes();
}

void GameSoundManage::applyVolumes()
{
    const GameSettings* settings = GameSettings::getInstance();
    // The menu music plays at half its level, as it always has; the volume option scales that.
    const float own = currentMusic == SOUND_BG ? 0.5f : 1.0f;
    AudioEngine& audio = AudioEngine::getInstance();
    // With the music option at 60 the menu track gets 0.5 * 60 / 100 = 0.3, and another track 0.6.
    audio.setBackgroundMusicVolume(own * static_cast<float>(settings->getMusicVolume()) / 100.0f);
    audio.setEffectsVolume(static_cast<float>(settings->getEffectsVolume()) / 100.0f);
}

void GameSoundManage::setMusicOn(bool on)
{
    // Set before playMusic below, which does nothing while the field is false.
    musicOn = on;
    if (!on) {
        if (AudioEngine::getInstance().isBackgroundMusicPlaying()) stopMusic();
    } else {
        // Turning music on starts the menu track, whichever track was stopped before.
        playMusic(SOUND_BG);
    }
    GameSaveManage::getInstance()->setBoolSave(SAVE_IS_MUSIC_ON, on);
}

void GameSoundManage::setSoundOn(bool on)
{
    // playSound looks at this field and not at the store. Effects already sounding are not
    // stopped.
    soundOn = on;
    GameSaveManage::getInstance()->setBoolSave(SAVE_IS_SOUND_ON, on);
}

void GameSoundManage::playMusic(GAME_RES_SOUND_ID id)
{
    if (!musicOn) return;
    AudioEngine& audio = AudioEngine::getInstance();
    // The id alone is not enough: it outlives stopMusic, so the same track must be able to start
    // again after a stop.
    if (audio.isBackgroundMusicPlaying() && id == currentMusic) return;
    audio.playBackgroundMusic(GameSoundMapping::getSoundPath(id), true);
    currentMusic = id;
    // Must follow the new currentMusic, which decides between half and full level.
    applyVolumes();
}

void GameSoundManage::stopMusic() { AudioEngine::getInstance().stopBackgroundMusic(false); }

void GameSoundManage::playSound(GAME_RES_SOUND_ID id)
{
    if (!soundOn) return;
    AudioEngine::getInstance().playEffect(GameSoundMapping::getSoundPath(id), false, 1.0f, 0.0f, 1.0f);
}

// Goes to the engine without being saved, so the next applyVolumes, for example at a track change,
// replaces it.
void GameSoundManage::setBackgroundMusicVolume(float v) { AudioEngine::getInstance().setBackgroundMusicVolume(v); }

float GameSoundManage::getBackgroundMusicVolume() const
{
    return AudioEngine::getInstance().getBackgroundMusicVolume();
}

// Lasts only until the next applyVolumes, like the music level above.
void GameSoundManage::setEffectsVolume(float v) { AudioEngine::getInstance().setEffectsVolume(v); }

float GameSoundManage::getEffectsVolume() const { return AudioEngine::getInstance().getEffectsVolume(); }
