// Recording each game played and watching a recorded one.
#include "app/GameReplay.h"

#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "board/BoardRules.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "board/Shot.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSettings.h"
#include "services/InputSettings.h"

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace engine;

namespace {

std::string recordFolder;
// The replay the next game scene plays, and what runs when it is left.
std::unique_ptr<ReplayFile> pending;
std::function<void()> leaveAction;
// The player's own save, put aside while a replay plays.
std::unique_ptr<KeyValueStore> heldSave;
bool playing = false;
bool injecting = false;
GameReplay* current = nullptr; // the replay of the running game scene, if any

const char* phaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
    }
    return "cancelled";
}

TouchPhase phaseOf(const std::string& name)
{
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "ended") return TouchPhase::Ended;
    return TouchPhase::Cancelled;
}

// The save entries a game's play and popups read: coins, items, the frontier, the level's own
// stars and scores, the keys the actions are on, point and click, and the creep speed. (Reduced
// effects changes only what is drawn: the sparks draw from a generator of their own, not the deal's.)
std::vector<std::pair<std::string, int>> entriesThatShapePlay(int level)
{
    GameSaveManage* save = GameSaveManage::getInstance();
    std::vector<std::pair<std::string, int>> out;
    GameData* data = GameData::getInstance();
    out.emplace_back(GameSaveMapping::getSaveKey(SAVE_GOLD), data->getGoldNum());
    out.emplace_back(GameSaveMapping::getSaveKey(SAVE_FIRE_NUM), data->getFireNum());
    out.emplace_back(GameSaveMapping::getSaveKey(SAVE_WAVE_NUM), data->getWaveNum());
    out.emplace_back(GameSaveMapping::getSaveKey(SAVE_UNLOCK_LEVEL), data->getUnlockLevel());
    for (int family : {SAVE_FAMILY_TOTAL_STAR, SAVE_FAMILY_HIGH_SCORE, SAVE_FAMILY_SCORE}) {
        const std::string key = GameData::levelKey(family, level);
        out.emplace_back(key, save->getIntSaveForKey(key, 0));
    }
    for (int row = 0; row < InputSettings::BINDING_COUNT; ++row)
        out.emplace_back(InputSettings::binding(row).saveKey, InputSettings::keyFor(row));
    out.emplace_back(InputSettings::KEY_POINT_AND_CLICK, InputSettings::pointAndClick() ? 1 : 0);
    out.emplace_back(GameSettings::KEY_CREEP, GameSettings::getInstance()->getCreepPercent());
    return out;
}

// Each game gets a seed of its own; the deal and the shadows' clock follow it, so the game can be
// played again from the file.
void seedGame(long seed)
{
    srand48(seed);
    boardrules::setLocalTimeSource([seed] { return boardrules::seededLocalTime(seed); });
}

} // namespace

void GameReplay::setRecordFolder(const std::string& folder) { recordFolder = folder; }

const std::string& GameReplay::getRecordFolder() { return recordFolder; }

void GameReplay::playNext(const ReplayFile& replay, std::function<void()> onLeave)
{
    pending = std::make_unique<ReplayFile>(replay);
    leaveAction = std::move(onLeave);
    if (!playing) {
        std::string message;
        std::unique_ptr<KeyValueStore> store = KeyValueStore::open(":memory:", &message);
        for (const auto& [key, value] : replay.save) store->setIntegerForKey(key, value);
        heldSave = KeyValueStore::exchangeShared(std::move(store));
    }
    playing = true;
    GameData::getInstance()->setCurrLevel(replay.level);
    BubbleMap::setLevelFileOverride(replay.map);
}

bool GameReplay::isPlaying() { return playing; }

bool GameReplay::keepsGames() { return !recordFolder.empty() && !playing; }

std::string GameReplay::bestOfCurrentLevel()
{
    if (recordFolder.empty()) return "";
    GameData* data = GameData::getInstance();
    return ReplayFolder::bestFor(recordFolder, ReplayFile::levelTagFor(data->getCurrLevel(), data->getOwnLevel()));
}

void GameReplay::watchBestOfCurrentLevel()
{
    const std::string best = bestOfCurrentLevel();
    if (best.empty()) return;
    std::string error;
    if (!SceneManage::getInstance()->watchReplay(
            best, [] { SceneManage::getInstance()->gotoSelectScene(); }, &error))
        Log::error("replay", "%s", error.c_str());
}

