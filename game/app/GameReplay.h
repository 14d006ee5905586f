// Recording and watching games, one game scene at a time. A recorded game starts from a seed of
// its own (the deal and the shadows' clock follow it) and notes every touch, key and pad button
// (pressed and let go), pointer move (in point and click) and pause on losing focus with the frame
// it came in, until the result popup comes up; the file then goes to the replays folder. A watched game plays such a
// file back on a save of its own (the player's is put aside and nothing of it changes), takes no touch, key or pointer
// move from the player, and answers the player's Space (pause), Right (one frame while paused), F
// (double the speed) and Escape (leave).
#pragma once

#include "services/ReplayFile.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class EventListener;
class Label;
} // namespace engine
class BubbleList;
class MainGame;

class GameReplay final {
public:
    // Where finished games are recorded; "" (the default: tests, the sim) records none.
    static void setRecordFolder(const std::string& folder);
    static const std::string& getRecordFolder();
    // The next game scene plays `replay`. From now until it is left the game reads and writes a
    // save holding only the replay's entries; `onLeave` runs after the player's save is back.
    static void playNext(const ReplayFile& replay, std::function<void()> onLeave);
    // A replay is set up or running: the player's own input does not reach the game.
    static bool isPlaying();
    // The replay is delivering one of its recorded inputs at this moment.
    static bool isInjecting();
    // Games are being kept (a folder is set and no replay plays), so a best game can be watched.
    static bool keepsGames();
    // The kept game of the level being played (one of the 80 or an own level) with the best
    // score, "" for none.
    static std::string bestOfCurrentLevel();
    // Watches the best game of the level being played; leaving it goes back to the level select.
    static void watchBestOfCurrentLevel();
    // What a game scene does about replays, made in its init before the board is (the seed
    // is set here): null when it neither records nor plays.
    static std::unique_ptr<GameReplay> forNewGame();

    ~GameReplay();
    GameReplay(const GameReplay&) = delete;
    GameReplay& operator=(const GameReplay&) = delete;

    // As the game scene enters and leaves; `game` outlives the time between.
    void start(MainGame* game);
    void stop();
    // A key of the player's while a replay plays (the window's keys come here, and the game
    // scene passes on any that reach it).
    void onKey(int keyCode, bool pressed);
    // The window lost focus with pausing on focus loss chosen: a recording keeps the moment.
    void noteFocusLoss();

private:
    enum class Mode { Record, Play };
    explicit GameReplay(Mode mode) : mode(mode) {}
    void tick();
    void finish(BubbleList* board);
    void showSpeed();
    static void leave();

    Mode mode;
    ReplayFile file;
    MainGame* game = nullptr;
    long frame = 0; // frames of the game scene so far
    // Recording: the loop's frame count at the last tick, so that the frames a still screen
    // leaves out between two ticks count as well.
    bool counting = false;
    unsigned long lastTotal = 0;
    long recordFrame() const;
    size_t next = 0;           // the next input to deliver (playing)
    unsigned pointerMoves = 0; // the frame loop's pointer moves already noted (recording)
    bool done = false;         // the recording is written
    const void* lastShot = nullptr;
    int speed = 1; // frames a tick while playing
    bool paused = false;
    engine::EventListener* touchGuard = nullptr; // ours, on the dispatcher while playing
    engine::Label* caption = nullptr;            // a child of the game scene
};
