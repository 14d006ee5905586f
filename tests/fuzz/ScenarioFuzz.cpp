// The scenarios of orbvolley-sim: any bytes as a scenario file, read and checked but not played.
// The runner reads scenarios only from files, so each input is written to one unlinked temporary
// file and read back through /proc/self/fd.
#include "FuzzSupport.h"
#include "ScenarioRunner.h"

#include <unistd.h>

#include <string>

namespace {

int scenarioFile = -1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    char name[] = "/tmp/orbvolley-fuzz-scenario-XXXXXX";
    scenarioFile = mkstemp(name);
    fuzz::require(scenarioFile >= 0, "a temporary file can be made");
    unlink(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::require(ftruncate(scenarioFile, 0) == 0 && pwrite(scenarioFile, data, size, 0) == static_cast<ssize_t>(size),
                  "the input can be written to the temporary file");
    ScenarioRunner runner;
    std::string error;
    if (!runner.loadFile("/proc/self/fd/" + std::to_string(scenarioFile), &error))
        fuzz::require(!error.empty(), "a refused scenario says why");
    return 0;
}
