// The player's options: the aim guide, the creep speed, the music and effects volumes, reduced
// effects, fullscreen and pausing when the window loses focus, and where the window was. Each is
// kept in the save store under its own "OPT_" key, apart from the fixed save keys, read from it
// on every call as the other saved values are, and each takes effect the moment it is set. A
// value read back from the store is brought into its range.
#pragma once

#include "engine/base/RefCounted.h"

#include <string>

namespace engine {
struct WindowPlacement;
}

// How much of a shot's way the aim guide shows.
enum class AimGuideMode { Off = 0, FirstBounce = 1, Landing = 2 };

class GameSettings final : public engine::RefCounted {
public:
    static GameSettings* getInstance();
    static void deleteInstance();

    AimGuideMode getAimGuide() const;
    void setAimGuide(AimGuideMode guide);
    // The share of the board's downward speeds it moves at: 100, 75 or 50 (per cent).
    int getCreepPercent() const;
    void setCreepPercent(int percent);
    float getCreepScale() const { return static_cast<float>(getCreepPercent()) / 100.0f; }
    // 0 to 100 per cent of the game's own levels; the music and sound switches stay as they are.
    int getMusicVolume() const;
    void setMusicVolume(int percent);
    int getEffectsVolume() const;
    void setEffectsVolume(int percent);
    // Fewer particles and no flashes.
    bool isReducedEffects() const;
    void setReducedEffects(bool on);
    // The window's state when there is a window; the saved choice otherwise.
    bool isFullscreen() const;
    void setFullscreen(bool on);
    bool isPauseOnFocusLoss() const;
    void setPauseOnFocusLoss(bool on);

    // The window as it was left last time (size, place, fullscreen); false when never saved.
    bool getSavedWindow(engine::WindowPlacement& out) const;
    void saveWindow(const engine::WindowPlacement& placement);

    // Particles an effect of `count` particles shows with the current settings (at least 1).
    int particleCount(int count) const;

    // The keys, for tests and for tools that read a save.
    static constexpr const char* KEY_AIM_GUIDE = "OPT_AIM_GUIDE";
    static constexpr const char* KEY_CREEP = "OPT_CREEP_PERCENT";
    static constexpr const char* KEY_MUSIC_VOLUME = "OPT_MUSIC_VOLUME";
    static constexpr const char* KEY_EFFECTS_VOLUME = "OPT_EFFECTS_VOLUME";
    static constexpr const char* KEY_REDUCED_EFFECTS = "OPT_REDUCED_EFFECTS";
    static constexpr const char* KEY_FULLSCREEN = "OPT_FULLSCREEN";
    static constexpr const char* KEY_PAUSE_ON_FOCUS_LOSS = "OPT_PAUSE_ON_FOCUS_LOSS";
    static constexpr const char* KEY_WINDOW_WIDTH = "OPT_WINDOW_WIDTH";
    static constexpr const char* KEY_WINDOW_HEIGHT = "OPT_WINDOW_HEIGHT";
    static constexpr const char* KEY_WINDOW_X = "OPT_WINDOW_X";
    static constexpr const char* KEY_WINDOW_Y = "OPT_WINDOW_Y";

    static GameSettings* mCurrInstance;

private:
    GameSettings() = default;
    ~GameSettings() override = default;
};
