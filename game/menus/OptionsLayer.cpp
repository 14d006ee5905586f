// The options screen.
#include "menus/OptionsLayer.h"

#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/ControlsLayer.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"
#include "services/InputSettings.h"

#include <algorithm>
#include <cmath>

using namespace engine;

// --- The rows that belong to the keyboard and pad controls ----------------------------------------
// The Controls screen and the "point and click" mouse mode live with the keyboard and pad code;
// these are the only places the options screen reaches them.
namespace controls {
// Shows the settings as a column of rows, each a button that steps through values or a volume
// slider, with a Back button below. init describes the rows as functions that read and write
// GameSettings or InputSettings, and addChoiceRow or addSliderRow turns each description into a
// Row. After a change, refresh reads the setting back, so no row keeps a value of its own. A touch
// is offered to the sliders first, through sliderAt and drag, and otherwise to the menu. onEnter
// and onExit maintain openLayer, on which open, getOpen and closeOpen depend.
bool hasControlsScreen() { return true; }
// The search by tag keeps a second request from stacking another controls screen on the first.
// Without a parent nothing happens.
void openControlsScreen(Node* over)
{
    // Above the options screen, in the same scene, so that leaving it shows the options again.
    if (Node* scene = over->getParent())
        if (!scene->getChildByTag(ControlsLayer::TAG))
            scene->addChild(ControlsLayer::create(), over->getLocalZOrder() + 1, ControlsLayer::TAG);
}
bool hasPointAndClick() { return true; }
bool pointAndClick() { return InputSettings::pointAndClick(); }
void setPointAndClick(bool on) { InputSettings::setPointAndClick(on); }
} // namespace controls

namespace {

constexpr const char* kNameFont = "Help/title.fnt";
constexpr const char* kValueFont = "Help/info.fnt";
constexpr float kNameScale = 0.62f;
constexpr float kValueScale = 0.8f;
constexpr float kNameX = 46;     // left end of the row names
constexpr float kControlX = 360; // centre of the value buttons and sliders
constexpr float kChoiceScale = 0.86f;
constexpr float kTrackScale = 0.62f; // the slider's 200-pixel track drawn 124 units wide
constexpr float kSliderStep = 5;     // volumes go in steps of 5 %
constexpr Color4B kShade{12, 6, 40, 150};

const char* onOff(bool on) { return on ? "On" : "Off"; }

// Set in onEnter and cleared in onExit, so it follows the layer's time in the scene and not its
// creation.
OptionsLayer* openLayer = nullptr; // the screen on show, not owned

} // namespace

OptionsLayer* OptionsLayer::create() { return engine::create<OptionsLayer>(); }

OptionsLayer* OptionsLayer::getOpen() { return openLayer; }

// Returns the screen already on show instead of adding a second, and null when no scene is
// running. openLayer is not set here but by onEnter, once the layer is part of the running scene.
OptionsLayer* OptionsLayer::open()
{
    if (openLayer) return openLayer;
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    OptionsLayer* layer = create();
    if (layer) scene->addChild(layer, Z_ORDER, TAG_OPTIONS);
    return layer;
}

// The result tells the caller whether there was a screen to close, so that a back key handler can
// stop there instead of going on to leave the game.
bool OptionsLayer::closeOpen()
{
    if (!openLayer) return false;
    openLayer->close();
    return true;
}

