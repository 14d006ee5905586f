// The card of a kind met for the first time.
#include "dialogs/NewKindCard.h"

#include "board/BubbleMap.h"
#include "dialogs/DialogTouches.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "menus/HelpListLayer.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"

#include <algorithm>
#include <utility>

using namespace engine;

// Picks the help entries a map calls for that have no saved mark yet, then pages through them as
// cards over the board. entriesToShow makes the list, create and init take it over, and showPage
// builds the card at index shown. A lifted finger reaches turn, which saves the mark, advances the
// index and either rebuilds the page or runs the callback and removes the layer.
bool NewKindCard::enabled = false;

void NewKindCard::setEnabled(bool on) { enabled = on; }

bool NewKindCard::isEnabled() { return enabled; }

std::string NewKindCard::seenKey(int entry)
{
    const HelpListLayer::Entry* e = HelpListLayer::entryAt(entry);
    return e ? std::string("SEEN_") + e->titleKey : std::string();
}

std::vector<int> NewKindCard::entriesToShow(const BubbleMap& map)
{
    // Slot 0 takes whatever entryForKind maps to 0 and is skipped below, since entries count from
    // 1. A kind on twenty cells sets the same flag twenty times, so its entry is listed once.
    std::vector<bool> onMap(HelpListLayer::ENTRY_COUNT + 1, false);
    for (int r = 0; r < map.getRowCount(); ++r)
        for (int c = 0; c < map.getColCount(); ++c)
            onMap[static_cast<size_t>(HelpListLayer::entryForKind(map.getBubble(r, c)))] = true;
    std::vector<int> out;
    GameSaveManage* save = GameSaveManage::getInstance();
    for (int entry = 1; entry <= HelpListLayer::ENTRY_COUNT; ++entry)
        if (onMap[static_cast<size_t>(entry)] && save->getIntSaveForKey(seenKey(entry), 0) == 0) out.push_back(entry);
    return out;
}

NewKindCard* NewKindCard::create(std::vector<int> entries, std::function<void()> onDone)
{
    return engine::create<NewKindCard>(std::move(entries), std::move(onDone));
}

bool NewKindCard::init(std::vector<int> list, std::function<void()> done)
{
    // The empty list is refused here because showPage reads entries[0] straight away.
    if (!BaseLayer::init() || list.empty()) return false;
    entries = std::move(list);
    onDone = std::move(done);
    // The board stays in sight, dimmed, under the card.
    if (Sprite* veil = Sprite::create("popup_bg.png")) {
        const Size s = veil->getContentSize();
        veil->setPosition(VisibleRect::center());
        if (s.width > 0 && s.height > 0) {
            // A fifth larger than the visible area: with 480 visible and a picture 240 wide the
            // scale is 2.4, drawn 576 wide.
            veil->setScaleX(visibleSize.width / s.width * 1.2f);
            veil->setScaleY(visibleSize.height / s.height * 1.2f);
        }
        veil->setColor(Color3B{0, 0, 0});
        veil->setOpacity(150);
        addChild(veil, 0);
    }
    showPage();
    return true;
}

void NewKindCard::onEnter()
{
    BaseLayer::onEnter();
    if (!touchListener) touchListener = listenForDialogTouches(this);
}

// The card: a heading, the help entry and a line saying what a tap does, centred on the screen.
void NewKindCard::showPage()
{
    // The old card goes with all its children; page must be replaced at once, as it holds no
    // reference of its own.
    if (page) page->removeFromParent();
    page = Node::create();
    page->setCascadeOpacityEnabled(true);
    addChild(page, 1);
    const HelpListLayer::Entry* entry = HelpListLayer::entryAt(entries[shown]);
    if (!entry) return;
    const Vec2 C = VisibleRect::center();

    Node* help = Node::create();
    help->setCascadeOpacityEnabled(true);
    const Size size = HelpListLayer::addEntryTo(help, *entry);
    // Everything else hangs off this position. With C.y 400 and an entry 200 high, help sits at
    // 340, the title at 568, the hint at 312, and the panel spans 282 to 604.
    help->setPosition(C.x - size.width / 2, C.y - size.height / 2 + 40);
    page->addChild(help, 1);

    const bool several = entries.size() > 1;
    const std::string heading = several ? "New on the board! " + std::to_string(shown + 1) + "/" +
                                              std::to_string(entries.size())
                                        : std::string("New on the board!");
    Label* title = Label::createWithBMFont("Help/title.fnt", heading);
    title->setScale(0.8f);
    title->setPosition(C.x, help->getPositionY() + size.height + 28);
    page->addChild(title, 1);

    // The panel behind it all; the banner crosses its side edges as a ribbon.
    if (Sprite* panel = Sprite::create("popup_bg.png")) {
        const Size s = panel->getContentSize();
        const float top = title->getPositionY() + 36, bottom = help->getPositionY() - 58;
        panel->setPosition(C.x, (top + bottom) / 2);
        // Stretches the picture to 1/0.86 of the span: a span of 430 is drawn 500 high.
        if (s.height > 0) panel->setScaleY((top - bottom) / (s.height * 0.86f));
        page->addChild(panel, 0);
    }

    const bool last = shown + 1 >= entries.size();
    Label* hint = Label::createWithBMFont("Help/info.fnt", last ? "Tap to play" : "Tap for the next one");
    hint->setScale(0.7f);
    hint->setPosition(C.x, help->getPositionY() - 28);
    page->addChild(hint, 1);
    hint->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.6f, 120), FadeTo::create(0.6f, 255)})));
}

void NewKindCard::turn()
{
    // A further call after the last card, even from within onDone, ends here, so nothing is saved
    // or run twice.
    if (shown >= entries.size()) return;
    GameSaveManage::getInstance()->setIntSaveForKey(seenKey(entries[shown]), 1);
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    ++shown;
    if (shown < entries.size()) {
        showPage();
        return;
    }
    RefPtr<NewKindCard> keep(this); // removal may drop the last reference
    if (onDone) {
        // Moved to a local first, so the member is already empty while the callback runs.
        std::function<void()> done = std::move(onDone);
        onDone = nullptr;
        done();
    }
    removeFromParent();
}
