// A tile layer's packed data: the bytes after a three-byte head are the layer's data as stored
// (plain, or zlib or gzip packed), written base64 into a map whose size the head chooses:
//   byte 0  the compression: 0 none, 1 zlib, 2 gzip (modulo 3)
//   byte 1  the layer's width less one (modulo 16)
//   byte 2  the layer's height less one (modulo 16)
// Packed data must be real zlib or gzip streams to get far, which random mutations of the
// base64 text inside a map seldom are; this target mutates the stream itself.
#include "FuzzSupport.h"
#include "engine/base/RefCounted.h"
#include "engine/data/Base64.h"
#include "engine/data/TmxMap.h"

#include <string>

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    static const char* const compressions[] = {"", "zlib", "gzip"};
    const std::string compression = compressions[data[0] % 3];
    const int width = data[1] % 16 + 1;
    const int height = data[2] % 16 + 1;
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string text = "<map width=\"" + w + "\" height=\"" + h +
                             "\" tilewidth=\"8\" tileheight=\"8\">"
                             "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"
                             "<layer name=\"Layer\" width=\"" +
                             w + "\" height=\"" + h + "\"><data encoding=\"base64\"" +
                             (compression.empty() ? "" : " compression=\"" + compression + "\"") + ">" +
                             Base64::encode(data + 3, size - 3) + "</data></layer></map>";
    std::string error;
    const TmxMap* map = TmxMap::createWithText(text, "fuzz.tmx", &error);
    if (map) {
        const TmxLayer* layer = map->getLayer("Layer");
        fuzz::require(layer && layer->getWidth() == width && layer->getHeight() == height,
                      "the layer read has the size the map gives it");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) layer->getTileGIDAt(x, y);
    } else {
        fuzz::require(!error.empty(), "refused layer data says why");
    }
    AutoreleasePool::getInstance().drain();
    return 0;
}
