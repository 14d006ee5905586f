// orbvolley-sim: plays one scenario file headless and prints its JSON report.
#include "ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // No window and no sound device: the runner is headless by nature.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: orbvolley-sim SCENARIO.json\n");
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
