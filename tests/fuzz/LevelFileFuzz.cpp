// A level's starting layout: any bytes as a level file's text, held to the contract of a level.
#include "FuzzSupport.h"
#include "board/BoardRules.h"
#include "board/BubbleMap.h"
#include "engine/base/RefCounted.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::vector<int>> kinds;
    std::vector<std::string> faults;
    const bool kept = BubbleMap::readLevelText(fuzz::asText(data, size), "Bubble/fuzz.tmx", kinds, faults);
    fuzz::require(kept == faults.empty(), "a level is refused exactly when a fault is named");
    if (kept) fuzz::require(!kinds.empty(), "a kept level has rows");
    for (const auto& row : kinds)
        fuzz::require(row.size() == static_cast<size_t>(boardrules::COLUMNS), "every row is a level wide");
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
