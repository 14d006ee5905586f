// The level checker: one fixture per fault it names (tests/data/levels, made by make_levels.py),
// the command's exit status, and every level map the game ships.
#include "LevelChecker.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Names are given without their extension, and nothing here checks that the file exists, so
// "missing_file" yields a path like the others.
std::string fixture(const std::string& name) { return std::string(ORBVOLLEY_TEST_DATA) + "/levels/" + name + ".tmx"; }

// Each call uses a new checker, so faults of one map cannot carry over to the next. The third
// argument is the short name the lines are expected to begin with, in place of the full path.
std::vector<std::string> faultsOf(const std::string& name)
{
    std::vector<std::string> faults;
    LevelChecker().check(fixture(name), faults, name + ".tmx");
    return faults;
}

struct Fault {
    const char* map;
    // A prefix is enough: "key_straight" stops at "aimed between", which leaves the rest of that
    // line free to change.
    const char* line; // the start of the one line expected
};

// Runs the command; the exit status and what it printed on stdout.
std::pair<int, std::string> runChecker(const std::string& args)
{
    std::string out;
    // The shell splits `args` at spaces, so one string can carry several maps or an option with
    // its value. Dropping stderr leaves only stdout to compare.
    FILE* pipe = popen((std::string(ORBVOLLEY_LEVELCHECK) + " --quiet " + args + " 2>/dev/null").c_str(), "r");
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // The loop above reads to the end of the output first, so the command is not cut off while
    // still writing. pclose() then gives a wait status, not the exit code, which has to be
    // unpacked below.
    const int raw = pipe ? pclose(pipe) : -1;
    // A pipe that did not open or a shell that ended abnormally gives -1, which matches none of
    // the statuses 0, 1 and 2 the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

} // namespace

TEST(LevelChecker, NamesEachFaultWithItsFileAndCell)
{
    const std::vector<Fault> cases = {
        {"not_a_map", "not_a_map.tmx: cannot be read: not a well-formed XML file"},
        {"no_layer", "no_layer.tmx: no tile layer named 'Layer'"},
        {"eight_wide", "eight_wide.tmx: the layer is 8 tiles wide, a level needs 9"},
        {"first_id_two", "first_id_two.tmx: the tile set's first id is 2, levels need 1"},
        {"too_tall", "too_tall.tmx: 1001 rows, more than the 1000 a level may have"},
        {"two_colour", "two_colour.tmx: row 1, column 6: the two-colour kind (8), which only a shot can place"},
        {"unknown_kind", "unknown_kind.tmx: row 3, column 2: tile id 45 is no bubble kind (kinds are 0 to 39)"},
        {"no_key", "no_key.tmx: no key (kind 39); a level holds exactly one"},
        {"two_keys",
         "two_keys.tmx: row 3, column 1: a second key (the first is at row 2, column 4); a level holds exactly one"},
        {"key_straight", "key_straight.tmx: row 3, column 4: the first shot touches the key straight, aimed between"},
        {"key_one_wall",
         "key_one_wall.tmx: row 3, column 2: the first shot touches the key off one wall, aimed between"},
        {"key_falls",
         "key_falls.tmx: row 2, column 7: the first shot frees the key on its way off one wall, aimed between"},
        {"floating", "floating.tmx: row 4, column 3: hangs from nothing when play starts (a piece of 2 bubbles with "
                     "no chain of neighbours up to the top row)"},
    };
    for (const Fault& c : cases) {
        const std::vector<std::string> faults = faultsOf(c.map);
        bool found = false;
        for (const std::string& line : faults) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a starts-with test. Other faults on the same map are allowed beside the expected
            // one.
            found = found || line.rfind(c.line, 0) == 0;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        EXPECT_TRUE(found) << c.map << ": expected a line starting \"" << c.line << "\"; got " << faults.size()
                           << " lines" << (faults.empty() ? std::string() : ", the first: " + faults.front());
    }
}

TEST(LevelChecker, FaultsOnlyWhatIsWrong)
{
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faultsOf("good").empty()) << faultsOf("good").front();
    // The pocket on the left is seen only off the wall, never straight.
    for (const std::string& line : faultsOf("key_one_wall"))
        EXPECT_EQ(line.find("straight"), std::string::npos) << line;
    // A second key is one fault, not a missing one.
    for (const std::string& line : faultsOf("two_keys")) EXPECT_EQ(line.find("no key"), std::string::npos) << line;
}

TEST(LevelChecker, CommandExitsZeroOneOrTwo)
{
    auto [ok, okOut] = runChecker(fixture("good"));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(okOut, "");
    // The status is 1 for two faulty maps, so it is no count, and both must be reported: the first
    // fault does not end the run.
    auto [bad, badOut] = runChecker(fixture("good") + " " + fixture("no_key") + " " + fixture("two_colour"));
    EXPECT_EQ(bad, 1);
    EXPECT_NE(badOut.find("no_key.tmx: no key"), std::string::npos) << badOut;
    EXPECT_NE(badOut.find("two_colour.tmx: row 1, column 6"), std::string::npos) << badOut;
    // A map that cannot be found counts as a faulty map (1), while the bad command lines below
    // give 2.
    EXPECT_EQ(runChecker(fixture("missing_file")).first, 1);
    EXPECT_EQ(runChecker("--frobnicate").first, 2);
    EXPECT_EQ(runChecker("--step zero " + fixture("good")).first, 2);
    EXPECT_EQ(runChecker("--step").first, 2);
}

// Every level map the game ships keeps to the contract, one test per file.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, PassesTheChecker)
{
    const std::string path = std::string(ORBVOLLEY_ASSET_ROOT) + "/Bubble/" + std::to_string(GetParam()) + ".tmx";
    std::vector<std::string> faults;
    LevelChecker().check(path, faults, "Bubble/" + std::to_string(GetParam()) + ".tmx");
    std::string all;
    // Joining the lines lets one failure show every fault of the map.
    for (const std::string& line : faults) all += line + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

namespace {
std::vector<int> shippedLevels()
{
    std::vector<int> levels;
    // A stream tests true only if its file opened, so a gap in the numbering is skipped and
    // creates no test. Maps numbered above 80 are not looked for.
    for (int level = 1; level <= 80; ++level)
        if (std::ifstream(std::string(ORBVOLLEY_ASSET_ROOT) + "/Bubble/" + std::to_string(level) + ".tmx"))
            levels.push_back(level);
    return levels;
}
} // namespace

// The name comes from the level number, not its place in the list, so "Level12" stays the same
// test when an earlier map is missing.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
