// The writer process of the crash test: plays the fixed run of results into the save file named
// on its command line and, after each result is saved, writes the result's index as one line to
// standard output, so the test knows which results were reported saved when it kills the writer.
#include "SaveScript.h"
#include "engine/storage/KeyValueStore.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVE_FILE\n", argv[0]);
        return 2;
    }
    std::string message;
    auto store = engine::KeyValueStore::open(argv[1], &message);
    if (!store || !message.empty()) return 3; // the test starts from a clean file
    engine::KeyValueStore::setShared(std::move(store));
    for (int i = 0; i < savescript::RESULT_COUNT; ++i) {
        if (!savescript::saveResult(i)) return 4;
        // Unbuffered: the line is out before the next result starts.
        const std::string line = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
    }
    GameData::deleteInstance();
    GameSaveManage::deleteInstance();
    engine::KeyValueStore::setShared(nullptr);
    return 0;
}
