// The aim guide.
#include "widgets/AimGuide.h"

#include "board/BoardSnapshot.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/DoubleColor.h"
#include "board/PlainBoard.h"
#include "board/Shot.h"
#include "engine/sprites/Sprite.h"

using namespace engine;

namespace {
constexpr uint8_t kDotOpacity = 210;
constexpr uint8_t kGhostOpacity = 120;
// The launcher's own dotted arrow reaches 210 units out: the guide takes over from there.
constexpr float kFirstDot = 214;
} // namespace

AimGuide* AimGuide::create() { return engine::create<AimGuide>(); }

// Traces on a copy and leaves the board untouched. An empty path is returned when the guide is
// off, no shot is loaded, or `touch` lies on the launcher, which gives no direction.
AimPrediction AimGuide::predict(const BubbleList& board, Vec2 touch, AimGuideMode mode)
{
    AimPrediction out;
    const Shot* shot = board.getCurrentShot();
    const Vec2 launcher = board.getLauncherPosition();
    if (mode == AimGuideMode::Off || !shot || (touch - launcher).length() <= 0) return out;
    boardrules::PlannedShot planned;
    planned.kind = shot->getType();
    if (const auto* pair = dynamic_cast<const DoubleColor*>(shot)) {
        planned.firstColour = pair->getFirstColour();
        planned.secondColour = pair->getSecondColour();
    }
    const boardrules::PlainBoard plain = board.snapshot().board;
    boardrules::TraceOptions options;
    // The trace writes its points straight into the result through this pointer.
    options.path = &out.path;
    if (mode == AimGuideMode::FirstBounce) options.maxWallBounces = 0;
    const boardrules::ShotResult result = boardrules::traceShot(plain, launcher, touch, planned, options);
    // Makes the launcher the first point, from which showFor measures its distances.
    out.path.insert(out.path.begin(), launcher);
    if (mode == AimGuideMode::Landing && result.end == boardrules::ShotEnd::Landed &&
        plain.inside(result.cell.row, result.cell.col)) {
        out.landing = true;
        out.cell = result.cell;
        // The shot is placed on a second copy and the position read from there, so `plain` stays
        // as it was traced.
        boardrules::PlainBoard now = plain;
        now.place(result.cell.row, result.cell.col, planned.kind);
        out.cellPosition = now.at(result.cell.row, result.cell.col).position;
    }
    return out;
}

// Sprites are reused from call to call: dots are added only when the path needs more than there
// are, and the surplus is hidden.
void AimGuide::showFor(const BubbleList& board, Vec2 touch)
{
    shown = predict(board, touch, GameSettings::getInstance()->getAimGuide());
    // Dots at even steps along the way, as far as it goes.
    size_t used = 0;
    // `along` is the next dot's distance from the launcher, `start` the distance at which the
    // current stretch begins. Spacing carries on around corners: with stretches of 300 and 100,
    // dots fall at 214, 232, 250, 268 and 286, and the next, at 304, lies 4 units into the second.
    float along = kFirstDot, start = 0;
    for (size_t i = 1; i < shown.path.size() && used < MOST_DOTS; ++i) {
        const Vec2 a = shown.path[i - 1], b = shown.path[i];
        const float length = (b - a).length();
        while (along <= start + length && used < MOST_DOTS) {
            const Vec2 at = a + (b - a) * ((along - start) / length);
            if (used == dots.size()) {
                Sprite* dot = Sprite::create("Options/Guide_Dot.png");
                // Without a picture this stretch gets no more dots; a null must not enter `dots`,
                // whose entries are used unchecked.
                if (!dot) break;
                dot->setOpacity(kDotOpacity);
                addChild(dot);
                dots.push_back(dot);
            }
            dots[used]->setPosition(at);
            dots[used]->setVisible(true);
            ++used;
            along += DOT_SPACING;
        }
        start += length;
    }
    // Hides dots left over from a longer path.
    for (size_t i = used; i < dots.size(); ++i) dots[i]->setVisible(false);

    if (!shown.landing) {
        if (ghost) ghost->setVisible(false);
        return;
    }
    // Not null here: predict sets `landing` only when there is a shot.
    const Shot* shot = board.getCurrentShot();
    std::string picture = bubblekind::shotPicture(shot->getType());
    if (const auto* pair = dynamic_cast<const DoubleColor*>(shot))
        picture = bubblekind::pairPicture(bubblekind::pairIndexOf(pair->getFirstColour(), pair->getSecondColour()));
    // Compared by name, so moving the aim does not rebuild the ghost each time.
    if (picture != ghostPicture) {
        if (ghost) removeChild(ghost, true);
        ghost = Sprite::create(picture);
        // Noted even if the sprite could not be made, so a missing picture is not asked for again
        // on the next call.
        ghostPicture = picture;
        if (ghost) {
            ghost->setOpacity(kGhostOpacity);
            addChild(ghost, -1);
        }
    }
    if (ghost) {
        ghost->setPosition(shown.cellPosition);
        ghost->setVisible(true);
    }
}

void AimGuide::hide()
{
    // Empties what getShown reports; the sprites stay as children for the next showFor.
    shown = {};
    for (Sprite* dot : dots) dot->setVisible(false);
    if (ghost) ghost->setVisible(false);
}
