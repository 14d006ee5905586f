// The player's options.
#include "services/GameSettings.h"

#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"

#include <algorithm>

// Turns each option into an integer in the save store and back, with the range applied on reading,
// so that a bad stored value cannot reach a caller. Setters save first and then push the change to
// whatever is live: the sound manager for volumes, the platform's window for fullscreen. With
// neither present the saved value simply waits until it is read.
GameSettings* GameSettings::mCurrInstance = nullptr;

namespace {

// `def` is what a key never written gives. The clamped result is not written back: a stored volume
// of 250 reads as 100 and stays 250 in the store.
int load(const char* key, int def, int low, int high)
{
    return std::clamp(GameSaveManage::getInstance()->getIntSaveForKey(key, def), low, high);
}

void save(const char* key, int value) { GameSaveManage::getInstance()->setIntSaveForKey(key, value); }

// The window's platform, when the game runs in one.
engine::Platform* windowPlatform()
{
    engine::View* view = engine::FrameLoop::getInstance()->getView();
    // A headless platform counts as no window, so callers fall back on the saved choice.
    if (!view || view->getPlatform().isHeadless()) return nullptr;
    return &view->getPlatform();
}

void applyVolumes()
{
    // Tests the pointer rather than calling getInstance, which would create the manager and
    // preload every sound. A manager made later applies the saved volumes in its constructor.
    if (GameSoundManage::mCurrInstance) GameSoundManage::mCurrInstance->applyVolumes();
}

} // namespace

GameSettings* GameSettings::getInstance()
{
    if (!mCurrInstance) mCurrInstance = new GameSettings();
    return mCurrInstance;
}

void GameSettings::deleteInstance()
{
    if (!mCurrInstance) return;
    mCurrInstance->release();
    mCurrInstance = nullptr;
}

AimGuideMode GameSettings::getAimGuide() const { return static_cast<AimGuideMode>(load(KEY_AIM_GUIDE, 0, 0, 2)); }

void GameSettings::setAimGuide(AimGuideMode guide) { save(KEY_AIM_GUIDE, static_cast<int>(guide)); }

// Only the three steps are kept; anything else read back counts as the next step up.
int GameSettings::getCreepPercent() const
{
    // A stored 60 reads as 75, and a stored 0 as 50.
    const int creep = load(KEY_CREEP, 100, 0, 100);
    return creep > 75 ? 100 : creep > 50 ? 75 : 50;
}

// Uses the same cut-offs as the getter, so the step saved is the step read back.
void GameSettings::setCreepPercent(int percent) { save(KEY_CREEP, percent > 75 ? 100 : percent > 50 ? 75 : 50); }

int GameSettings::getMusicVolume() const { return load(KEY_MUSIC_VOLUME, 100, 0, 100); }

void GameSettings::setMusicVolume(int percent)
{
    // Saved before applyVolumes, which reads the volume back from the store.
    save(KEY_MUSIC_VOLUME, std::clamp(percent, 0, 100));
    applyVolumes();
}

int GameSettings::getEffectsVolume() const { return load(KEY_EFFECTS_VOLUME, 100, 0, 100); }

void GameSettings::setEffectsVolume(int percent)
{
    save(KEY_EFFECTS_VOLUME, std::clamp(percent, 0, 100));
    applyVolumes();
}

bool GameSettings::isReducedEffects() const { return load(KEY_REDUCED_EFFECTS, 0, 0, 1) != 0; }

void GameSettings::setReducedEffects(bool on) { save(KEY_REDUCED_EFFECTS, on ? 1 : 0); }

bool GameSettings::isFullscreen() const
{
    if (engine::Platform* platform = windowPlatform()) return platform->isFullscreen();
    return load(KEY_FULLSCREEN, 0, 0, 1) != 0;
}

void GameSettings::setFullscreen(bool on)
{
    save(KEY_FULLSCREEN, on ? 1 : 0);
    if (engine::Platform* platform = windowPlatform()) platform->setFullscreen(on);
}

bool GameSettings::isPauseOnFocusLoss() const { return load(KEY_PAUSE_ON_FOCUS_LOSS, 1, 0, 1) != 0; }

void GameSettings::setPauseOnFocusLoss(bool on) { save(KEY_PAUSE_ON_FOCUS_LOSS, on ? 1 : 0); }

bool GameSettings::getSavedWindow(engine::WindowPlacement& out) const
{
    const int width = load(KEY_WINDOW_WIDTH, 0, 0, 8192);
    const int height = load(KEY_WINDOW_HEIGHT, 0, 0, 8192);
    // A size never saved reads as 0 and ends here too; `out` is then left untouched.
    if (width < 64 || height < 64) return false;
    out.width = width;
    out.height = height;
    // A place far off every screen is put right by the window itself.
    constexpr int kFar = 1 << 20;
    // kFar doubles as the mark for a missing coordinate, so one missing value is enough to make
    // the place unset. A saved x of -1200 with y 40 counts as positioned, since negative places
    // are valid.
    const int x = load(KEY_WINDOW_X, kFar, -kFar, kFar);
    const int y = load(KEY_WINDOW_Y, kFar, -kFar, kFar);
    out.positioned = x != kFar && y != kFar;
    out.x = x;
    out.y = y;
    out.fullscreen = load(KEY_FULLSCREEN, 0, 0, 1) != 0;
    return true;
}

void GameSettings::saveWindow(const engine::WindowPlacement& placement)
{
    GameSaveManage::getInstance()->saveTogether([&] {
        save(KEY_WINDOW_WIDTH, placement.width);
        save(KEY_WINDOW_HEIGHT, placement.height);
        // Without a position the earlier x and y stay in the store, and getSavedWindow goes on
        // giving them.
        if (placement.positioned) {
            save(KEY_WINDOW_X, placement.x);
            save(KEY_WINDOW_Y, placement.y);
        }
        save(KEY_FULLSCREEN, placement.fullscreen ? 1 : 0);
    });
}

int GameSettings::particleCount(int count) const
{
    // Returned as it is, so a count of 0 stays 0 and is not raised to 1.
    if (count <= 1 || !isReducedEffects()) return count;
    // A count of 10 gives 2; 3 divides to 0 and is raised to 1.
    return std::max(1, count / 4);
}
