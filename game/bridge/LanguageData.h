// The game's one line to its host activity (ads, the rewarded video, the rating dialog, play
// statistics, leaving the app), the coins and rating flag the host hands back, the help texts
// read from "Help/messages_en.json", and the flag that says the pause popup is open.
#pragma once

#include "engine/bridge/HostValue.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

class LanguageData final : public engine::Node {
public:
    // Replaces any instance with a fresh one, which loads the texts.
    static void createInstance();
    static LanguageData* getInstance();
    static void deleteInstance();

    // --- texts ----------------------------------------------------------------------------------
    void initLanguage();
    // Replaces the texts with those of a text file's bytes (what initLanguage reads from the file).
    void readTexts(const std::string& bytes);
    // The text under `key`; "" for a missing key or an unreadable file. The characters live in an
    // autoreleased holder, valid to the end of the frame: copy them into a label at once.
    const char* getData(const char* key);
    std::string getDataString(const char* key);
    // Reloads the same file; the argument chooses nothing (there is one language file).
    void setEnglish(bool english);

    // --- calls to the host activity ----------------------------------------------------------
    // Each resolves the activity afresh; when it cannot be found the call does nothing.
    void exitGame();
    void showAD();
    // False also when the host cannot be reached.
    bool isAdPlayable();
    void watchVideo();
    void winStatistics(int level);
    void overStatistics(int level);
    void ShowRate();
    void SignSuccee();
    void potScore(int score);
    // 8 when the stored "isEnglish" flag is set, else the host's answer (its low 8 bits).
    int getLanguage();

    // --- rating and coins ------------------------------------------------------------------------
    void setRate(bool rated);
    bool getRate();
    // Asks the host for its rating dialog unless the player has rated already.
    void Rate();
    // Adds to the saved balance (any amount, also negative) and refreshes the shop if it is a
    // direct child of the running scene.
    void addCoins(int n);
    // A spare counter; not the player's balance.
    void setCoins(int n) { coins = n; }
    int getCoins() const { return coins; }

    bool isPausePopupOpen() const { return pausePopupOpen; }
    void setPausePopupOpen(bool open) { pausePopupOpen = open; }

    static constexpr const char* kActivityClass = "com/quillon/orbvolley/free/AppActivity";
    static constexpr const char* kGetInstanceSignature = "()Lcom/quillon/orbvolley/free/AppActivity;";
    static constexpr const char* kTextFile = "Help/messages_en.json";

    static LanguageData* iInstance;

private:
    LanguageData();
    ~LanguageData() override;

    // Calls an instance method of the activity, with `argument` when not null. False when the
    // activity cannot be resolved; `result` then keeps its value.
    bool callHost(const char* method, const char* signature, const int* argument, engine::HostValue* result);

    // The jsoncpp reader and the parsed tree, kept out of this header.
    struct TextTable;
    std::unique_ptr<TextTable> texts;
    int coins = 0;

public:
    // True from the moment the pause popup builds its menu until it leaves the screen.
    bool pausePopupOpen = false;
};