bool GameReplay::isInjecting() { return injecting; }

std::unique_ptr<GameReplay> GameReplay::forNewGame()
{
    if (pending) {
        std::unique_ptr<GameReplay> r(new GameReplay(Mode::Play));
        r->file = std::move(*pending);
        pending.reset();
        seedGame(r->file.seed);
        return r;
    }
    // A game restarted from a replay's popup is no new game of the player's.
    if (recordFolder.empty() || playing) return nullptr;
    std::unique_ptr<GameReplay> r(new GameReplay(Mode::Record));
    ReplayFile& f = r->file;
    f.seed = static_cast<long>(std::random_device()() & 0xffffffffu);
    f.level = GameData::getInstance()->getCurrLevel();
    f.map = BubbleMap::getLevelFileOverride();
    if (!f.map.empty()) f.mapHash = ReplayFile::fileHash(f.map);
    f.save = entriesThatShapePlay(f.level);
    const Size window = FrameLoop::getInstance()->getFrameSize();
    f.windowWidth = static_cast<int>(window.width);
    f.windowHeight = static_cast<int>(window.height);
    seedGame(f.seed);
    return r;
}

GameReplay::~GameReplay() { stop(); }

void GameReplay::start(MainGame* scene)
{
    game = scene;
    current = this;
    FrameLoop* loop = FrameLoop::getInstance();
    EventDispatcher* events = loop->getEventDispatcher();
    // A recording counts frames by the loop's own count, so the idle frames a still screen leaves
    // out count too; a replay being watched needs every frame to deliver its inputs on time.
    loop->setFrameStartHook([this] { tick(); }, mode == Mode::Play);
    // Only the pointer's moves from here on count: the game does not follow one made before it.
    pointerMoves = loop->getPointerMoves();
    if (mode == Mode::Record) {
        EventDispatcher::Observer o;
        o.touch = [this](TouchPhase phase, const Vec2& at) {
            if (!done) file.inputs.push_back({recordFrame(), phaseName(phase), at.x, at.y});
        };
        // Every key and pad button, pressed and let go: play keys are held over frames, and the
        // popups and screens over the game answer keys too.
        o.key = [this](int code, bool pressed) {
            if (!done && !keyName(code).empty())
                file.inputs.push_back({recordFrame(), pressed ? "press" : "release", 0, 0, code});
        };
        events->setObserver(std::move(o));
        return;
    }
    // The player's keys pace the replay and reach nothing else; the player's pointer is not the
    // game's while it plays.
    loop->setWindowKeyHook([this](int code, bool pressed) { onKey(code, pressed); });
    // The player's touches stop here, ahead of every button and the board.
    auto* guard = EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    guard->onTouchBegan = [](Touch*) { return !injecting; };
    events->addEventListenerWithFixedPriority(guard, -1000);
    touchGuard = guard;
    // Just under the danger line on the left, where neither the board nor the aim reaches.
    caption = Label::createWithBMFont("Help/info.fnt", "REPLAY");
    if (caption) {
        const Rect r = loop->getVisibleRect();
        caption->setAnchorPoint({0, 0.5f});
        caption->setScale(0.8f);
        caption->setPosition(r.getMinX() + 24, r.getMinY() + 182);
        game->addChild(caption, 100);
    }
}

void GameReplay::stop()
{
    if (current != this) return;
    current = nullptr;
    FrameLoop* loop = FrameLoop::getInstance();
    loop->setFrameStartHook({});
    loop->setWindowKeyHook({});
    loop->setFramesPerTick(1);
    EventDispatcher* events = loop->getEventDispatcher();
    events->setObserver({});
    if (touchGuard) events->removeEventListener(touchGuard);
    touchGuard = nullptr;
    boardrules::setLocalTimeSource({});
}

long GameReplay::recordFrame() const
{
    // Frames a still screen left out since the last tick count too (none while a frame runs).
    if (!counting) return frame;
    const long passed = static_cast<long>(FrameLoop::getInstance()->getTotalFrames() - lastTotal);
    return frame + std::max(0L, passed - 1);
}

