// The scrolling table: where cells sit for each fill order and offset (the level list's 82 rows
// included), which cells get built, taps against drags, gliding, bouncing, touches outside the
// view, and a headless picture proving nothing is drawn outside it.
#include "engine/ui/TableView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Rows of given heights (or `count` rows of one height), each cell a coloured block; it records
// what the table asks and what the delegate hears.
class Rows final : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<float> heights;
    float width = 365;
    std::vector<Color4B> colours; // cell i gets colours[i % size]; none: an empty cell
    std::vector<ssize_t> built;   // indices asked for, in order
    std::vector<std::string> events;
    bool reuse = false;

    Size tableCellSizeForIndex(TableView*, ssize_t idx) override { return {width, heights[static_cast<size_t>(idx)]}; }
    ssize_t numberOfCellsInTableView(TableView*) override { return static_cast<ssize_t>(heights.size()); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override
    {
        built.push_back(idx);
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) cell = TableViewCell::create();
        if (!colours.empty())
            cell->addChild(FilledLayer::create(colours[static_cast<size_t>(idx) % colours.size()], width,
                                               heights[static_cast<size_t>(idx)]));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { note("unhighlight", cell); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;

private:
    void note(const char* what, TableViewCell* cell)
    {
        events.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }
};

// The level list: 82 rows 81 high, in a view (H/10 - 4) * 6 high for a visible height H of 720.
constexpr float kRow = 81;
constexpr float kLevelViewHeight = (720.0f / 10 - 4) * 6;
const Vec2 kTableOrigin{10, 155};

class TableViewTest : public SceneTest {
protected:
    TableView* makeTable(std::vector<float> heights, float viewHeight,
                         TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown)
    {
        rows.heights = std::move(heights);
        TableView* table = TableView::create(&rows, {rows.width, viewHeight});
        table->setDelegate(&rows);
        table->setVerticalFillOrder(order);
        table->setPosition(kTableOrigin);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
    TableView* makeLevelList() { return makeTable(std::vector<float>(82, kRow), kLevelViewHeight); }

    void touch(TouchPhase phase, Vec2 p) { frameLoop->getEventDispatcher()->dispatchTouch(phase, 0, p); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frameLoop->mainLoop(kDt);
    }
    // The built cells, by index.
    static std::vector<ssize_t> builtCells(TableView* table)
    {
        std::vector<ssize_t> out;
        for (ssize_t i = 0; i < table->numberOfCells(); ++i)
            if (table->cellAtIndex(i)) out.push_back(i);
        return out;
    }
    static std::vector<ssize_t> range(ssize_t first, ssize_t last)
    {
        std::vector<ssize_t> out;
        for (ssize_t i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    // Bottom edge of cell `idx` in the view's space.
    static float cellBottom(TableView* table, ssize_t idx)
    {
        TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? table->convertToNodeSpace(cell->convertToWorldSpace({0, 0})).y : -1e9f;
    }

    Rows rows;
};

TEST_F(TableViewTest, LevelListOffsetsPutTheRowsWhereTheLevelScreenCountsOnThem)
{
    ASSERT_FLOAT_EQ(kLevelViewHeight, 408);
    const struct {
        const char* what;
        Vec2 offset;
        ssize_t first, last; // rows built
        ssize_t row;
        float bottom; // that row's bottom edge in the view
    } cases[] = {
        {"level 5 current: second row from the bottom", {0, 81 * 5 - 6480}, 1, 6, 5, kRow},
        {"level 5: the row below it at the bottom", {0, 81 * 5 - 6480}, 1, 6, 6, 0},
        {"level 80 current, offset 0: second from the bottom", {0, 0}, 76, 81, 80, kRow},
        {"offset 0: the last spacer rests at the bottom", {0, 0}, 76, 81, 81, 0},
        {"view height minus content height: row 0 at the top", {0, 408 - 82 * 81}, 0, 5, 0, 408 - kRow},
        {"level 1 offset, past the top end, kept as given", {0, -6320}, 0, 3, 1, 160},
    };
    TableView* table = makeLevelList();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 408 - 82 * 81)) << "the first load shows the top";
    for (const auto& c : cases) {
        table->setContentOffset(c.offset, false);
        EXPECT_EQ(table->getContentOffset(), c.offset) << c.what;
        EXPECT_EQ(builtCells(table), range(c.first, c.last)) << c.what;
        EXPECT_FLOAT_EQ(cellBottom(table, c.row), c.bottom) << c.what;
    }
}

TEST_F(TableViewTest, CellsFollowTheFillOrderAndTheirOwnSizes)
{
    using Order = TableView::VerticalFillOrder;
    const std::vector<float> mixed{40, 100, 60, 20, 80}; // 300 in all, in a view 150 high
    const struct {
        const char* what;
        std::vector<float> heights;
        Order order;
        bool setOffset;
        Vec2 offset;
        ssize_t first, last;
        ssize_t row;
        float bottom;
    } cases[] = {
        {"top-down, first load: top of the list", mixed, Order::TopDown, false, {}, 0, 2, 0, 110},
        {"top-down, first load: row 2 across the bottom edge", mixed, Order::TopDown, false, {}, 0, 2, 2, -50},
        {"top-down, offset 0: the end of the list", mixed, Order::TopDown, true, {0, 0}, 2, 4, 4, 0},
        {"bottom-up, first load: row 0 at the bottom", mixed, Order::BottomUp, false, {}, 0, 2, 0, 0},
        {"bottom-up, first load: row 2 above the tall row 1", mixed, Order::BottomUp, false, {}, 0, 2, 2, 140},
        {"bottom-up, scrolled to the end", mixed, Order::BottomUp, true, {0, -150}, 2, 4, 4, 70},
        {"short list, top-down: rests at the top", {40, 40}, Order::TopDown, false, {}, 0, 1, 0, 110},
        {"short list, bottom-up: rests at the top too", {40, 40}, Order::BottomUp, false, {}, 0, 1, 1, 110},
    };
    for (const auto& c : cases) {
        TableView* table = makeTable(c.heights, 150, c.order);
        if (c.setOffset) table->setContentOffset(c.offset);
        EXPECT_EQ(builtCells(table), range(c.first, c.last)) << c.what;
        EXPECT_FLOAT_EQ(cellBottom(table, c.row), c.bottom) << c.what;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, OffsetRangeAndClamping)
{
    const struct {
        float contentHeight;
        bool bounceable;
        float asked, kept; // offset y asked for, offset y the view takes
    } cases[] = {
        {1000, false, -900, -600}, {1000, false, 50, 0},   {1000, false, -300, -300},
        {1000, true, -900, -900},  {1000, true, 50, 50},   // a bouncing view takes it as given
        {100, false, 0, 300},      {100, false, -50, 300}, // short content rests at the top
    };
    for (const auto& c : cases) {
        ScrollView* view = ScrollView::create({200, 400});
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({200, c.contentHeight});
        view->setBounceable(c.bounceable);
        view->setContentOffset({0, c.asked});
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.kept) << c.contentHeight << " " << c.asked;
        const float low = 400 - c.contentHeight;
        EXPECT_EQ(view->minContainerOffset(), Vec2(0, low));
        EXPECT_EQ(view->maxContainerOffset(), Vec2(0, std::max(0.0f, low)));
    }
}

TEST_F(TableViewTest, ATapReportsTheCellUnderItAndADragNever)
{
    // Level 5 current: row 6 spans 155..236 on screen, row 5 236..317, row 4 317..398.
    const struct {
        const char* what;
        Vec2 from, to;
        std::vector<std::string> events;
    } cases[] = {
        {"tap in row 5", {100, 280}, {100, 280}, {"highlight 5", "unhighlight 5", "touched 5"}},
        {"a wobble under the slop is still a tap",
         {100, 280},
         {104, 285},
         {"highlight 5", "unhighlight 5", "touched 5"}},
        {"moving past the slop is a drag", {100, 280}, {100, 288}, {"highlight 5", "unhighlight 5"}},
        {"ending in the next row is no tap", {100, 314}, {100, 319}, {"highlight 5", "unhighlight 5"}},
        {"ending outside the view is no tap", {100, 158}, {100, 152}, {"highlight 6", "unhighlight 6"}},
    };
    TableView* table = makeLevelList();
    for (const auto& c : cases) {
        table->setContentOffset({0, 81 * 5 - 6480});
        rows.events.clear();
        touch(TouchPhase::Began, c.from);
        touch(TouchPhase::Moved, c.to);
        touch(TouchPhase::Ended, c.to);
        EXPECT_EQ(rows.events, c.events) << c.what;
        frames(30); // let any motion settle
    }
}

TEST_F(TableViewTest, ADragMovesTheContentByTheDragAndGlidesOnAfterAFling)
{
    TableView* table = makeLevelList();
    const Vec2 start{0, 81 * 5 - 6480};
    table->setContentOffset(start);
    touch(TouchPhase::Began, {100, 200});
    for (int i = 1; i <= 5; ++i) {
        frames(1);
        touch(TouchPhase::Moved, {100, 200.0f + 20 * i});
        EXPECT_EQ(table->isDragging(), true);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, start.y + 20 * i) << "the content follows the finger";
    }
    touch(TouchPhase::Ended, {100, 300});
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 6", "unhighlight 6"}));
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(table->isTouchMoved());
    const float released = table->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, start.y + 100);

    frames(10);
    const float gliding = table->getContentOffset().y;
    EXPECT_GT(gliding, released + 50) << "it glides on at about 1200 units a second";
    int settled = 0;
    while (table->isScrolling() && settled < 600) {
        frames(1);
        ++settled;
    }
    EXPECT_LT(settled, 180) << "the glide dies down within three seconds";
    const float stopped = table->getContentOffset().y;
    EXPECT_GT(stopped, gliding);
    frames(30);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, stopped);

    // A finger that rests before letting go does not fling.
    touch(TouchPhase::Began, {100, 200});
    frames(1);
    touch(TouchPhase::Moved, {100, 260});
    frames(30);
    touch(TouchPhase::Ended, {100, 260});
    EXPECT_FALSE(table->isScrolling());
    EXPECT_FLOAT_EQ(table->getContentOffset().y, stopped + 60);
}

