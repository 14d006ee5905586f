// orbvolley-sim: plays one scenario file headless and prints its JSON report; with --autoplay,
// lets the bot play a level for one or more seeds, one report line per seed.
#include "ScenarioRunner.h"
#include "engine/data/NumberParsing.h"
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Turns the command line into scenarios and hands each to a ScenarioRunner; reports go to stdout,
// usage and errors to stderr. main prepares the environment and the picture cache first, then
// either passes over to autoplay, which builds one scenario in memory per seed, or loads the
// single file named. On both paths load comes before run, and the report is read only after run
// has succeeded. A bad command line or a scenario file that does not load gives status 2, a failed
// run 1.
const char* const kUsage =
    "usage: orbvolley-sim [--out DIR] SCENARIO.json\n"
    "       orbvolley-sim --autoplay LEVEL [--seed S | --seeds FIRST-LAST] [--map FILE.tmx] [--max-shots N]\n"
    "                     [--aim-error DEGREES] [--aim-frames N] [--play stars|key]\n"
    "  --out DIR   where the scenario's screenshots are written (default: the current folder)\n"
    "  a replay the game recorded is a scenario: it is played and its end checked against the\n"
    "  recording's (exit status 3 when they differ)\n"
    "  a relative \"map\" in a scenario is taken from the scenario file's folder, a --map from the\n"
    "  current folder; seeds are 0 to 4294967295\n";

// A whole number lo..hi, the whole text and nothing else.
bool wholeNumber(const std::string& text, long lo, long hi, long& out)
{
    // out is written only on success, so a refused text leaves the caller's value as it was.
    const auto n = engine::parseIntegerIn(text, lo, hi);
    if (n) out = static_cast<long>(*n);
    return n.has_value();
}

