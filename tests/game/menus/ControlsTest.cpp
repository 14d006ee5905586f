// The controls screen and the key table behind it: reached from Help by keys alone, a pressed row
// takes the next key (swapping with the action that had it, refusing the keys kept for the menus
// and the window, Escape keeping it), the back key closes the screen without reaching the menu
// underneath, and a saved table that makes no sense falls back to the first keys.
#include "bridge/LanguageData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/ShellFixture.h"
#include "menus/ControlsLayer.h"
#include "menus/HelpMain.h"
#include "menus/MainLayer.h"
#include "services/InputSettings.h"

using namespace engine;
using PlayAction = InputSettings::Action;

namespace {

class ControlsTest : public ShellFixture {
protected:
    void press(int code)
    {
        frameLoop->getEventDispatcher()->dispatchKey(code, true);
        frameLoop->getEventDispatcher()->dispatchKey(code, false);
        run(1);
    }
    // The main menu with Help open and, from its Controls button by keys, the controls screen.
    ControlsLayer* openFromHelp()
    {
        host->registerMethod(LanguageData::kActivityClass, "exitGame", "()V",
                             [](HostObject, const std::vector<HostValue>&) { return HostValue(); });
        scene = show(MainLayer::create());
        press(KeyCode::Down); // Play
        press(KeyCode::Left); // Help
        press(KeyCode::Enter);
        EXPECT_NE(scene->getChildByTag(HelpMain::TAG_HELP_LAYER), nullptr);
        press(KeyCode::Right); // the focus shows on Back
        press(KeyCode::Right); // and moves to Controls
        press(KeyCode::Enter);
        return dynamic_cast<ControlsLayer*>(scene->getChildByTag(ControlsLayer::TAG));
    }
    Scene* scene = nullptr;
};

TEST_F(ControlsTest, ShowsTheKeysAndRebindsThemByKeys)
{
    ControlsLayer* controls = openFromHelp();
    ASSERT_NE(controls, nullptr);
    const char* first[] = {"Left", "Right", "Space", "Up", "Tab", "F", "W"};
    for (int row = 0; row < InputSettings::BINDING_COUNT; ++row) EXPECT_EQ(controls->getKeyText(row), first[row]);

    press(KeyCode::Down); // the focus shows on the first row
    press(KeyCode::Enter);
    EXPECT_EQ(controls->getWaitingRow(), 0);
    EXPECT_EQ(controls->getKeyText(0), "...");
    press(KeyCode::letter('A'));
    EXPECT_EQ(controls->getWaitingRow(), -1);
    EXPECT_EQ(controls->getKeyText(0), "A");
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("INPUT_KEY_TURN_LEFT", 0), KeyCode::letter('A'));
    EXPECT_EQ(InputSettings::actionForKey(KeyCode::letter('A')), PlayAction::TurnLeft);
    EXPECT_EQ(InputSettings::actionForKey(KeyCode::Left), PlayAction::None);

    // A key another action has: the two swap.
    controls->startRebind(4);
    press(KeyCode::letter('F'));
    EXPECT_EQ(controls->getKeyText(4), "F");
    EXPECT_EQ(controls->getKeyText(5), "Tab");
    EXPECT_NE(controls->getMessage().find("swapped"), std::string::npos);

    // Kept keys are refused and the row goes on waiting; Escape keeps what it had.
    for (int kept : {KeyCode::Enter, KeyCode::Shift, KeyCode::F11, KeyCode::Alt}) {
        controls->startRebind(2);
        press(kept);
        EXPECT_EQ(controls->getWaitingRow(), 2) << keyName(kept);
        EXPECT_NE(controls->getMessage().find("kept"), std::string::npos) << keyName(kept);
    }
    press(KeyCode::Back);
    EXPECT_EQ(controls->getWaitingRow(), -1);
    EXPECT_EQ(controls->getKeyText(2), "Space");
    EXPECT_EQ(hostCalls("exitGame"), 0u) << "the back key went no further";

    // The back key closes the screen, and only that; then Help's own rule applies again.
    press(KeyCode::Back);
    run(1);
    EXPECT_EQ(scene->getChildByTag(ControlsLayer::TAG), nullptr);
    EXPECT_NE(scene->getChildByTag(HelpMain::TAG_HELP_LAYER), nullptr);
    EXPECT_EQ(hostCalls("exitGame"), 0u);
    press(KeyCode::Back);
    EXPECT_EQ(hostCalls("exitGame"), 1u);
}

TEST_F(ControlsTest, ResetBringsTheFirstKeysBack)
{
    ControlsLayer* controls = openFromHelp();
    ASSERT_NE(controls, nullptr);
    controls->startRebind(6);
    press(KeyCode::letter('Q'));
    ASSERT_EQ(controls->getKeyText(6), "Q");
    for (int i = 0; i < InputSettings::BINDING_COUNT + 1; ++i) press(KeyCode::Down); // down to Reset
    press(KeyCode::Enter);
    EXPECT_EQ(controls->getKeyText(6), "W");
    EXPECT_EQ(InputSettings::keyFor(6), KeyCode::letter('W'));
}

TEST_F(ControlsTest, ASavedTableThatMakesNoSenseFallsBackToTheFirstKeys)
{
    const struct {
        int saved;
        int used;
    } cases[] = {
        {KeyCode::letter('J'), KeyCode::letter('J')},
        {9999, KeyCode::Space}, // no such key
        {-5, KeyCode::Space},
        {KeyCode::Back, KeyCode::Space}, // kept for the menus
        {KeyCode::Enter, KeyCode::Space},
        {KeyCode::PadA, KeyCode::Space}, // a pad's button is no key
    };
    for (const auto& c : cases) {
        KeyValueStore::shared().setIntegerForKey("INPUT_KEY_FIRE", c.saved);
        EXPECT_EQ(InputSettings::keyFor(2), c.used) << c.saved;
        EXPECT_EQ(InputSettings::actionForKey(c.used), PlayAction::Fire) << c.saved;
    }
    // The pad's buttons do not move with the keys.
    EXPECT_EQ(InputSettings::actionForKey(KeyCode::PadA), PlayAction::Fire);
    EXPECT_EQ(InputSettings::actionForKey(KeyCode::PadStart), PlayAction::Pause);
    EXPECT_EQ(InputSettings::rebind(0, KeyCode::PadA), InputSettings::Rebind::Refused);
    EXPECT_FALSE(InputSettings::pointAndClick()) << "drag and release is the default";
}

} // namespace