TEST_F(TableViewTest, AnAnimatedOffsetEasesThereAndATouchThatStopsMotionIsNoTap)
{
    TableView* table = makeLevelList();
    const float top = table->getContentOffset().y;
    rows.scrolls = 0;
    table->setContentOffset({0, 81 * 5 - 6480}, true);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top);
    frames(8);
    const float between = table->getContentOffset().y;
    EXPECT_GT(between, top);
    EXPECT_LT(between, 81 * 5 - 6480);
    frames(1);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 81 * 5 - 6480) << "there after 0.15 s";
    EXPECT_EQ(rows.scrolls, 9) << "the delegate hears every step";
    EXPECT_FALSE(table->isScrolling());

    table->setContentOffset({0, -3000}, true);
    frames(3);
    rows.events.clear();
    touch(TouchPhase::Began, {100, 300});
    touch(TouchPhase::Ended, {100, 300});
    EXPECT_TRUE(rows.events.empty()) << "it only stops the list";
    const float stopped = table->getContentOffset().y;
    frames(30);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, stopped);
    EXPECT_LT(stopped, -3000);
}

TEST_F(TableViewTest, PastTheEndsTheContentGivesWayAndSpringsBack)
{
    for (bool bounceable : {true, false}) {
        TableView* table = makeLevelList();
        table->setBounceable(bounceable);
        const float top = table->minContainerOffset().y;
        ASSERT_FLOAT_EQ(table->getContentOffset().y, top);
        // Pull the top of the list down by 100.
        touch(TouchPhase::Began, {100, 450});
        frames(1);
        touch(TouchPhase::Moved, {100, 350});
        EXPECT_FLOAT_EQ(table->getContentOffset().y, bounceable ? top - 50 : top) << bounceable;
        frames(20); // rest, so that letting go is no fling
        touch(TouchPhase::Ended, {100, 350});
        EXPECT_EQ(table->isScrolling(), bounceable);
        frames(11);
        if (bounceable) {
            EXPECT_LT(table->getContentOffset().y, top) << "still on its way back";
        }
        frames(1);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "back at the top after 0.2 s";
        EXPECT_FALSE(table->isScrolling());
        table->removeFromParent();
    }

    // Placed past the end by the caller, it stays until a touch lets go, then comes back.
    TableView* table = makeLevelList();
    table->setContentOffset({0, -6320});
    frames(30);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -6320);
    rows.events.clear();
    touch(TouchPhase::Began, {100, 200});
    touch(TouchPhase::Ended, {100, 200});
    EXPECT_EQ(rows.events.back(), "touched 3") << "a tap still counts";
    frames(12);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
}

