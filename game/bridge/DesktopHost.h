// The game's host activity on the desktop, answered in-process: leaving asks "Quit Orb Volley?"
// with Yes and No and quits on Yes (closing the window still quits at once), ads, the
// rating dialog and the statistics go to the log, a video is always available, and watching one
// grants coins a couple of seconds later through the exported addCoins, on the game's thread.
#pragma once

namespace engine {
class DesktopHostBackend;
}

class DesktopHost final {
public:
    DesktopHost() = delete;

    // Installs the activity on a fresh desktop backend of the host bridge and returns that
    // backend (owned by the bridge) so callers can read its call log.
    static engine::DesktopHostBackend* install();

    static constexpr float VIDEO_SECONDS = 2.0f; // from "watchVideo" to the coins
    static constexpr int VIDEO_COINS = 50;
    static constexpr int LANGUAGE = 1; // what "GetLanguage" answers
    static constexpr const char* QUIT_QUESTION = "Quit Orb Volley?";
};
