// The programs against hostile input: bad flags, bad scenario files, a blank SDL_VIDEODRIVER each
// end with one line naming the fault and a non-zero status, and leave the save as it was; SIGINT
// and SIGTERM end a headless game promptly with its save whole.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
    int status = -1; // exit status; 128 + n when ended by signal n; -1 when it had to be killed
    std::vector<std::string> errLines;
};

// Each test process keeps its own folder: ctest runs cases side by side.
fs::path workDir(const std::string& name)
{
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / "program-input" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Starts `args` in `dir`, with the environment changed by `env` (a null value unsets the name);
// stderr goes to dir/err.txt.
pid_t start(const std::vector<std::string>& args, const fs::path& dir,
            const std::map<std::string, std::optional<std::string>>& env = {})
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);
    ::dup2(null, 1);
    // The games these runs play are kept in their own folder, not in the user's.
    ::setenv("XDG_DATA_HOME", fs::absolute(dir).c_str(), 1);
    for (const auto& [name, value] : env) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits up to `limit` for `pid`; kills it (status -1) when it is not done by then.
int finish(pid_t pid, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    int raw = 0;
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

std::vector<std::string> lines(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

Outcome run(const std::vector<std::string>& args, const fs::path& dir,
            const std::map<std::string, std::optional<std::string>>& env = {})
{
    Outcome o;
    o.status = finish(start(args, dir, env), std::chrono::seconds(60));
    o.errLines = lines(dir / "err.txt");
    return o;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& line : v) s += line + "\n";
    return s;
}

// A save holding one of the player's values, as a game earlier left it.
void writeSave(const fs::path& path)
{
    auto store = engine::KeyValueStore::open(path.string(), nullptr);
    ASSERT_TRUE(store);
    store->setIntegerForKey("GOLD", 4321);
    store->setIntegerForKey("UNLOCK_LEVEL", 7);
}

// The save opens cleanly (not set aside as corrupt) and still holds what writeSave put in.
void expectSaveKept(const fs::path& path, const std::string& what)
{
    std::string message;
    auto store = engine::KeyValueStore::open(path.string(), &message);
    ASSERT_TRUE(store) << what << ": " << message;
    EXPECT_EQ(message, "") << what;
    EXPECT_EQ(store->getIntegerForKey("GOLD"), 4321) << what;
    EXPECT_EQ(store->getIntegerForKey("UNLOCK_LEVEL"), 7) << what;
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt")) << what;
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

} // namespace

TEST(ProgramInput, BadInputGivesOneLineAndAFailingStatus)
{
    const fs::path dir = workDir("bad");
    const fs::path save = dir / "save.db";
    writeSave(save);
    const std::string game = ORBVOLLEY_PROGRAM, sim = ORBVOLLEY_SIM, check = ORBVOLLEY_LEVELCHECK;
    const std::string outside = (dir / "outside.png").string();
    using Env = std::map<std::string, std::optional<std::string>>;
    // Without a display and with SDL_VIDEODRIVER blank, the window must fail as with it unset.
    const Env blankDriver = {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string scenario; // written to dir/case.json when not empty
        Env env;
        int status;
        std::string message;
    } cases[] = {
        // the game's flags; every case names the save, which must come through untouched
        {"window overflow",
         {game, "--window", "4294967776x720", "--headless", "--frames", "2"},
         "",
         {},
         2,
         "--window wants WxH"},
        {"window junk", {game, "--window", "480xtall"}, "", {}, 2, "--window wants WxH"},
        {"window without x", {game, "--window", "480"}, "", {}, 2, "--window wants WxH"},
        {"frames without headless", {game, "--frames", "30"}, "", {}, 2, "--frames goes with --headless"},
        {"screenshot without headless",
         {game, "--screenshot", "shot.png"},
         "",
         {},
         2,
         "--screenshot goes with --headless"},
        {"frames overflow", {game, "--headless", "--frames", "18446744073709551617"}, "", {}, 2, "--frames wants"},
        {"frames negative", {game, "--headless", "--frames", "-5"}, "", {}, 2, "--frames wants"},
        {"unknown flag", {game, "--fullscreen"}, "", {}, 2, "unknown option '--fullscreen'"},
        {"renderer unknown", {game, "--renderer", "vulkan"}, "", {}, 2, "--renderer wants auto, gpu or software"},
        {"renderer capitals", {game, "--renderer", "GPU"}, "", {}, 2, "--renderer wants auto, gpu or software"},
        {"renderer empty", {game, "--renderer", ""}, "", {}, 2, "--renderer wants auto, gpu or software"},
        {"renderer missing", {game, "--renderer"}, "", {}, 2, "--renderer wants a value"},
        {"renderer as a flag", {game, "--renderer", "--headless"}, "", {}, 2, "--renderer wants a value"},
        {"gpu headless",
         {game, "--renderer", "gpu", "--headless", "--frames", "2"},
         "",
         {},
         2,
         "--renderer gpu does not go with --headless"},
        {"level 0", {game, "--autoplay", "--level", "0"}, "", {}, 2, "--level wants a level 1 to 80"},
        {"level 81", {game, "--autoplay", "--level", "81"}, "", {}, 2, "--level wants a level 1 to 80"},
        {"level abc", {game, "--autoplay", "--level", "abc"}, "", {}, 2, "--level wants a level 1 to 80"},
        {"level without autoplay", {game, "--level", "3"}, "", {}, 2, "--level goes with --autoplay"},
        {"flag as a value", {game, "--screenshot", "--headless"}, "", {}, 2, "--screenshot wants a value"},
        {"autoplay in the demo", {game, "--demo", "--autoplay"}, "", {}, 2, "--autoplay does not go with --demo"},
        {"replay without a file", {game, "--replay"}, "", {}, 2, "--replay wants a value"},
        {"replay of no file", {game, "--replay", "absent.json"}, "", {}, 2, "--replay: no such file: absent.json"},
        {"map of a folder", {game, "--map", "."}, "", {}, 2, "--map: no such file: ."},
        {"replay with autoplay",
         {game, "--replay", "case.json", "--autoplay"},
         "{}",
         {},
         2,
         "--autoplay does not go with --replay"},
        {"replay of a scenario's button",
         {game, "--replay", "case.json"},
         R"({"actions": [{"button": "swap"}]})",
         {},
         2,
         "case.json: actions[0]: the window plays only frames, touch, press, release, pointer, focus and key actions"},
        {"replay with a bad end",
         {game, "--replay", "case.json"},
         R"({"replay": {"end": {"result": "won", "totalScore": "lots"}}})",
         {},
         2,
         "\"totalScore\" must be a whole number"},
        {"blank video driver", {game}, "", blankDriver, 1, "cannot open a window"},
        // scenario files
        {"deep nesting", {sim, "case.json"}, std::string(1000, '['), {}, 2, "case.json: not valid JSON: nested deeper"},
        {"deep nesting in an action",
         {sim, "case.json"},
         "{\"actions\": [" + nested(200) + "]}",
         {},
         2,
         "case.json: not valid JSON: nested deeper"},
        {"huge seed",
         {sim, "case.json"},
         R"({"seed": 9223372036854775808})",
         {},
         2,
         "case.json: \"seed\" must be a whole number from 0 to 4294967295"},
        {"negative seed", {sim, "case.json"}, R"({"seed": -1})", {}, 2, "\"seed\" must be a whole number from 0"},
        {"seed as text", {sim, "case.json"}, R"({"seed": "7"})", {}, 2, "\"seed\" must be a whole number from 0"},
        {"level as a real", {sim, "case.json"}, R"({"level": 1e10})", {}, 2, "\"level\" must be a whole number"},
        {"window of text", {sim, "case.json"}, R"({"window": ["480", 720]})", {}, 2, "case.json: \"window\""},
        {"far shot",
         {sim, "case.json"},
         R"({"actions": [{"shoot": [1e300, 600]}]})",
         {},
         2,
         "\"shoot\" must be [x, y], each from -100000 to 100000"},
        {"missing file", {sim, "absent.json"}, "", {}, 2, "absent.json: cannot be opened"},
        {"bad map path",
         {sim, "case.json"},
         R"({"map": "maps/none.tmx"})",
         {},
         2,
         "case.json: \"map\": no such file: "},
        {"absolute screenshot",
         {sim, "case.json"},
         R"({"actions": [{"screenshot": ")" + outside + R"("}]})",
         {},
         2,
         "case.json: actions[0]: \"screenshot\" must be a file name inside the output folder"},
        {"escaping screenshot",
         {sim, "case.json"},
         R"({"actions": [{"screenshot": "shots/../../outside.png"}]})",
         {},
         2,
         "actions[0]: \"screenshot\" must be a file name inside the output folder"},
        // the runner's and the checker's flags
        {"sim seed overflow", {sim, "--autoplay", "1", "--seed", "99999999999999999999"}, "", {}, 2, "--seed wants"},
        {"sim seeds junk", {sim, "--autoplay", "1", "--seeds", "3-x"}, "", {}, 2, "--seeds wants FIRST-LAST"},
        {"sim out without folder", {sim, "--out"}, "", {}, 2, "--out wants a folder"},
        {"sim unknown flag", {sim, "--fast", "case.json"}, "", {}, 2, "unknown option '--fast'"},
        {"checker step overflow", {check, "--step", "1e999"}, "", {}, 2, "--step wants degrees"},
        {"checker step nan", {check, "--step", "nan"}, "", {}, 2, "--step wants degrees"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (args[0] == game) {
            args.push_back("--save");
            args.push_back(save.string());
        }
        fs::remove(dir / "case.json");
        if (!c.scenario.empty()) std::ofstream(dir / "case.json") << c.scenario;
        const Outcome o = run(args, dir, c.env);
        EXPECT_EQ(o.status, c.status) << c.name << "\n" << joined(o.errLines);
        const std::string first = o.errLines.empty() ? "" : o.errLines[0];
        EXPECT_NE(first.find(c.message), std::string::npos) << c.name << ": " << first;
        // One line, unless the program adds its usage after it.
        if (o.errLines.size() > 1) {
            EXPECT_NE(o.errLines[1].find("usage:"), std::string::npos) << c.name << "\n" << joined(o.errLines);
        }
        expectSaveKept(save, c.name);
    }
    EXPECT_FALSE(fs::exists(dir / "outside.png"));
}

TEST(ProgramInput, StopSignalsEndAHeadlessGameWithItsSaveWhole)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        const fs::path dir = workDir("signal-" + std::to_string(sig));
        const fs::path save = dir / "save.db";
        writeSave(save);
        const pid_t pid = start({ORBVOLLEY_PROGRAM, "--headless", "--autoplay", "--level", "80", "--frames", "100000000",
                                 "--save", save.string()},
                                dir);
        // Wait until the game has caught the signal: /proc shows its handlers.
        bool ready = false;
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (!ready && Clock::now() < until) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0) {
                    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                    ready = (mask >> (sig - 1)) & 1;
                }
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(ready) << "signal " << sig;
        // Some frames of play, well short of winning the last level (an undrawn headless run
        // with the bot plays level 1 to its win in under a tenth of a second).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto sent = Clock::now();
        ::kill(pid, sig);
        const int code = finish(pid, std::chrono::seconds(20));
        EXPECT_EQ(code, 128 + sig) << joined(lines(dir / "err.txt"));
        EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5)) << "signal " << sig;
        const std::vector<std::string> err = lines(dir / "err.txt");
        ASSERT_EQ(err.size(), 1u) << joined(err);
        EXPECT_EQ(err[0], std::string("orbvolley: stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
        expectSaveKept(save, "signal " + std::to_string(sig));
    }
}

TEST(ProgramInput, StopSignalsEndALongRunOfTheRunner)
{
    // The runner has nothing to commit (its save lives in memory): the signal ends it at once.
    const fs::path dir = workDir("sim-signal");
    const pid_t pid = start({ORBVOLLEY_SIM, "--autoplay", "5", "--seeds", "0-5000"}, dir);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // well into its games
    ::kill(pid, SIGTERM);
    EXPECT_EQ(finish(pid, std::chrono::seconds(10)), 128 + SIGTERM);
}
