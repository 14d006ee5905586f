// The game's only way to make sound: one looping music track and short effects by sound id, and
// the two player settings (music on, sound on), kept in the save store and applied here.
#pragma once

#include "engine/base/RefCounted.h"
#include "services/GameSoundMapping.h"

class GameSoundManage final : public engine::RefCounted {
public:
    static void createInstance();
    static GameSoundManage* getInstance();
    static void deleteInstance();

    bool isMusicOn() const { return musicOn; }
    bool isSoundOn() const { return soundOn; }
    void setMusicOn(bool on);
    void setSoundOn(bool on);

    // Starts `id` looping unless music is off or that track already plays.
    void playMusic(GAME_RES_SOUND_ID id);
    // Stops the music; the current music id stays.
    void stopMusic();
    void playSound(GAME_RES_SOUND_ID id);

    // The music's level (its own, times the music volume option) and the effects volume option,
    // given to the audio engine; run whenever the options change.
    void applyVolumes();

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    GAME_RES_SOUND_ID getCurrentMusic() const { return currentMusic; }

    static GameSoundManage* mCurrInstance;

private:
    GameSoundManage();
    ~GameSoundManage() override = default;

    bool musicOn = true;
    bool soundOn = true;
    GAME_RES_SOUND_ID currentMusic = SOUND_BG;
};
