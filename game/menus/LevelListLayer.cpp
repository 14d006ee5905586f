// The scrolling list of levels.
#include "menus/LevelListLayer.h"

#include "app/SceneManage.h"
#include "board/BoardRules.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableKeyFocus.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"
#include "services/ReplayFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace engine;

namespace {

// The row pitch the opening offsets are worked out for: rows are Level_Done.png's 99 pixels
// less 18.
constexpr float kRowPitch = 81;

// Codes 44 to 57 make 14 glyphs, so text outside that range has no picture here; formatScore keeps
// to digits, a comma and a possible minus sign (45), which all fall inside it. '0' is code 48 and
// so the fifth glyph, four cells or 48 pixels along the strip.
Label* scoreLabel(const std::string& text)
{
    // The strip holds ',' (code 44) and the following characters up to '9', 12 x 19 each.
    Label* label = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, 44);
    label->setString(text);
    return label;
}

// A static inside the function is built at its first use, so the folder can be set before any list
// exists, whatever the order of start-up.
std::string& ownLevelFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

// Applies to lists created afterwards: init reads the folder once, and a list already on show
// keeps the files it found.
void LevelListLayer::setOwnLevelFolder(const std::string& folder) { ownLevelFolder() = folder; }

std::vector<std::string> LevelListLayer::ownLevelFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    // The error-code overloads turn a missing or unreadable folder into an empty list instead of
    // an exception. The extension test is exact, so "a.TMX" is passed over.
    std::vector<std::string> files;
    std::error_code ec;
    if (folder.empty()) return files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tmx" && it->is_regular_file(ec)) files.push_back(it->path().string());
    // A directory is walked in no particular order, so the sort has to come before the cut, or a
    // different 200 files could remain from one run to the next. The order is by character, which
    // puts "level10.tmx" before "level2.tmx".
    std::sort(files.begin(), files.end());
    if (files.size() > MAX_OWN_LEVELS) files.resize(MAX_OWN_LEVELS);
    return files;
}

LevelListLayer* LevelListLayer::create() { return engine::create<LevelListLayer>(); }

LevelListLayer::LevelListLayer() = default;

