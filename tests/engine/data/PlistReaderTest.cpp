// Property lists read into values: every element kind, the sprite-sheet brace forms, and a clear
// one-line fault for each kind of broken file.
#include "engine/data/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/data/PlistGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Log;
using engine::PlistGeometry;
using engine::PlistReader;
using engine::Value;
using engine::ValueMap;

namespace {

const std::string dataDir = std::string(ORBVOLLEY_TEST_DATA) + "/plist/";

// Collects the log lines written while it lives.
struct LogCapture {
    // The sink holds a pointer to this object, so a capture has to stay where it was built. Only
    // errors are kept; warnings and lower levels do not count.
    LogCapture()
    {
        Log::setSink([this](engine::LogLevel level, const std::string&, const std::string& message) {
            if (level == engine::LogLevel::Error) errors.push_back(message);
        });
    }
    // This puts back the empty sink, not the one that was set before, so two captures must not
    // overlap: the inner one would end the outer one's collecting.
    ~LogCapture() { Log::setSink({}); }
    std::vector<std::string> errors;
};

TEST(PlistReaderTest, ReadsEveryValueKind)
{
    std::string error;
    const auto root = PlistReader::readFile(dataDir + "all_types.plist", &error);
    ASSERT_TRUE(root) << error;
    ASSERT_EQ(root->getType(), Value::Type::Map);
    const ValueMap& map = root->asMap();
    // The written return type keeps this a reference; without it the lambda would return a copy of
    // each value. The references point into the map owned by root.
    auto at = [&](const char* key) -> const Value& { return engine::valueForKey(map, key); };

    EXPECT_EQ(at("name"), Value("air & fire"));
    EXPECT_EQ(at("blank"), Value("  ")); // blanks inside <string> are content
    EXPECT_EQ(at("empty"), Value(""));
    EXPECT_EQ(at("cdata"), Value("a <b> c"));
    EXPECT_EQ(at("maxParticles"), Value(100));
    EXPECT_EQ(at("negative"), Value(-42));
    // 4294967296 is 2 to the power 32, past the largest 32-bit int of 2147483647.
    EXPECT_EQ(at("wide"), Value(4294967296.0)); // wider than an int: kept as a real
    EXPECT_EQ(at("duration"), Value(-1.0));
    EXPECT_EQ(at("speed"), Value(250.0));
    EXPECT_EQ(at("on"), Value(true));
    EXPECT_EQ(at("off"), Value(false));
    // A date is handed over as its plain text, and the data element below as its decoded bytes in
    // a string.
    EXPECT_EQ(at("made"), Value("2014-05-01T12:00:00Z"));
    EXPECT_EQ(at("bytes"), Value("Hello"));
    EXPECT_EQ(at("emptyDict").getType(), Value::Type::Map);

    const auto& frames = at("frames").asVector();
    ASSERT_EQ(frames.size(), 3u);
    // The brace form stays text here; turning it into numbers is left to PlistGeometry.
    EXPECT_EQ(engine::valueForKey(frames[0].asMap(), "frame"), Value("{{2,4},{47,47}}"));
    EXPECT_EQ(frames[1].getType(), Value::Type::Vector);
    EXPECT_TRUE(frames[1].asVector().empty());
    EXPECT_EQ(frames[2], Value(7));
    // Fourteen keys are checked through at plus frames, so the count shows that the reader added
    // no others.
    EXPECT_EQ(map.size(), 15u);
}

TEST(PlistReaderTest, RefusesMalformedTextWithTheNameAndFault)
{
    // Every opening tag gets its closing tag, so the text is well-formed XML and only the depth
    // limit can refuse it, at 300 levels against 256.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    // Apart from the empty text and the unclosed dict, the rows are valid XML that breaks the
    // property list rules. Numbers must use up their whole text, so 12abc and 1.5 both fail as
    // integers. The data row has 7 Base64 characters, which is not a multiple of 4.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a well-formed XML file"},
        {"<plist><dict><key>a</key><string>x</string></plist>", "not a well-formed XML file"},
        {"<plist><dict><key>a</key><float>1</float></dict></plist>", "unknown element <float>"},
        {"<plist><integer>12abc</integer></plist>", "bad <integer> '12abc'"},
        {"<plist><integer></integer></plist>", "bad <integer> ''"},
        {"<plist><integer>1.5</integer></plist>", "bad <integer> '1.5'"},
        {"<plist><real>1.5x</real></plist>", "bad <real> '1.5x'"},
        {"<plist><dict><key>a</key></dict></plist>", "key 'a' has no value"},
        {"<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "key 'a' has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "<string> in <dict> without a <key>"},
        {"<plist><dict>oops<key>a</key><true/></dict></plist>", "text 'oops' in <dict>"},
        {"<plist><array>1<true/></array></plist>", "text '1' in <array>"},
        {"<plist><string>a<b/></string></plist>", "<b> inside <string>"},
        {"<plist><true>yes</true></plist>", "<true> must be empty"},
        {"<plist><data>SGVsbG8</data></plist>", "<data>: bad base64"},
        {"<plist><key>a</key></plist>", "<key> outside a <dict>"},
        {"<plist></plist>", "<plist> holds no value"},
        {"<plist><true/><false/></plist>", "more than one value in <plist>"},
        {"<plist><true/></plist><plist/>", "more than one root element"},
        {deep, "nested deeper than 256"},
    };
    for (const auto& [text, fault] : cases) {
        // Cut to 60 characters because the nested case is 4500 characters long.
        SCOPED_TRACE(text.substr(0, 60));
        std::string error;
        EXPECT_FALSE(PlistReader::readString(text, "bad.plist", &error));
        EXPECT_EQ(error.rfind("bad.plist:", 0), 0u) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
        // The fault has to fit on one log line, so the message may not contain a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(PlistReaderTest, FaultsInFilesNameTheFileAndLine)
{
    std::string error;
    EXPECT_FALSE(PlistReader::readFile(dataDir + "missing.plist", &error));
    // A file that cannot be found has no line to report, so the name is followed directly by the
    // fault.
    EXPECT_EQ(error, dataDir + "missing.plist: file not found");

    EXPECT_FALSE(PlistReader::readFile(dataDir + "unclosed.plist", &error));
    // Only the beginning is compared, since more detail may follow the fixed part of the message.
    EXPECT_EQ(error.rfind(dataDir + "unclosed.plist:6: not a well-formed XML file", 0), 0u) << error;

    // A fault deep in a file reports the line of the faulty element.
    EXPECT_FALSE(PlistReader::readString("<plist>\n<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>\n</plist>",
                                         "p.plist", &error));
    // The integer element stands on the fourth line of the text, after plist, dict and key.
    EXPECT_EQ(error, "p.plist:4: bad <integer> 'x'");
}

TEST(PlistReaderTest, ValueMapReaderGivesAnEmptyMapAndOneErrorLine)
{
    {
        // The inner block ends this capture before the loop starts its own, as they share the one
        // sink.
        LogCapture log;
        EXPECT_EQ(PlistReader::readValueMapFromFile(dataDir + "all_types.plist").size(), 15u);
        EXPECT_TRUE(log.errors.empty());
    }
    for (const char* file : {"missing.plist", "unclosed.plist", "array_root.plist"}) {
        SCOPED_TRACE(file);
        // A new capture for each file, so the count below covers only that file's errors.
        LogCapture log;
        // The map is empty for all three faults, so the caller cannot tell them apart from the
        // result; the error line is what names the file.
        EXPECT_TRUE(PlistReader::readValueMapFromFile(dataDir + file).empty());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(file), std::string::npos) << log.errors[0];
    }
}

TEST(PlistGeometryTest, ParsesTheBraceFormsAndRefusesOthers)
{
    EXPECT_EQ(PlistGeometry::parseVec2("{1,2}"), engine::Vec2(1, 2));
    // Blanks are allowed around the braces and numbers, and exponents are read, so 2e1 is 20.
    EXPECT_EQ(PlistGeometry::parseVec2(" { -1.5 , 2e1 } "), engine::Vec2(-1.5f, 20));
    EXPECT_EQ(PlistGeometry::parseSize("{47,47}"), engine::Size(47, 47));
    EXPECT_EQ(PlistGeometry::parseRect("{{2,4},{47,45}}"), engine::Rect(2, 4, 47, 45));
    EXPECT_EQ(PlistGeometry::parseRect("{ {2, 4} , {47,45} }"), engine::Rect(2, 4, 47, 45));

    // Both parsers get each text, so an entry belongs here only if it is neither a valid pair nor
    // a valid rectangle. The last one lacks just its final brace.
    for (const char* bad : {"", "{}", "{1,2", "1,2", "{1,2,3}", "{a,b}", "{1,2}x", "{1;2}", "{{1,2},{3,4}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PlistGeometry::parseVec2(bad));
        EXPECT_FALSE(PlistGeometry::parseRect(bad));
    }
    // Each of these is well-formed for the other parser, so a pair is not taken as a rectangle nor
    // a rectangle as a pair.
    EXPECT_FALSE(PlistGeometry::parseRect("{1,2}"));
    EXPECT_FALSE(PlistGeometry::parseVec2("{{1,2},{3,4}}"));
}

} // namespace
