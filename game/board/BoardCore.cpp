// The kind table and the order in which a touch's rules are tried.
#include "board/BoardCore.h"

#include <array>

namespace boardrules {

// A touch is sorted by the two kinds alone, with the first matching test winning, and the per-kind
// table answers what the tests leave open. The order matters: a bomb that touches the key frees it
// instead of blasting, and a steel ball meets a laser by its own rule.
ContactRule contactRule(int shotKind, int touchedKind)
{
    if (touchedKind == KIND_KEY) return ContactRule::Key;
    if (shotKind == KIND_BOMB || touchedKind == KIND_BOMB || shotKind == KIND_FIRE || touchedKind == KIND_FIRE)
        return ContactRule::Blast;
    if (shotKind == KIND_STEEL) return ContactRule::Steel;
    if (bubblekind::isLaser(touchedKind)) return ContactRule::Laser;
    if (kindRule(touchedKind).popsWhenTouched) return ContactRule::Pop;
    return ContactRule::Land;
}

namespace {

std::array<KindRule, KIND_COUNT> makeTable()
{
    // Kinds not set below keep the defaults: no coins, no motion and all flags false.
    std::array<KindRule, KIND_COUNT> t{};
    t[KIND_WALL_STONE].blastProof = true;
    t[KIND_WALL_IRON].blastProof = t[KIND_WALL_IRON].stopsBeam = true;
    t[KIND_WALL_DIAMOND].blastProof = t[KIND_WALL_DIAMOND].stopsBeam = true;
    t[KIND_SHADOW].popsWhenTouched = true;
    t[KIND_SHADOW].comboOncePop = true;
    t[KIND_COIN] = {.coins = 10, .popsWhenTouched = true, .leavesAtOnce = true, .comboOncePop = true};
    t[KIND_BOX] = {.coins = 20, .popsWhenTouched = true, .leavesAtOnce = true, .comboEveryPop = true};
    t[KIND_WALL_RISE] = {.motion = MotionFlag::MoveUp, .popsWhenTouched = true, .leavesAtOnce = true};
    t[KIND_WALL_FALL] = {.motion = MotionFlag::MoveDown, .popsWhenTouched = true, .leavesAtOnce = true};
    return t;
}

} // namespace

const KindRule& kindRule(int kind)
{
    static const std::array<KindRule, KIND_COUNT> table = makeTable();
    static const KindRule none{};
    // An out-of-range kind such as -1 gets the default row. Both rows are static, so the returned
    // reference stays valid.
    return kind >= 0 && kind < KIND_COUNT ? table[static_cast<size_t>(kind)] : none;
}

} // namespace boardrules
