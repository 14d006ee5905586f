// orbvolley-sim: plays one scenario file headless and prints its JSON report; with --autoplay,
// lets the bot play a level for one or more seeds, one report line per seed.
#include "ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kUsage =
    "usage: orbvolley-sim SCENARIO.json\n"
    "       orbvolley-sim --autoplay LEVEL [--seed S | --seeds FIRST-LAST] [--map FILE.tmx] [--max-shots N]\n"
    "                     [--aim-error DEGREES] [--aim-frames N] [--play stars|key]\n";

bool wholeNumber(const char* text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0';
}

// The bot plays LEVEL once per seed; each line is the report of one game, with its "autoplay" summary.
int autoplay(int argc, char** argv)
{
    long level = 0, first = 0, last = 0, maxShots = 400, aimFrames = 0;
    double aimError = 0;
    std::string map, play = "stars";
    if (argc < 3 || !wholeNumber(argv[2], level) || level < 1 || level > 80) {
        std::fprintf(stderr, "orbvolley-sim: --autoplay wants a level 1 to 80\n%s", kUsage);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            std::fprintf(stderr, "orbvolley-sim: %s wants a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        ++i;
        if (arg == "--seed") {
            if (!wholeNumber(value, first)) {
                std::fprintf(stderr, "orbvolley-sim: --seed wants a whole number\n");
                return 2;
            }
            last = first;
        } else if (arg == "--seeds") {
            const std::string range = value;
            const size_t dash = range.find('-', 1);
            if (dash == std::string::npos || !wholeNumber(range.substr(0, dash).c_str(), first) ||
                !wholeNumber(range.substr(dash + 1).c_str(), last) || last < first || last - first > 100000) {
                std::fprintf(stderr, "orbvolley-sim: --seeds wants FIRST-LAST, for example 0-19\n");
                return 2;
            }
        } else if (arg == "--map") {
            map = value;
        } else if (arg == "--aim-error") {
            char* end = nullptr;
            aimError = std::strtod(value, &end);
            if (!end || *end != '\0' || !(aimError >= 0 && aimError <= 20)) {
                std::fprintf(stderr, "orbvolley-sim: --aim-error wants degrees from 0 to 20\n");
                return 2;
            }
        } else if (arg == "--aim-frames") {
            if (!wholeNumber(value, aimFrames) || aimFrames < 0 || aimFrames > 600) {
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
            if (!wholeNumber(value, maxShots) || maxShots < 1) {
                std::fprintf(stderr, "orbvolley-sim: --max-shots wants a whole number above 0\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "orbvolley-sim: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    for (long seed = first; seed <= last; ++seed) {
        Json::Value scenario(Json::objectValue);
        scenario["level"] = static_cast<int>(level);
        scenario["seed"] = static_cast<Json::Int64>(seed);
        if (!map.empty()) scenario["map"] = map;
        Json::Value action(Json::objectValue);
        action["autoplay"] = true;
        action["maxShots"] = static_cast<int>(maxShots);
        if (aimError > 0) action["aimError"] = aimError;
        action["play"] = play;
        if (aimFrames > 0) action["aimFrames"] = static_cast<int>(aimFrames);
        scenario["actions"].append(action);
        ScenarioRunner runner;
        runner.setBaseDirectory(".");
        std::string error;
        if (!runner.load(scenario, &error) || !runner.run(&error)) {
            std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", runner.reportText().c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // No window and no sound device: the runner is headless by nature.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (argc >= 2 && std::string(argv[1]) == "--autoplay") return autoplay(argc, argv);
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    ScenarioRunner runner;
    std::string error;
    if (!runner.loadFile(argv[1], &error)) {
        std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
        return 2;
    }
    if (!runner.run(&error)) {
        std::fprintf(stderr, "orbvolley-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", runner.reportText().c_str());
    return 0;
}
