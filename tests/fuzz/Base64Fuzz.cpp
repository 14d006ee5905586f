// Base64 as maps and plists write it: any bytes as text to decode, and any bytes through an
// encoding and back.
#include "FuzzSupport.h"
#include "engine/data/Base64.h"

#include <algorithm>

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto decoded = Base64::decode(fuzz::asText(data, size), &error);
    if (decoded) {
        const auto again = Base64::decode(Base64::encode(decoded->data(), decoded->size()), nullptr);
        fuzz::require(again && *again == *decoded, "decoded bytes survive an encoding and a decoding");
    } else {
        fuzz::require(!error.empty(), "refused text says why");
    }
    const auto back = Base64::decode(Base64::encode(data, size), nullptr);
    fuzz::require(back && back->size() == size && std::equal(back->begin(), back->end(), data),
                  "any bytes survive an encoding and a decoding");
    return 0;
}