TEST_F(TableViewTest, OnlyTouchesThatBeginInsideAVisibleViewAreTaken)
{
    // Something behind the list that takes every touch it is offered.
    std::vector<Vec2> behind;
    Node* back = Node::create();
    scene->addChild(back, -1);
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&](Touch* t) {
        behind.push_back(t->getLocation());
        return true;
    };
    frameLoop->getEventDispatcher()->addEventListenerWithSceneGraphPriority(catcher, back);

    Node* holder = Node::create();
    scene->addChild(holder);
    rows.heights.assign(10, 50);
    TableView* table = TableView::create(&rows, {200, 100});
    table->setDelegate(&rows);
    table->setPosition(20, 30); // in the holder
    holder->addChild(table);
    table->reloadData();

    const struct {
        const char* what;
        Vec2 holderAt;
        float holderScale;
        bool tableVisible, holderVisible;
        Vec2 point;
        bool taken;
    } cases[] = {
        {"inside", {0, 0}, 1, true, true, {120, 80}, true},
        {"left of it", {0, 0}, 1, true, true, {19, 80}, false},
        {"right of it", {0, 0}, 1, true, true, {221, 80}, false},
        {"below it", {0, 0}, 1, true, true, {120, 29}, false},
        {"above it", {0, 0}, 1, true, true, {120, 131}, false},
        {"hidden", {0, 0}, 1, false, true, {120, 80}, false},
        {"in a hidden parent", {0, 0}, 1, true, false, {120, 80}, false},
        {"parent moved and doubled: inside", {100, 100}, 2, true, true, {530, 320}, true},
        {"parent moved and doubled: beyond the old edge", {100, 100}, 2, true, true, {300, 200}, true},
        {"parent moved and doubled: outside", {100, 100}, 2, true, true, {545, 200}, false},
    };
    for (const auto& c : cases) {
        holder->setPosition(c.holderAt);
        holder->setScale(c.holderScale);
        holder->setVisible(c.holderVisible);
        table->setVisible(c.tableVisible);
        behind.clear();
        touch(TouchPhase::Began, c.point);
        touch(TouchPhase::Ended, c.point);
        EXPECT_EQ(behind.empty(), c.taken) << c.what;
    }
}