// The bot plays LEVEL once per seed; each line is the report of one game, with its "autoplay" summary.
int autoplay(int argc, char** argv)
{
    // With no seed option first and last both stay 0, which plays one game with seed 0.
    long level = 0, first = 0, last = 0, maxShots = 400, aimFrames = 0;
    double aimError = 0;
    std::string map, play = "stars";
    if (argc < 3 || !wholeNumber(argv[2], 1, 80, level)) {
        std::fprintf(stderr, "orbvolley-sim: --autoplay wants a level 1 to 80\n%s", kUsage);
        return 2;
    }
    // Options come in pairs: i stands on the name, and the extra step below skips its value. In
    // "--seed 5 --map a.tmx" i goes 3, 5, 7. A repeated option overrides the earlier one.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            std::fprintf(stderr, "orbvolley-sim: %s wants a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        ++i;
        if (arg == "--seed") {
            if (!wholeNumber(value, 0, ScenarioRunner::kLargestSeed, first)) {
                std::fprintf(stderr, "orbvolley-sim: --seed wants a whole number from 0 to %ld\n",
                             ScenarioRunner::kLargestSeed);
                return 2;
            }
            last = first;
        } else if (arg == "--seeds") {
            const std::string range = value;
            const size_t dash = range.find('-');
            // The npos test must come first: npos + 1 wraps to 0, so without it a plain "7" would
            // be read as 7-7. Both ends count, so 0-19 is 20 games and the widest span, 0-100000,
            // is 100001.
            if (dash == std::string::npos ||
                !wholeNumber(range.substr(0, dash), 0, ScenarioRunner::kLargestSeed, first) ||
                !wholeNumber(range.substr(dash + 1), 0, ScenarioRunner::kLargestSeed, last) || last < first ||
                last - first > 100000) {
                std::fprintf(stderr, "orbvolley-sim: --seeds wants FIRST-LAST, for example 0-19\n");
                return 2;
            }
        } else if (arg == "--map") {
            map = value;
        } else if (arg == "--aim-error") {
            const auto degrees = engine::parseRealIn(value, 0, 20);
            if (!degrees) {
                std::fprintf(stderr, "orbvolley-sim: --aim-error wants degrees from 0 to 20\n");
                return 2;
            }
            aimError = *degrees;
        } else if (arg == "--aim-frames") {
            if (!wholeNumber(value, 0, 600, aimFrames)) {
                std::fprintf(stderr, "orbvolley-sim: --aim-frames wants a whole number from 0 to 600\n");
                return 2;
            }
        } else if (arg == "--play") {
            play = value;
            if (play != "stars" && play != "key") {
                std::fprintf(stderr, "orbvolley-sim: --play wants stars or key\n");
                return 2;
            }
        } else if (arg == "--max-shots") {
            if (!wholeNumber(value, 1, 1000000, maxShots)) {
                std::fprintf(stderr, "orbvolley-sim: --max-shots wants a whole number from 1 to 1000000\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "orbvolley-sim: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // Each seed gets a new runner, so no field carries over from the game before. The first
    // failure ends the batch; reports already printed stand.
    for (long seed = first; seed <= last; ++seed) {
        Json::Value scenario(Json::objectValue);
        scenario["level"] = static_cast<int>(level);
        // A seed can reach 4294967295, too large for a 32-bit int; level (at most 80) and maxShots
        // (at most 1000000) fit in one.
        scenario["seed"] = static_cast<Json::Int64>(seed);
        if (!map.empty()) scenario["map"] = map;
        Json::Value action(Json::objectValue);
        action["autoplay"] = true;
        action["maxShots"] = static_cast<int>(maxShots);
        // An error of 0 is left out of the scenario, the same as not giving the option; aimFrames
        // below works alike.
        if (aimError > 0) action["aimError"] = aimError;
        action["play"] = play;
        if (aimFrames > 0) action["aimFrames"] = static_cast<int>(aimFrames);
        // append turns the still missing "actions" entry into an array, here with the bot as its
        // only action.
        scenario["actions"].append(action);
        ScenarioRunner runner;
        runner.setBaseDirectory(".");
        std::string error;
        if (!runner.load(scenario, &error) || !runner.run(&error)) {
            std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", runner.reportText().c_str());
        // Output to a pipe is buffered in blocks; the flush hands over each report as soon as its
        // game ends.
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // No window and no sound device: the runner is headless by nature.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The 0 keeps a driver already set in the environment, while the 1 further down overrides.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SIGINT and SIGTERM keep their usual effect and end the runner at once: its save lives in
    // memory and every report line already printed is whole. (SDL would turn them into quit
    // events, which nothing here reads.)
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    // Every game starts on a fresh FrameLoop: decode each picture once for the whole run.
    engine::TextureCache::setKeepDecodedImages(true);
    // The bot is recognised only as the first argument; after --out DIR, --autoplay is refused as
    // unknown.
    if (argc >= 2 && std::string(argv[1]) == "--autoplay") return autoplay(argc, argv);
    std::string outDir;
    // Index of the scenario path: 1 on its own, 3 after --out DIR.
    int first = 1;
    if (argc >= 2 && std::string(argv[1]) == "--out") {
        if (argc < 3 || !*argv[2]) {
            std::fprintf(stderr, "orbvolley-sim: --out wants a folder\n%s", kUsage);
            return 2;
        }
        outDir = argv[2];
        first = 3;
    }
    // Names a mistyped option instead of opening it as a file. --help is let through to the usage
    // test below; a file whose name starts with a dash needs "./" before it.
    for (int i = first; i < argc; ++i)
        if (argv[i][0] == '-' && std::string(argv[i]) != "--help") {
            std::fprintf(stderr, "orbvolley-sim: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    // Exactly one argument may remain, so argc is 2, or 4 with --out. The count is tested first,
    // which keeps argv[first] within the arguments.
    if (argc != first + 1 || std::string(argv[first]) == "--help") {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    ScenarioRunner runner;
    runner.setOutputDirectory(outDir);
    std::string error;
    if (!runner.loadFile(argv[first], &error)) {
        std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
        return 2;
    }
    if (!runner.run(&error)) {
        std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", runner.reportText().c_str());
    // The report is printed before this test, so a replay that differs still leaves its full
    // report on stdout.
    if (!runner.matchesRecording()) {
        std::fprintf(stderr, "orbvolley-sim: %s: the replay ended otherwise than its recording\n", argv[first]);
        return 3;
    }
    return 0;
}