bool OptionsLayer::init()
{
    if (!BaseLayer::init()) return false;
    const Vec2 c = VisibleRect::center();
    const float top = VisibleRect::top().y;

    // The screen under it dims; the panel and title stand where the pause popup has its own, so
    // the options cover it exactly.
    const Rect visible = VisibleRect::getVisibleRect();
    if (FilledLayer* shade = FilledLayer::create(kShade, visible.size.width, visible.size.height)) {
        shade->setPosition(visible.origin);
        addChild(shade, -1);
    }
    Sprite* panel = Sprite::create("popup_bg.png");
    // The panel is required, the title is not: a missing title leaves the screen usable.
    if (!panel) return false;
    panel->setPosition(c);
    panel->setScaleY(winScaleY);
    addChild(panel, 0);
    Sprite* title = Sprite::create("showText/Txt_Title_Options.png");
    // The rows are placed from the title's height, so without a title 76 takes its place and the
    // layout stays much the same.
    const float th = title ? title->getContentSize().height : 76;
    if (title) {
        title->setPosition(c.x, top - th / 2 - 100);
        addChild(title, 3);
    }

    GameSettings* settings = GameSettings::getInstance();
    // A row fills either show and press or level and setLevel; a filled level is what marks a
    // slider. The rows are collected before any is built, because their spacing depends on how
    // many there are and the last two are optional.
    struct Pending {
        std::string name;
        std::function<std::string()> show;
        std::function<void()> press;
        std::function<int()> level;
        std::function<void(int)> setLevel;
    };
    std::vector<Pending> pending;
    pending.push_back({"Aim guide",
                       [settings] {
                           switch (settings->getAimGuide()) {
                           case AimGuideMode::Off: return std::string("Off");
                           case AimGuideMode::FirstBounce: return std::string("To bounce");
                           case AimGuideMode::Landing: return std::string("To landing");
                           }
                           // Reached by a mode that matches none of the cases; the button then has
                           // an empty text.
                           return std::string();
                       },
                       [settings] {
                           // Steps to the next mode and from the last back to the first. This
                           // counts on the modes being numbered 0, 1 and 2, so a new mode needs
                           // the 3 changed and a case added above.
                           settings->setAimGuide(
                               static_cast<AimGuideMode>((static_cast<int>(settings->getAimGuide()) + 1) % 3));
                       },
                       {},
                       {}});
    pending.push_back({"Creep speed",
                       [settings] { return std::to_string(settings->getCreepPercent()) + " %"; },
                       [settings] {
                           const int now = settings->getCreepPercent();
                           // Goes from 100 to 75 to 50 and back to 100. Any other stored value
                           // also goes to 100, which brings it back into the cycle.
                           settings->setCreepPercent(now == 100 ? 75 : now == 75 ? 50 : 100);
                       },
                       {},
                       {}});
    pending.push_back({"Music volume",
                       {},
                       {},
                       [settings] { return settings->getMusicVolume(); },
                       [settings](int v) { settings->setMusicVolume(v); }});
    pending.push_back({"Effects volume",
                       {},
                       {},
                       [settings] { return settings->getEffectsVolume(); },
                       [settings](int v) { settings->setEffectsVolume(v); }});
    pending.push_back({"Reduced effects",
                       [settings] { return std::string(onOff(settings->isReducedEffects())); },
                       [settings] { settings->setReducedEffects(!settings->isReducedEffects()); },
                       {},
                       {}});
    pending.push_back({"Fullscreen",
                       [settings] { return std::string(onOff(settings->isFullscreen())); },
                       [settings] { settings->setFullscreen(!settings->isFullscreen()); },
                       {},
                       {}});
    pending.push_back({"Pause on focus loss",
                       [settings] { return std::string(onOff(settings->isPauseOnFocusLoss())); },
                       [settings] { settings->setPauseOnFocusLoss(!settings->isPauseOnFocusLoss()); },
                       {},
                       {}});
    if (controls::hasPointAndClick())
        pending.push_back({"Point and click",
                           [] { return std::string(onOff(controls::pointAndClick())); },
                           [] { controls::setPointAndClick(!controls::pointAndClick()); },
                           {},
                           {}});
    if (controls::hasControlsScreen())
        pending.push_back(
            {"Controls", [] { return std::string("Show"); }, [this] { controls::openControlsScreen(this); }, {}, {}});

    // The rows fill the panel from under the title down to the Back button, however tall the
    // screen is; the panel's body reaches 240 units below its centre at 720 units high.
    const float panelBottom = c.y - 240 * winScaleY;
    const float backY = panelBottom + 44;
    const float firstY = top - 100 - th - 26;
    const float lastY = backY + 62;
    // On a screen 960 high, with a vertical scale of 1 and a title of 76, the first row is at 758
    // and the last at 346, so nine rows are 412 / 8 = 51.5 apart. The test avoids dividing by zero
    // when there is a single row.
    const float pitch = pending.size() > 1 ? (firstY - lastY) / static_cast<float>(pending.size() - 1) : 0;

    // Made before the rows, since addChoiceRow adds its buttons to it.
    menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 4);
    rows.reserve(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const float y = firstY - pitch * static_cast<float>(i);
        if (Sprite* plate = Sprite::create("Options/Row.png")) {
            plate->setPosition(c.x, y);
            // The plate shrinks with the spacing and leaves a gap of 2 units: a pitch of 42 gives
            // 40 / 50 = 0.8, while 51.5 would give 0.99 and is held at 0.9.
            plate->setScale(0.96f, std::min(0.9f, (pitch - 2) / 50));
            addChild(plate, 1);
        }
        Pending& p = pending[i];
        if (p.level) addSliderRow(p.name, y, std::move(p.level), std::move(p.setLevel));
        else addChoiceRow(p.name, y, std::move(p.show), std::move(p.press));
    }

    backItem = MenuItemImage::create("SelectLevel/Btn_Back.png", "SelectLevel/Btn_Back.png",
                                     [this](RefCounted*) { close(); });
    if (backItem) {
        backItem->setPosition(c.x, backY);
        menu->addChild(backItem);
    }
    return true;
}

