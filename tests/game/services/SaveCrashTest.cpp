// A killed game never keeps half of a result: the writer process plays the fixed run of results
// into a save file and is killed with SIGKILL at random moments, over and over. Each time the
// file must pass SQLite's integrity check, open cleanly and hold exactly the first k results,
// every one whole, where k is at least the count the writer reported saved (and at most one
// more: the result it was reporting when it died).
#include "HeadlessSession.h"
#include "SaveScript.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Value;

extern char** environ;

namespace {

using Entries = std::vector<std::pair<std::string, Value>>;

// The store after each count of results, 0 to RESULT_COUNT, played into memory.
std::vector<Entries> statesOfTheRun()
{
    HeadlessSession::Options o;
    o.frameLoop = false;
    o.startGame = false;
    HeadlessSession session(o);
    GameSaveManage::createInstance();
    GameData::createInstance();
    std::vector<Entries> states{KeyValueStore::shared().entries()};
    for (int i = 0; i < savescript::RESULT_COUNT; ++i) {
        EXPECT_TRUE(savescript::saveResult(i));
        states.push_back(KeyValueStore::shared().entries());
    }
    GameData::deleteInstance();
    GameSaveManage::deleteInstance();
    return states;
}

std::string integrityOf(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else verdict = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

// One run of the writer: started on `path`, killed once it has reported `reports` results and
// `delayMicros` more have passed. The count of results it reported saved; nullopt when it ended
// on its own before the kill.
std::optional<int> killWriter(const std::string& path, int reports, int delayMicros)
{
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string program = ORBVOLLEY_SAVE_WRITER;
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << program;
        return std::nullopt;
    }

    int reported = 0;
    auto readSome = [&] {
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) reported += buffer[i] == '\n';
        return n > 0;
    };
    while (reported < reports && readSome()) {}
    if (delayMicros > 0) ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
    // Lines already in the pipe count: the writer had saved those results.
    while (readSome()) {}
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed with status " << status;
        return std::nullopt;
    }
    return reported;
}

TEST(SaveCrashTest, AKilledWriterKeepsAWholePrefixOfItsResults)
{
    const std::vector<Entries> states = statesOfTheRun();
    const fs::path dir = fs::temp_directory_path() / ("ov-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "save.db").string();

    // ORBVOLLEY_KILL_TRIALS runs a longer series by hand.
    const char* asked = std::getenv("ORBVOLLEY_KILL_TRIALS");
    const int trials = asked ? std::atoi(asked) : 150;
    std::mt19937 random(20261225);
    int killed = 0;
    int midResult = 0; // kills that came after a result was saved but before it was reported
    int midSaving = 0; // kills that left a journal: a transaction cut short, rolled back on opening
    for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        for (const char* suffix : {"", "-journal"}) fs::remove(path + suffix);
        const int reports = std::uniform_int_distribution<int>(0, 30)(random);
        const int delay = std::uniform_int_distribution<int>(0, 4000)(random);
        const std::optional<int> reported = killWriter(path, reports, delay);
        if (!reported) continue;
        ++killed;
        std::error_code ec;
        midSaving += fs::exists(path + "-journal", ec);

        ASSERT_EQ(integrityOf(path), "ok") << "trial " << trial;
        std::string message;
        auto store = KeyValueStore::open(path, &message);
        ASSERT_TRUE(store) << "trial " << trial << ": " << message;
        EXPECT_EQ(message, "") << "trial " << trial;
        const Entries found = store->entries();
        store.reset();
        std::optional<int> held;
        for (int k = *reported; k <= *reported + 1 && k < static_cast<int>(states.size()); ++k)
            if (states[k] == found) held = k;
        ASSERT_TRUE(held) << "trial " << trial << ": the file holds no whole prefix of " << *reported << " or "
                          << *reported + 1 << " results (" << found.size() << " keys)";
        midResult += *held > *reported;
    }
    EXPECT_GE(killed, trials * 9 / 10) << "most writers must be killed, not finish";
    std::printf("%d of %d writers killed: %d while saving, %d after saving a result they had not yet reported\n",
                killed, trials, midSaving, midResult);
    fs::remove_all(dir);
}

} // namespace