LevelListLayer::~LevelListLayer()
{
    // The table may outlive us for a moment (the pool); it must not call back.
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

bool LevelListLayer::init()
{
    if (!BaseLayer::init()) return false;
    // Measured before the table is made, because the view's width and the size of every cell come
    // from these two fields. They stay 0 if the picture cannot be loaded.
    if (Texture2D* done = FrameLoop::getInstance()->getTextureCache()->addImage("SelectLevel/Level_Done.png")) {
        rowBaseWidth = done->getContentSize().width;
        rowBaseHeight = done->getContentSize().height;
    }
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float w = visibleSize.width, h = visibleSize.height;

    // On a visible height of 960 the view is (96 - 4) * 6 = 552 units high, a little under seven
    // rows of 81.
    tableView = TableView::create(this, Size(rowBaseWidth, (h / 10 - 4) * 6));
    if (!tableView) return false;
    tableView->setDirection(ScrollView::Direction::Vertical);
    tableView->setPosition(ox + 10 * winScaleX, oy + 0.25f * h - 25);
    tableView->setDelegate(this);
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    addChild(tableView);

    // Both fields must be filled before reloadData: the row count depends on ownLevels, and the
    // opening offset below on unlockLevel.
    unlockLevel = GameData::getInstance()->getUnlockLevel();
    ownLevels = ownLevelFiles(ownLevelFolder());
    tableView->reloadData();
    // Rows below level 80 move the whole list's offsets down by as many rows.
    const ssize_t extraRows = numberOfCellsInTableView(tableView) - ROW_COUNT;
    // With three own files the table has 86 rows, four more than ROW_COUNT, so the offset drops by
    // 4 * 81 = 324 and the same level stays in view. Without own files the correction is 0.
    tableView->setContentOffset(initialOffset(unlockLevel) - Vec2(0, kRowPitch * static_cast<float>(extraRows)), false);
    // By keys: the open levels and the player's own take the focus, starting at the one to play next.
    addChild(TableKeyFocus::create(
        tableView,
        [this](ssize_t idx) {
            // The spacer at row 0 makes a row's index equal to its level number. Rows 0 and 81 and
            // the heading at 82 fail both tests, and the first own level is row 83.
            // tableCellTouched uses the same ranges; keep them alike, or the keys could stop on a
            // row that does nothing.
            const bool open = idx >= 1 && idx <= LEVEL_COUNT && idx <= unlockLevel;
            return open || (idx > ROW_COUNT && idx - ROW_COUNT - 1 < static_cast<ssize_t>(ownLevels.size()));
        },
        [this] { return static_cast<ssize_t>(unlockLevel); }));

    const float tableY = tableView->getPositionY();
    Sprite* shadeBottom = Sprite::create("SelectLevel/Shade.png");
    shadeBottom->setPosition(ox + w / 2, tableY);
    addChild(shadeBottom);
    Sprite* shadeTop = Sprite::create("SelectLevel/Shade.png");
    // Six units above the top edge of the view, which is (h / 10 - 4) * 6 high; a change to one of
    // the two formulas needs the other changed as well.
    shadeTop->setPosition(ox + w / 2, tableY + (h / 10 - 3) * 6);
    addChild(shadeTop);
    return true;
}

// The opening offset puts the current level second from the bottom of the view; near either end
// of the list that is past the end on screens tall enough (the first four levels always, on the
// usual phone shapes). Rather than open onto empty space above level 1 and spring back at the
// first touch, the list is brought to its nearest end when it is shown.
void LevelListLayer::onEnter()
{
    BaseLayer::onEnter();
    const Vec2 offset = tableView->getContentOffset();
    const Vec2 lo = tableView->minContainerOffset(), hi = tableView->maxContainerOffset();
    // Offsets rise towards the end of the list, so lo is its top and hi its bottom. A 552-unit
    // view over 82 rows of 81 units (6642) can go no lower than 552 - 6642 = -6090, so the -6320
    // given for level 1 is raised to that, while level 5 at -6075 stays as it is.
    Vec2 inRange(offset.x, offset.y < lo.y ? lo.y : (offset.y > hi.y ? hi.y : offset.y));
    if (inRange.y != offset.y) tableView->setContentOffset(inRange, false);
}

// The 6480 is 80 rows of 81 units: level 80 opens at 0, with the lower spacer as the last row in
// view, and every level before it opens one row pitch lower. Level 5 gives 405 - 6480 = -6075.
// Levels 1 to 4 share one fixed offset. The numbers assume ROW_COUNT rows, which is why init
// corrects for own levels separately.
Vec2 LevelListLayer::initialOffset(int unlock)
{
    if (unlock >= 1 && unlock <= 4) return {0, -6320};
    return {0, kRowPitch * static_cast<float>(unlock) - 6480};
}

// With unlock level 5, level 4 is Done, 5 is Current and 6 is Locked. An unlock level above 80
// leaves no Current row, and all 80 show as Done.
LevelListLayer::LevelState LevelListLayer::stateOf(int level, int unlock)
{
    if (level > unlock) return LevelState::Locked;
    if (level == unlock) return LevelState::Current;
    return LevelState::Done;
}

std::string LevelListLayer::formatScore(int value)
{
    char buf[32] = {};
    // Negative values also take this branch and are written without a comma.
    if (value <= 999) {
        std::snprintf(buf, sizeof buf, "%d", value);
    } else {
        // Thousands and the rest; larger values keep every further digit before the one comma.
        char high[16] = {}, low[16] = {};
        std::snprintf(high, sizeof high, "%d", value / 1000);
        // The padding keeps the zeros inside a number: 1005 leaves 5, written "005", where a plain
        // "%d" would give "1,5".
        std::snprintf(low, sizeof low, "%03d", value - 1000 * (value / 1000));
        std::snprintf(buf, sizeof buf, "%s,%s", high, low);
    }
    return buf;
}

// The heading and the own levels come after the spacer below level 80.
ssize_t LevelListLayer::numberOfCellsInTableView(TableView*)
{
    // The heading counts as a row just when there is something to put under it: no files give 82
    // rows, three files give 82 + 1 + 3 = 86.
    return ROW_COUNT + (ownLevels.empty() ? 0 : 1 + static_cast<ssize_t>(ownLevels.size()));
}

// Rows are set 18 units closer than the picture is high. The result has to equal kRowPitch, from
// which the opening offsets are worked out.
Size LevelListLayer::tableCellSizeForIndex(TableView*, ssize_t) { return {rowBaseWidth, rowBaseHeight - 18}; }

TableViewCell* LevelListLayer::tableCellAtIndex(TableView*, ssize_t idx)
{
    GameData* data = GameData::getInstance();
    // Read again here so that rows built after a level was won show the new state; the key-focus
    // test set up in init reads the same field.
    unlockLevel = data->getUnlockLevel();
    // Row 82 becomes index -1, the heading, and row 83 becomes index 0, the first own file. This
    // must come before the spacer test, which would return an empty cell for these rows too.
    if (idx >= ROW_COUNT) return ownLevelCell(static_cast<int>(idx - ROW_COUNT) - 1);
    TableViewCell* cell = TableViewCell::create();
    // Rows 0 and 81 are the spacers and stay empty cells, so that the first and last level can be
    // scrolled clear of the view's edges.
    if (idx == 0 || idx > LEVEL_COUNT) return cell;
    const int level = static_cast<int>(idx);
    const LevelState state = stateOf(level, unlockLevel);

    // Indexed by the value of LevelState, so the order must follow the enum: Locked, Current,
    // Done.
    const char* backgrounds[] = {"SelectLevel/Level_Lock.png", "SelectLevel/Level_Play.png",
                                 "SelectLevel/Level_Done.png"};
    Sprite* background = Sprite::create(backgrounds[static_cast<int>(state)]);
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    cell->addChild(background);

    if (state != LevelState::Locked) {
        Label* number = Label::createWithBMFont("Fnt/gameFnt.fnt", std::to_string(level));
        number->setScale(0.5f);
        number->setPosition(62.5f, 55);
        cell->addChild(number);
    }
    if (state == LevelState::Current) {
        // The level to play next shows a zero in both score columns, without asking GameData for
        // scores.
        for (float x : {140.5f, 260.5f}) {
            Label* zero = scoreLabel("0");
            zero->setAnchorPoint({0, 0});
            zero->setPosition(x, 32);
            cell->addChild(zero);
        }
    } else if (state == LevelState::Done) {
        Label* last = scoreLabel(formatScore(data->getScore(level)));
        last->setPosition(155.5f, 38);
        cell->addChild(last);
        Label* best = scoreLabel(formatScore(data->getHighScore(level)));
        best->setPosition(275.5f, 38);
        cell->addChild(best);
    }

    TextureCache* textures = FrameLoop::getInstance()->getTextureCache();
    Texture2D* play = textures->addImage("SelectLevel/Level_Play.png");
    Texture2D* dim = textures->addImage("SelectLevel/Star_Dim.png");
    const float pw = play ? play->getContentSize().width : 0;
    const Size star = dim ? dim->getContentSize() : Size();
    // Measured from Level_Play.png whatever the row's state, so the stars line up from row to row.
    const Vec2 centre(pw - 85, 10 + star.height / 2);
    // The stars are drawn at half size, so a step of half a width less 5 makes neighbours overlap
    // by 5 units: a 60-pixel star is drawn 30 wide and placed every 25.
    const Vec2 step(star.width / 2 - 5, 0);
    const Vec2 places[3] = {centre - step, centre, centre + step}; // left, centre, right
    for (const Vec2& at : places) {
        Sprite* s = Sprite::create("SelectLevel/Star_Dim.png");
        s->setScale(0.5f);
        s->setPosition(at);
        cell->addChild(s);
    }
    if (state == LevelState::Done) {
        const int lit = data->getStar(level);
        // Lit stars are laid over the dim ones from the left. The limit of 3 also keeps the index
        // inside places if a larger count was stored.
        for (int i = 0; i < lit && i < 3; ++i) {
            Sprite* s = Sprite::create("SelectLevel/Star_Light.png");
            s->setScale(0.5f);
            s->setPosition(places[i]);
            cell->addChild(s);
        }
    }
    return cell;
}

// Index -1 is the heading; the rows show the file's name where a level's scores sit, its best
// score, and the stars that score earns.
TableViewCell* LevelListLayer::ownLevelCell(int index)
{
    TableViewCell* cell = TableViewCell::create();
    if (index < 0) {
        Label* heading = Label::createWithBMFont("Help/title.fnt", "Your levels");
        heading->setPosition(rowBaseWidth / 2, (rowBaseHeight - 18) / 2);
        cell->addChild(heading);
        return cell;
    }
    // The index must be below ownLevels.size(). That holds because the row count is taken from the
    // same vector, which does not change after init.
    const std::string& path = ownLevels[static_cast<size_t>(index)];
    Sprite* background = Sprite::create("SelectLevel/Level_Done.png");
    background->setAnchorPoint({0, 0});
    cell->addChild(background);
    Label* number = Label::createWithBMFont("Fnt/gameFnt.fnt", std::to_string(index + 1));
    // Numbers from 100 up, possible because the list takes up to 200 files, are drawn smaller to
    // fit the same spot.
    number->setScale(index + 1 > 99 ? 0.35f : 0.5f);
    number->setPosition(62.5f, 55);
    cell->addChild(number);
    std::string name = std::filesystem::path(path).stem().string();
    // Ten characters are kept whole; a longer name keeps nine and a dot, so "waterfall12" becomes
    // "waterfall.".
    if (name.size() > 10) name = name.substr(0, 9) + ".";
    Label* title = Label::createWithBMFont("Help/info.fnt", name);
    title->setScale(0.6f);
    title->setPosition(155.5f, 38);
    cell->addChild(title);
    // The score is looked up by the file's hash and not by its row, since adding a file can shift
    // the rows after it.
    const int best = GameData::getInstance()->getOwnLevelBest(ReplayFile::fileHash(path));
    Label* bestLabel = scoreLabel(formatScore(best));
    bestLabel->setPosition(275.5f, 38);
    cell->addChild(bestLabel);
    // One target serves all own levels. A best score of 0 earns no stars without asking
    // earnedStars.
    const int target = GameData::OWN_LEVEL_RULES * 3000 + 18000;
    const int lit = best > 0 ? boardrules::earnedStars(best, target) : 0;
    TextureCache* textures = FrameLoop::getInstance()->getTextureCache();
    Texture2D* play = textures->addImage("SelectLevel/Level_Play.png");
    Texture2D* dim = textures->addImage("SelectLevel/Star_Dim.png");
    const float pw = play ? play->getContentSize().width : 0;
    const Size star = dim ? dim->getContentSize() : Size();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create(i < lit ? "SelectLevel/Star_Light.png" : "SelectLevel/Star_Dim.png");
        s->setScale(0.5f);
        // With i - 1 running over -1, 0 and 1 this gives the same three places as in
        // tableCellAtIndex; the two have to change together.
        s->setPosition(pw - 85 + static_cast<float>(i - 1) * (star.width / 2 - 5), 10 + star.height / 2);
        cell->addChild(s);
    }
    return cell;
}

void LevelListLayer::tableCellTouched(TableView*, TableViewCell* cell)
{
    const ssize_t idx = cell->getIdx();
    // Own levels are tested first, because the range check for the numbered levels below turns
    // away every row above 80. A touch on the heading, row 82, fails both tests and does nothing.
    if (idx > ROW_COUNT && idx - ROW_COUNT - 1 < static_cast<ssize_t>(ownLevels.size())) {
        GameSoundManage::getInstance()->playSound(SOUND_LEVEL_CLICK);
        SceneManage::getInstance()->playOwnLevel(ownLevels[static_cast<size_t>(idx - ROW_COUNT - 1)]);
        return;
    }
    if (idx > LEVEL_COUNT || idx < 1) return;
    GameData* data = GameData::getInstance();
    // Asks GameData again instead of trusting the picture on the cell, so the decision rests on
    // the current unlock level.
    if (idx > data->getUnlockLevel()) return;
    const int level = static_cast<int>(idx);
    Log::debug("level", "getIdx %d", level);
    GameSoundManage::getInstance()->playSound(SOUND_LEVEL_CLICK);
    SceneManage::getInstance()->playLevel(level);
}
