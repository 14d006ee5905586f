// The save store: values survive reopening and a killed writer, defaults for missing keys, and
// broken files are reported and set aside without losing a byte.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <random>

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Value;

namespace {

// Binary mode keeps every byte, so two results can be compared for an exact match. A file that
// cannot be opened gives an empty string, not an error, so a test that depends on the file must
// check for that itself.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a store can open it on the next line. Old content is truncated.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs side by side out of each other's folders. A
        // parameterized test's name contains a slash, so its folder is nested, and
        // create_directories makes the parent too.
        dir = fs::temp_directory_path() / ("ov-kv-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Uses EXPECT because ASSERT cannot return from a function that gives back a value. It can
    // therefore hand back null, and callers check the result before using it. An empty message is
    // required as well: a file that was set aside would also yield a store.
    std::unique_ptr<KeyValueStore> openClean()
    {
        std::string message;
        auto store = KeyValueStore::open(path, &message);
        EXPECT_TRUE(store);
        EXPECT_EQ(message, "");
        return store;
    }

    fs::path dir;
    std::string path;
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirTypeAcrossReopening)
{
    // The quotes and the semicolon would break or end a statement if the key were pasted into SQL
    // text.
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE kv; --";
    // The explicit length 3 carries the zero byte and the b; without it the string would stop at
    // "a".
    const std::string withNul("a\0b", 3);
    {
        // The store lives only in this block, so it is destroyed before the next one opens the
        // same path and the values have to come from the file.
        auto store = openClean();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->setBoolForKey("IS_MUSIC_ON", false));
        EXPECT_TRUE(store->setBoolForKey("IS_SOUND_ON", true));
        EXPECT_TRUE(store->setIntegerForKey("GOLD", -50));
        EXPECT_TRUE(store->setIntegerForKey("MIN", INT_MIN));
        EXPECT_TRUE(store->setIntegerForKey("MAX", INT_MAX));
        EXPECT_TRUE(store->setFloatForKey("F", 0.1f));
        EXPECT_TRUE(store->setDoubleForKey("D", 0.1));
        EXPECT_TRUE(store->setDoubleForKey("INF", std::numeric_limits<double>::infinity()));
        EXPECT_TRUE(store->setStringForKey("S", "h\xC3\xA9llo"));
        EXPECT_TRUE(store->setStringForKey("EMPTY", ""));
        EXPECT_TRUE(store->setStringForKey("NUL", withNul));
        EXPECT_TRUE(store->setIntegerForKey(awkwardKey, 7));
        // Overwriting with another type replaces value and type.
        EXPECT_TRUE(store->setIntegerForKey("CHANGES", 3));
        EXPECT_TRUE(store->setStringForKey("CHANGES", "three"));
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    // The defaults passed here differ from what was stored (true against false, 100 against -50),
    // so a lost key cannot pass by accident.
    EXPECT_FALSE(store->getBoolForKey("IS_MUSIC_ON", true));
    EXPECT_TRUE(store->getBoolForKey("IS_SOUND_ON", false));
    EXPECT_EQ(store->getIntegerForKey("GOLD", 100), -50);
    EXPECT_EQ(store->getIntegerForKey("MIN"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("MAX"), INT_MAX);
    // Widening a float to double and narrowing it again gives the same float, so an exact
    // comparison holds even if the value was kept as a double.
    EXPECT_EQ(store->getFloatForKey("F"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("D"), 0.1);
    EXPECT_EQ(store->getDoubleForKey("INF"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(store->getStringForKey("S"), "h\xC3\xA9llo");
    EXPECT_EQ(store->getStringForKey("EMPTY", "default"), "");
    EXPECT_TRUE(store->hasKey("EMPTY"));
    EXPECT_EQ(store->getStringForKey("NUL"), withNul);
    EXPECT_EQ(store->getIntegerForKey(awkwardKey), 7);
    EXPECT_EQ(store->getStringForKey("CHANGES"), "three");

    // Reports see every entry sorted by key, with the stored type.
    const auto entries = store->entries();
    // Fourteen writes were made, but CHANGES was written twice, which leaves thirteen keys.
    ASSERT_EQ(entries.size(), 13u);
    // The strict comparison proves the order and also that no key appears twice.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);
    // An absent key gives nullopt, which equals no Value, so the checks below fail with a readable
    // message instead of reading past the list.
    auto find = [&](const std::string& key) -> std::optional<Value> {
        for (const auto& [k, v] : entries)
            if (k == key) return v;
        return std::nullopt;
    };
    EXPECT_EQ(find("GOLD"), Value(-50));
    // A bool is reported as the integer 1; the entries have no type of their own for it.
    EXPECT_EQ(find("IS_SOUND_ON"), Value(1));
    EXPECT_EQ(find("D"), Value(0.1));
    EXPECT_EQ(find("CHANGES"), Value("three"));
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheCallersDefault)
{
    auto store = openClean();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("GOLD"));
    EXPECT_EQ(store->getIntegerForKey("GOLD", 100), 100);
    EXPECT_TRUE(store->getBoolForKey("IS_MUSIC_ON", true));
    EXPECT_EQ(store->getFloatForKey("F", 2.5f), 2.5f);
    EXPECT_EQ(store->getDoubleForKey("D", -1.0), -1.0);
    EXPECT_EQ(store->getStringForKey("S", "none"), "none");

    // A stored 0 is a value, not a missing key; deleting brings the default back.
    ASSERT_TRUE(store->setIntegerForKey("GOLD", 0));
    EXPECT_EQ(store->getIntegerForKey("GOLD", 100), 0);
    ASSERT_TRUE(store->deleteValueForKey("GOLD"));
    EXPECT_EQ(store->getIntegerForKey("GOLD", 100), 100);
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store->deleteValueForKey("never-written"));
    EXPECT_TRUE(store->entries().empty());
}

// What the save file holds is outside the game's hands: a value of another type, however odd,
// reads as a number without undefined behaviour (reals past the int range stop at its ends).
TEST_F(KeyValueStoreTest, ValuesOfAnotherTypeReadAsIntegers)
{
    auto store = KeyValueStore::open(":memory:", nullptr);
    ASSERT_TRUE(store);
    const struct {
        const char* text;
        int expected;
    } strings[] = {
        {"12", 12},
        {"3.9", 3},
        {"-3.9", -3},
        {"abc", 0},
        {"", 0},
        {"nan", 0},
        {"1e10", INT_MAX},
        {"-1e10", INT_MIN},
        {"inf", INT_MAX},
        {"-1e400", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : strings) {
        ASSERT_TRUE(store->setStringForKey("K", c.text));
        // The default -1 is not expected in any row, so a key read as missing is told apart from
        // text that converts to 0, such as "abc". Fractions are cut towards zero: "-3.9" gives -3,
        // not -4.
        EXPECT_EQ(store->getIntegerForKey("K", -1), c.expected) << '"' << c.text << '"';
    }
    const struct {
        double real;
        int expected;
    } reals[] = {{1e300, INT_MAX},
                 {-1e300, INT_MIN},
                 {-std::numeric_limits<double>::infinity(), INT_MIN},
                 {2147483647.5, INT_MAX},
                 {-0.5, 0}};
    for (const auto& c : reals) {
        ASSERT_TRUE(store->setDoubleForKey("K", c.real));
        EXPECT_EQ(store->getIntegerForKey("K", -1), c.expected) << c.real;
        // Converts the Value directly too, so a failure here as well points to the conversion and
        // not to storage.
        EXPECT_EQ(Value(c.real).asInt(), c.expected) << c.real;
    }
}

TEST_F(KeyValueStoreTest, InMemoryStoreAndNewFolders)
{
    std::string message;
    auto memory = KeyValueStore::open(":memory:", &message);
    ASSERT_TRUE(memory);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(memory->setIntegerForKey("GOLD", 5));
    EXPECT_EQ(memory->getIntegerForKey("GOLD"), 5);

    // Neither a nor b exists yet, so open has to create both folders.
    const fs::path nested = dir / "a" / "b" / "save.db";
    auto store = KeyValueStore::open(nested.string(), &message);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setIntegerForKey("GOLD", 5));
    EXPECT_TRUE(fs::is_regular_file(nested));

    // An empty file (say, made by `touch`) is a new, empty store.
    writeBytes(path, "");
    EXPECT_TRUE(openClean());
}

// Each case writes something that is not a usable store at the path; opening must name the
// file, keep the old bytes under a new name and carry on with an empty store.
struct BrokenFile {
    const char* name;
    // Must replace whatever is at the path, since the test calls it a second time when a good
    // store is already there.
    void (*make)(const std::string& path);
    const char* fault; // words the message must contain
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

void makeRandomBytes(const std::string& path)
{
    fs::remove(path);
    // The fixed seed gives the same bytes on every call, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeBytes(path, bytes);
}

void makeDatabase(const std::string& path, const char* sql)
{
    fs::remove(path);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(path.c_str(), &db);
    const int executed = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closes before the assertions, because a failing ASSERT returns at once and would leave the
    // handle open. SQLite normally hands out a handle even when opening fails, and closing null
    // does nothing.
    sqlite3_close(db);
    ASSERT_EQ(opened, SQLITE_OK);
    ASSERT_EQ(executed, SQLITE_OK);
}

void makeForeignDatabase(const std::string& path)
{
    makeDatabase(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
}

// The table has the expected name but not the expected columns, so looking for the name alone
// would accept it.
void makeStoreWithOtherColumns(const std::string& path)
{
    makeDatabase(path, "CREATE TABLE kv (key INTEGER, value TEXT, extra)");
}

// A real store whose second page was overwritten: the header still says SQLite.
void makeDamagedStore(const std::string& path)
{
    fs::remove(path);
    {
        auto store = KeyValueStore::open(path, nullptr);
        ASSERT_TRUE(store);
        // 400 values of 60 characters are at least 24,000 bytes, well over the three 4096-byte
        // pages (12,288) checked for below.
        for (int i = 0; i < 400; ++i) store->setStringForKey("LEVEL" + std::to_string(i), std::string(60, 'x'));
    }
    std::string bytes = readBytes(path);
    // Guards the fill, which writes bytes 4096 to 8191 and would run past the end of a shorter
    // string.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xA5');
    writeBytes(path, bytes);
}

class KeyValueStoreBrokenTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(KeyValueStoreBrokenTest, IsReportedAndSetAsideIntact)
{
    GetParam().make(path);
    const std::string original = readBytes(path);
    // An empty file would be accepted as a new store, so the case would test nothing.
    ASSERT_FALSE(original.empty());

    std::string message;
    auto store = KeyValueStore::open(path, &message);
    ASSERT_TRUE(store) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    EXPECT_NE(message.find(path + ".corrupt"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    // Compares inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(readBytes(path + ".corrupt") == original);

    // The fresh store is empty, works, and is good the next time.
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->setIntegerForKey("GOLD", 120));
    // Lets go of the store first, so that the reopening reads what reached the file.
    store.reset();
    store = openClean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("GOLD"), 120);
    store.reset();

    // A second broken file does not overwrite the first one set aside.
    GetParam().make(path);
    const std::string second = readBytes(path);
    store = KeyValueStore::open(path, &message);
    ASSERT_TRUE(store);
    EXPECT_NE(message.find(path + ".corrupt-1"), std::string::npos) << message;
    EXPECT_TRUE(readBytes(path + ".corrupt") == original);
    EXPECT_TRUE(readBytes(path + ".corrupt-1") == second);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreBrokenTest,
                         ::testing::Values(BrokenFile{"RandomBytes", makeRandomBytes, "not a database"},
                                           BrokenFile{"ForeignDatabase", makeForeignDatabase, "scores"},
                                           BrokenFile{"OtherColumns", makeStoreWithOtherColumns, "layout"},
                                           BrokenFile{"DamagedPage", makeDamagedStore, "integrity"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeyValueStoreTest, UnusablePathsFailCleanly)
{
    // A folder where the file should be, and a file where a folder should be: nothing to set
    // aside, so no store, and a message naming the path.
    fs::create_directories(path);
    std::string message;
    EXPECT_FALSE(KeyValueStore::open(path, &message));
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path));

    writeBytes(dir / "plain", "x");
    const std::string under = (dir / "plain" / "save.db").string();
    EXPECT_FALSE(KeyValueStore::open(under, &message));
    EXPECT_NE(message.find(under), std::string::npos) << message;
    EXPECT_EQ(readBytes(dir / "plain"), "x");
}

// A child process writes keys one by one and reports each one it has written; it is killed at
// an arbitrary moment. Every reported key must be there afterwards, and the file must be sound.
TEST_F(KeyValueStoreTest, KilledWriterLosesNothingItReported)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit only, so it never runs the fixture's TearDown or the parent's
    // exit handlers. The codes 3 to 6 tell which step failed.
    if (child == 0) {
        ::close(pipeFds[0]);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto store = KeyValueStore::open(path, nullptr);
        if (!store) ::_exit(3);
        for (int i = 0; i < 1000000; ++i) {
            if (!store->setIntegerForKey("key" + std::to_string(i), i * 7)) ::_exit(4);
            if (i % 3 == 0 && !store->setStringForKey("text" + std::to_string(i), std::string(200, 'a' + i % 26)))
                ::_exit(5);
            // Sent only after both writes for i have returned, so a report covers the number and,
            // for every third i, the text. The write blocks while the pipe is full.
            if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(6);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int last = -1;
    int reported = 0;
    // Ends at report 150, or earlier if the child dies: the parent has closed its own write end,
    // so read then returns 0 instead of waiting forever.
    while (last < 150 && ::read(pipeFds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
        last = reported;
    ::kill(child, SIGKILL);
    // Reports already in the pipe still count: the child said those keys were written.
    while (::read(pipeFds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) last = reported;
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if the child exited by itself, through an error or by finishing its loop before the
    // kill. The printed status is the raw wait value, so on Linux exit code 3 shows as 768.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << status;
    ASSERT_GE(last, 150);

    auto store = openClean();
    ASSERT_TRUE(store);
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
        // Stored numbers are 0 or more, so the default -1 always counts as missing.
        if (store->getIntegerForKey("key" + std::to_string(i), -1) != i * 7) ++missing;
        if (i % 3 == 0 && store->getStringForKey("text" + std::to_string(i)) != std::string(200, 'a' + i % 26))
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "of the keys 0.." << last;
}

TEST_F(KeyValueStoreTest, DefaultPathFollowsTheEnvironment)
{
    struct Saved {
        const char* name;
        // Holds a copy, since later setenv calls may invalidate the pointer from getenv. Nullopt
        // means unset, which differs from set but empty.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"ORBVOLLEY_SAVE", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    struct Case {
        const char* save;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The rows run from the strongest variable to the weakest. An empty ORBVOLLEY_SAVE counts as
    // unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"/tmp/mine.db", "/data", "/home/p", "/tmp/mine.db"},
        {nullptr, "/data", "/home/p", "/data/orbvolley/save.db"},
        {"", "/data", "/home/p", "/data/orbvolley/save.db"},
        {nullptr, "relative/data", "/home/p", "/home/p/.local/share/orbvolley/save.db"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/orbvolley/save.db"},
    };
    auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("ORBVOLLEY_SAVE", c.save);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultPath(), c.expected);
    }

    // The shared store opens the default path on first use.
    const std::string sharedPath = (dir / "shared" / "save.db").string();
    set("ORBVOLLEY_SAVE", sharedPath.c_str());
    // Drops any shared store left from earlier, so the next shared() call has to open the path
    // just set.
    KeyValueStore::setShared(nullptr);
    EXPECT_EQ(KeyValueStore::shared().getPath(), sharedPath);
    EXPECT_TRUE(KeyValueStore::shared().setIntegerForKey("GOLD", 1));
    KeyValueStore::setShared(KeyValueStore::open(":memory:", nullptr));
    EXPECT_FALSE(KeyValueStore::shared().hasKey("GOLD"));
    KeyValueStore::setShared(nullptr);
    // The value is back because the shared store was opened again from the file; the in-memory one
    // never held it.
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("GOLD"), 1);
    // Releases the file before TearDown deletes its folder, and keeps later users from getting a
    // store tied to this test.
    KeyValueStore::setShared(nullptr);

    // Puts the environment back for other tests in this process. The checks above use EXPECT, so a
    // failed one does not skip this line.
    for (const auto& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

} // namespace