void GameReplay::tick()
{
    BubbleList* board = game ? game->getBoardLayer() : nullptr;
    FrameLoop* loop = FrameLoop::getInstance();
    if (mode == Mode::Record) {
        frame = recordFrame();
        counting = true;
        lastTotal = loop->getTotalFrames();
        // The game follows the pointer only in point and click, and only where it lands by the
        // frame's update, so its last place before the frame is all there is to keep.
        if (!done && loop->getPointerMoves() != pointerMoves && InputSettings::pointAndClick()) {
            const Vec2 at = loop->getPointerLocation();
            file.inputs.push_back({frame, "pointer", at.x, at.y});
        }
        pointerMoves = loop->getPointerMoves();
        if (board && !done) {
            Shot* shot = board->getCurrentShot();
            if (shot && shot != lastShot) file.deal.push_back(shot->getType());
            lastShot = shot;
            if (board->getChildByTag(BubbleList::TAG_RESULT_POPUP)) finish(board);
        }
        ++frame;
        return;
    }
    // The result popup covers the board; the caption makes way for it.
    if (caption && board && board->getChildByTag(BubbleList::TAG_RESULT_POPUP)) caption->setVisible(false);
    while (next < file.inputs.size() && file.inputs[next].frame <= frame) {
        const ReplayFile::Input& input = file.inputs[next++];
        EventDispatcher* events = loop->getEventDispatcher();
        injecting = true;
        if (input.what == "press" || input.what == "release") events->dispatchKey(input.key, input.what == "press");
        else if (input.what == "pointer") loop->movePointer(Vec2(input.x, input.y));
        else if (input.what == "focus lost") MainGame::pauseForFocusLoss();
        else events->dispatchTouch(phaseOf(input.what), 1, Vec2(input.x, input.y));
        injecting = false;
    }
    ++frame;
}

void GameReplay::finish(BubbleList* board)
{
    done = true;
    ReplayFile::Result& r = file.result;
    r.state = dynamic_cast<BubbleLayerPlayWin*>(board->getChildByTag(BubbleList::TAG_RESULT_POPUP)) ? "won" : "lost";
    const BoardSnapshot s = board->snapshot();
    r.totalScore = s.totalScore;
    r.stars = s.stars;
    r.coins = GameData::getInstance()->getGoldNum();
    r.frames = frame;
    r.grid.clear();
    for (int row = 0; row <= s.lastRow; ++row) {
        std::vector<int> line;
        for (int col = 0; col < boardrules::COLUMNS; ++col) line.push_back(s.board.kindAt(row, col));
        r.grid.push_back(std::move(line));
    }
    std::string error;
    const std::string path = ReplayFolder::add(recordFolder, file, &error);
    if (path.empty()) Log::error("replay", "the game is not kept: %s", error.c_str());
    FrameLoop::getInstance()->getEventDispatcher()->setObserver({});
}

void GameReplay::noteFocusLoss()
{
    if (mode == Mode::Record && !done) file.inputs.push_back({recordFrame(), "focus lost"});
}

void GameReplay::onKey(int code, bool pressed)
{
    if (injecting || mode != Mode::Play) return;
    FrameLoop* loop = FrameLoop::getInstance();
    if (pressed && code == KeyCode::Space) {
        paused = !paused;
    } else if (pressed && code == KeyCode::Right && paused) {
        loop->stepOnce();
    } else if (pressed && code == KeyCode::letter('F')) {
        speed = speed >= 8 ? 1 : speed * 2;
    } else if (!pressed && code == KeyCode::Back) {
        leave();
        return;
    } else {
        return;
    }
    loop->setFramesPerTick(paused ? 0 : speed);
    showSpeed();
}

void GameReplay::showSpeed()
{
    if (!caption) return;
    if (paused) caption->setString("REPLAY - PAUSED");
    else if (speed > 1) caption->setString("REPLAY x" + std::to_string(speed));
    else caption->setString("REPLAY");
}

void GameReplay::leave()
{
    if (current) current->stop();
    pending.reset();
    playing = false;
    BubbleMap::setLevelFileOverride("");
    if (heldSave) KeyValueStore::setShared(std::move(heldSave));
    std::function<void()> then = std::move(leaveAction);
    leaveAction = nullptr;
    if (then) then();
}