TEST_F(TableViewTest, OnlyCellsInViewAreBuiltAndLetGoCellsCanBeReused)
{
    TableView* table = makeLevelList();
    EXPECT_EQ(std::set<ssize_t>(rows.built.begin(), rows.built.end()), (std::set<ssize_t>{0, 1, 2, 3, 4, 5}));
    // Scroll the whole list through in small steps: every row is asked for once it comes into
    // view, and no more than a view's worth is ever alive.
    size_t mostAlive = 0;
    for (float y = table->minContainerOffset().y; y <= 0; y += 9) {
        rows.built.clear();
        table->setContentOffset({0, y});
        for (ssize_t idx : rows.built) {
            const float bottom = cellBottom(table, idx);
            EXPECT_TRUE(bottom < 408 && bottom + kRow > 0) << "row " << idx << " built out of view";
        }
        mostAlive = std::max(mostAlive, table->getContainer()->getChildrenCount());
    }
    EXPECT_LE(mostAlive, 7u);
    // Back to the top: rows are built anew.
    rows.built.clear();
    table->setContentOffset({0, table->minContainerOffset().y});
    EXPECT_EQ(rows.built.size(), 6u);

    // A data source that reuses cells gets the ones let go, with their index forgotten, and the
    // table keeps only a few spare.
    rows.reuse = true;
    TableViewCell* spare = table->dequeueCell();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->getIdx(), TableViewCell::INVALID_INDEX);
    EXPECT_EQ(spare->getParent(), nullptr);
    int spares = 1;
    while (table->dequeueCell()) ++spares;
    EXPECT_LE(spares, 8);

    // Updating a cell in view rebuilds just that one (here from the cell it let go).
    rows.built.clear();
    TableViewCell* before = table->cellAtIndex(3);
    table->updateCellAtIndex(3);
    table->updateCellAtIndex(40); // out of view: nothing to do
    EXPECT_EQ(rows.built, std::vector<ssize_t>{3});
    ASSERT_EQ(table->cellAtIndex(3), before);
    EXPECT_EQ(before->getIdx(), 3);
    EXPECT_FLOAT_EQ(cellBottom(table, 3), 408 - 4 * kRow);
}

