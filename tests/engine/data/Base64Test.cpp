// Base64 as map layers and plist <data> use it: the standard vectors both ways, wrapped text,
// every byte value, and the faults a damaged file shows.
#include "engine/data/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;

namespace {

std::string decodeToString(std::string_view text, std::string* error = nullptr)
{
    const auto bytes = Base64::decode(text, error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<failed>";
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::encode(plain), encoded);
        EXPECT_EQ(decodeToString(encoded), plain);
    }
    // Blanks anywhere are skipped, as in indented, wrapped file text.
    EXPECT_EQ(decodeToString("\n   Zm9v\r\n\tYm\n Fy  \n"), "foobar");
    EXPECT_EQ(decodeToString("Zm9vYg =\n="), "foob");
}

TEST(Base64Test, RoundTripsEveryByteValue)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
    for (size_t n : {size_t{1}, size_t{254}, size_t{255}, size_t{256}}) {
        const auto decoded = Base64::decode(Base64::encode(bytes.data(), n), nullptr);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n)));
    }
}

TEST(Base64Test, RefusesDamagedTextWithAReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9", "not a multiple of 4"}, // truncated
        {"Zm9vY", "not a multiple of 4"},    {"Zm9v!mFy", "character '!' at offset 4"},
        {"Zm9v\x01mFy", "character 0x01"},   {"Zm-v", "character '-'"}, // the URL alphabet is not ours
        {"Z===", "padding '=' at offset 1"}, {"=Zm9", "padding '=' at offset 0"},
        {"Zg=a", "data after padding"},      {"Zg==Zm9v", "data after padding"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Base64::decode(text, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    EXPECT_FALSE(Base64::decode("Zm9", nullptr)); // no error string wanted: still no crash
}

} // namespace