// Returns null when the label cannot be made; the row then works without a name, as refresh checks
// for it.
Label* OptionsLayer::addRowName(const std::string& name, float y)
{
    Label* label = Label::createWithBMFont(kNameFont, name);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setScale(kNameScale);
    label->setPosition(kNameX, y);
    addChild(label, 3);
    return label;
}

void OptionsLayer::addChoiceRow(const std::string& name, float y, std::function<std::string()> show,
                                std::function<void()> press)
{
    Row row;
    row.name = name;
    row.label = addRowName(name, y);
    row.show = std::move(show);
    row.press = std::move(press);
    // The place this row will have after the push_back at the end. The button keeps the index and
    // not an address, because row is a local that is moved into the vector.
    const size_t index = rows.size();
    row.choice = MenuItemImage::create("Options/Btn_Choice.png", "Options/Btn_Choice.png", [this, index](RefCounted*) {
        GameSoundManage::getInstance()->playSound(SOUND_CLICK);
        Row& r = rows[index];
        r.press();
        // Redrawn after the press, so the text shows the setting as it was stored.
        refresh(r);
    });
    if (row.choice) {
        row.choice->setScale(kChoiceScale);
        row.choice->setPosition(kControlX, y);
        menu->addChild(row.choice);
        const Size size = row.choice->getContentSize();
        row.value = Label::createWithBMFont(kValueFont, "");
        if (row.value) {
            row.value->setAnchorPoint({0.5f, 0.5f});
            // The label is a child of the scaled button, so dividing by the button's scale cancels
            // it: 0.8 / 0.86 is about 0.93, which times 0.86 is drawn at 0.8 again.
            row.value->setScale(kValueScale / kChoiceScale);
            row.value->setPosition(size.width / 2, size.height / 2 + 1);
            row.choice->addChild(row.value, 10);
        }
    }
    rows.push_back(std::move(row));
    // Works on the stored row, since the local one has been moved from.
    refresh(rows.back());
}

void OptionsLayer::addSliderRow(const std::string& name, float y, std::function<int()> level,
                                std::function<void(int)> setLevel)
{
    Row row;
    row.name = name;
    row.label = addRowName(name, y);
    row.level = std::move(level);
    row.setLevel = std::move(setLevel);
    row.track = Sprite::create("Options/Slider_Track.png");
    row.fill = Sprite::create("Options/Slider_Fill.png");
    row.knob = Sprite::create("Options/Slider_Knob.png");
    if (row.track && row.fill && row.knob) {
        row.track->setScale(kTrackScale);
        row.track->setPosition(kControlX, y);
        addChild(row.track, 2);
        // Anchored at its left end, so a wider cut grows to the right from the start of the track.
        // For the 200-pixel track that start is 360 - 124 / 2 = 298.
        row.fill->setAnchorPoint({0, 0.5f});
        row.fill->setScale(kTrackScale);
        row.fill->setPosition(kControlX - row.track->getContentSize().width * kTrackScale / 2, y);
        addChild(row.fill, 3);
        row.knob->setScale(0.8f);
        addChild(row.knob, 4);
    }
    rows.push_back(std::move(row));
    refresh(rows.back());
}

// Brings a row's picture in line with its setting, for both kinds: a button row gets its text and
// leaves at the check for slider parts, a slider row gets its fill, knob and label. It changes no
// setting, so it can be called at any time.
void OptionsLayer::refresh(Row& row)
{
    if (row.value && row.show) row.value->setString(row.show());
    if (!row.track || !row.fill || !row.knob || !row.level) return;
    const int level = std::clamp(row.level(), 0, 100);
    const Size track = row.track->getContentSize();
    const float fraction = static_cast<float>(level) / 100.0f;
    // The fill is cut, not squeezed, so its rounded end stays round.
    row.fill->setTextureRect(Rect(0, 0, std::max(1.0f, track.width * fraction), track.height));
    // The cut is kept at least 1 pixel wide, so at level 0 the fill is hidden to avoid a sliver at
    // the left end.
    row.fill->setVisible(level > 0);
    const float left = row.track->getPositionX() - track.width * kTrackScale / 2;
    // At 30 % on a track 124 units wide that starts at 298, the knob stands at 298 + 37.2 = 335.2.
    row.knob->setPosition(left + track.width * kTrackScale * fraction, row.track->getPositionY());
    // The percentage goes into the label alone, as in "Music volume 30 %". row.name stays
    // unchanged, because rowNamed looks rows up by it.
    if (row.label) row.label->setString(row.name + " " + std::to_string(level) + " %");
}