TEST_F(TableViewTest, DrawsNothingOutsideItsView)
{
    frameLoop->setView(View::createHeadless(480, 720));
    frameLoop->setRenderingEnabled(true);

    // A level-list-like table with cells wider than its view, scrolled to the middle.
    rows.width = 250;
    rows.colours = {{220, 40, 40, 255}, {40, 200, 40, 255}};
    TableView* table = TableView::create(&rows, {200, 300});
    rows.heights.assign(82, kRow);
    table->setPosition(40, 200);
    scene->addChild(table);
    table->reloadData();
    table->setContentOffset({0, 81 * 40 - 6480});

    // A plain scroll view inside a parent that is moved and halved: a 200 x 200 window onto a
    // 400 x 400 blue block, 100 x 100 on screen at (300, 400).
    Node* holder = Node::create();
    holder->setPosition(300, 400);
    holder->setScale(0.5f);
    scene->addChild(holder);
    ScrollView* inner = ScrollView::create({200, 200});
    inner->setContentSize({400, 400});
    inner->getContainer()->addChild(FilledLayer::create({40, 40, 230, 255}, 400, 400));
    inner->setContentOffset({-100, -100});
    holder->addChild(inner);

    const std::string dir = ORBVOLLEY_TEST_OUTPUT;
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(frameLoop->saveScreenshot(dir + "/table.png", &error)) << error;

    // The colour at a design point (y up).
    auto at = [&](int x, int y) {
        Color4B c;
        EXPECT_TRUE(frameLoop->getRenderer()->readPixel(x, 719 - y, c));
        return c;
    };
    auto lit = [&](int x, int y) {
        const Color4B c = at(x, y);
        return c.r > 20 || c.g > 20 || c.b > 20;
    };
    const struct {
        int x, y;
        bool lit;
    } probes[] = {
        // the table: view 40..240 x 200..500
        {41, 201, true},
        {238, 498, true},
        {140, 350, true},
        {38, 350, false},
        {241, 350, false},
        {280, 350, false}, // cells reach to x = 290
        {140, 198, false},
        {140, 502, false},
        {140, 600, false},
        {140, 100, false},
        // the halved view: 300..400 x 400..500, its block would reach 450 x 550
        {301, 401, true},
        {398, 498, true},
        {402, 450, false},
        {440, 450, false},
        {350, 502, false},
        {350, 540, false},
        {350, 398, false},
    };
    for (const auto& p : probes) EXPECT_EQ(lit(p.x, p.y), p.lit) << p.x << "," << p.y;
    // Rows alternate inside the table: row 40 (red) sits second from the bottom.
    EXPECT_GT(at(140, 200 + 81 + 40).r, 200);
    EXPECT_GT(at(140, 200 + 40).g, 180);
    EXPECT_GT(at(350, 450).b, 200);
}

} // namespace
