// The save store's values: any bytes as a stored string, and the first eight as a stored real,
// read back as every type the game asks for, straight from a Value and through a store in memory.
#include "FuzzSupport.h"
#include "engine/base/Value.h"
#include "engine/storage/KeyValueStore.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace engine;

namespace {

void readAllWays(const Value& value)
{
    value.asBool();
    value.asInt();
    value.asFloat();
    value.asDouble();
    value.asString();
}

void readAllWays(const KeyValueStore& store, const std::string& key)
{
    store.getBoolForKey(key);
    store.getIntegerForKey(key);
    store.getFloatForKey(key);
    store.getDoubleForKey(key);
    store.getStringForKey(key);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<KeyValueStore> store = KeyValueStore::open(":memory:", nullptr);
    fuzz::require(store != nullptr, "a store in memory opens");

    const std::string text(fuzz::asText(data, size));
    const Value stored(text);
    fuzz::require(stored.asString() == text, "a string value reads back as itself");
    readAllWays(stored);
    fuzz::require(store->setStringForKey("text", text), "a string can be stored");
    fuzz::require(store->getStringForKey("text") == text, "a stored string reads back as itself");
    readAllWays(*store, "text");

    if (size >= sizeof(double)) {
        double real = 0;
        std::memcpy(&real, data, sizeof real);
        readAllWays(Value(real));
        fuzz::require(store->setDoubleForKey("real", real), "a real can be stored");
        // A NaN is stored as no value, which reads back as the default.
        fuzz::require(std::isnan(real) ? !store->hasKey("real") : store->getDoubleForKey("real") == real,
                      "a stored real reads back as itself");
        readAllWays(*store, "real");
    }
    return 0;
}
