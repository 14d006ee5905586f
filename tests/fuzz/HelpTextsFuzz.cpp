// The help texts: any bytes as the text file, then every text the game asks for, and a few
// keys no file has.
#include "FuzzSupport.h"
#include "bridge/LanguageData.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/AssetFiles.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The keys of the shipped text file, which are the ones the game reads.
std::vector<std::string> keys = {"", "no such key", "__proto__"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    const std::string shipped = engine::AssetFiles::getInstance().getStringFromFile(LanguageData::kTextFile);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (reader->parse(shipped.data(), shipped.data() + shipped.size(), &root, nullptr) && root.isObject())
        for (const std::string& key : root.getMemberNames()) keys.push_back(key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LanguageData* texts = LanguageData::getInstance();
    texts->readTexts(std::string(fuzz::asText(data, size)));
    for (const std::string& key : keys) {
        texts->getDataString(key.c_str());
        texts->getData(key.c_str());
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
