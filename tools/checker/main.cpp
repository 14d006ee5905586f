// orbvolley-levelcheck: checks level maps (by default assets/Bubble/1.tmx to 80.tmx) and prints
// one line per fault. Exit status 0 when every file passes, 1 with faults, 2 on bad arguments.
#include "LevelChecker.h"
#include "engine/base/Log.h"
#include "engine/data/NumberParsing.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef ORBVOLLEY_ASSET_ROOT
// Used only when the build does not define the macro. Being relative, it is looked up from the
// working directory, so a run from elsewhere needs --assets.
#define ORBVOLLEY_ASSET_ROOT "assets"
#endif

namespace {

const char* const kUsage = "usage: orbvolley-levelcheck [--assets DIR] [--step DEGREES] [--quiet] [FILE.tmx ...]\n"
                           "  with no files: DIR/Bubble/1.tmx to 80.tmx (DIR defaults to the game's assets)\n"
                           "  --step     degrees between the aims tried across the cone (default 0.02)\n"
                           "  --quiet    print only the faults, not the summary line\n";

// Tries to open the file for reading, so one that is there but cannot be opened counts as missing
// too.
bool exists(const std::string& path)
{
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

} // namespace

// Reads all the arguments before checking anything, so a bad one ends the run with status 2 and no
// faults printed. Faults from every file gather in one list and are printed at the end.
int main(int argc, char** argv)
{
    std::string assets = ORBVOLLEY_ASSET_ROOT;
    LevelChecker::Options options;
    bool quiet = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--assets" || arg == "--step") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "orbvolley-levelcheck: %s wants a value\n%s", arg.c_str(), kUsage);
                return 2;
            }
            // Takes the next argument whatever it looks like, so "--assets --quiet" makes
            // "--quiet" the directory.
            const std::string value = argv[++i];
            if (arg == "--assets") {
                assets = value;
            } else {
                const auto step = engine::parseRealIn(value, 0.0001, 5);
                // The bounds keep the sweep finite and useful: the checker tries about 140 / step
                // directions for each file, so 0.02 gives 7000, 5 gives 28 and 0.0001 gives 1.4
                // million.
                if (!step) {
                    std::fprintf(stderr, "orbvolley-levelcheck: --step wants degrees between 0.0001 and 5, not '%s'\n",
                                 value.c_str());
                    return 2;
                }
                options.angleStep = static_cast<float>(*step);
            }
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "orbvolley-levelcheck: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Error);

    std::vector<std::string> faults;
    int checked = 0, failed = 0;
    // Files named on the command line replace the default list, and --assets then has no effect
    // here. A missing default file counts as failed but not as checked: with two of the 80 gone
    // and the rest passing, the summary reads "78 files checked, 2 with faults".
    if (files.empty()) {
        for (int level = 1; level <= 80; ++level) {
            const std::string path = assets + "/Bubble/" + std::to_string(level) + ".tmx";
            if (!exists(path)) {
                faults.push_back(path + ": missing (the level list offers levels 1 to 80, each needs its file)");
                ++failed;
                continue;
            }
            files.push_back(path);
        }
    }
    const LevelChecker checker(options);
    for (const std::string& path : files) {
        ++checked;
        if (!checker.check(path, faults)) ++failed;
    }
    for (const std::string& line : faults) std::printf("%s\n", line.c_str());
    // Faults go to stdout and the summary to stderr; flushing first keeps the summary last when
    // both end up in the same place.
    std::fflush(stdout);
    if (!quiet)
        std::fprintf(stderr, "orbvolley-levelcheck: %d file%s checked, %d with faults\n", checked,
                     checked == 1 ? "" : "s", failed);
    return failed == 0 ? 0 : 1;
}