// Matches the whole name exactly and gives null for an unknown one. The pointer leads into rows
// and stays valid because no row is added after init.
OptionsLayer::Row* OptionsLayer::rowNamed(const std::string& name)
{
    for (Row& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

const OptionsLayer::Row* OptionsLayer::rowNamed(const std::string& name) const
{
    for (const Row& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

MenuItemImage* OptionsLayer::getChoice(const std::string& name) const
{
    const Row* row = rowNamed(name);
    return row ? row->choice : nullptr;
}

// Empty for an unknown name and also for a slider, which has no value label.
std::string OptionsLayer::getChoiceText(const std::string& name) const
{
    const Row* row = rowNamed(name);
    return row && row->value ? row->value->getString() : std::string();
}

// Turns the fraction into a point on the track and passes it to drag, so the same rounding and
// limits apply as for a finger: 0.33 sets 35 %, and 1.5 sets 100 %. Unknown names and button rows
// are ignored.
void OptionsLayer::slideTo(const std::string& name, float fraction)
{
    Row* row = rowNamed(name);
    if (!row || !row->track) return;
    const float width = row->track->getContentSize().width * kTrackScale;
    drag(*row, {row->track->getPositionX() - width / 2 + width * fraction, row->track->getPositionY()});
}

OptionsLayer::Row* OptionsLayer::sliderAt(Vec2 at)
{
    for (Row& row : rows) {
        if (!row.track) continue;
        // For a track drawn 124 units wide the test accepts 62 + 16 = 78 units to either side of
        // its centre and 20 above or below.
        const float width = row.track->getContentSize().width * kTrackScale;
        // The knob reaches a little past the track's ends and above and below it.
        if (std::fabs(at.x - row.track->getPositionX()) <= width / 2 + 16 &&
            std::fabs(at.y - row.track->getPositionY()) <= 20)
            return &row;
    }
    return nullptr;
}

// Needs a slider row, as the track and the level functions are used unchecked; sliderAt and
// slideTo pass on rows that have a track.
void OptionsLayer::drag(Row& row, Vec2 at)
{
    const float width = row.track->getContentSize().width * kTrackScale;
    const float left = row.track->getPositionX() - width / 2;
    // A touch may start up to 16 units beyond the track and then wander anywhere, so positions
    // past either end count as 0 or 100 %.
    const float fraction = std::clamp((at.x - left) / width, 0.0f, 1.0f);
    // Rounds to the nearest step: a touch at 341 on a track from 298 to 422 is 34.7 %, or 6.9
    // steps, which becomes 7 steps and so 35 %.
    const int level = static_cast<int>(std::lround(fraction * 100 / kSliderStep) * kSliderStep);
    // A moving finger reports many points within one step; stopping here spares the settings a
    // write and the row a redraw for each of them.
    if (level == row.level()) return;
    row.setLevel(level);
    refresh(row);
}

void OptionsLayer::close()
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // Removal may drop the last reference, and onExit runs during it, so the layer is held until
    // this method is done.
    RefPtr<OptionsLayer> keep(this);
    if (Node* parent = getParent()) parent->removeChild(this, true);
}

void OptionsLayer::onEnter()
{
    BaseLayer::onEnter();
    openLayer = this;
    // The check keeps one listener per stay on screen; onExit clears the pointer, so entering
    // again registers a new one.
    if (!touchListener) touchListener = listenForDialogTouches(this);
}

void OptionsLayer::onExit()
{
    if (touchListener) {
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    menuTouches.reset();
    // Points into rows and belongs to a touch whose end will no longer arrive here, so a later
    // stay must not start out dragging.
    dragging = nullptr;
    // Compared first, so that a screen leaving late does not wipe the entry of another that has
    // entered since.
    if (openLayer == this) openLayer = nullptr;
    BaseLayer::onExit();
}

bool OptionsLayer::onTouchBegan(Touch* touch)
{
    // Sliders are asked before the menu. The choice made here lasts for the whole touch: while
    // dragging is set, moves and the release go to that slider even when the finger leaves it.
    dragging = sliderAt(touch->getLocation());
    if (dragging) {
        // The knob jumps to the finger at once, so a plain tap on the track sets the level too.
        drag(*dragging, touch->getLocation());
        return true;
    }
    return menuTouches.began(menu, touch);
}

void OptionsLayer::onTouchMoved(Touch* touch)
{
    if (dragging) drag(*dragging, touch->getLocation());
    else menuTouches.moved(menu, touch);
}

void OptionsLayer::onTouchEnded(Touch* touch)
{
    RefPtr<OptionsLayer> keep(this); // Back takes the screen away
    if (dragging) {
        // Takes the release point as well, in case it differs from the last reported move.
        drag(*dragging, touch->getLocation());
        dragging = nullptr;
        // One click when the finger lets go, at the new effects level.
        GameSoundManage::getInstance()->playSound(SOUND_CLICK);
        return;
    }
    menuTouches.ended(menu, touch);
}

void OptionsLayer::onTouchCancelled(Touch* touch)
{
    // The level reached so far stays set, as drag stores it on the way; a cancelled touch just
    // ends without the click.
    dragging = nullptr;
    menuTouches.cancelled(menu, touch);
}
