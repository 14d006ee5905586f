// The save store: values survive reopening and a killed writer, defaults for missing keys, and
// broken files are reported and set aside without losing a byte.
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("ov-kv-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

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
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE kv; --";
    const std::string withNul("a\0b", 3);
    {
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
    EXPECT_FALSE(store->getBoolForKey("IS_MUSIC_ON", true));
    EXPECT_TRUE(store->getBoolForKey("IS_SOUND_ON", false));
    EXPECT_EQ(store->getIntegerForKey("GOLD", 100), -50);
    EXPECT_EQ(store->getIntegerForKey("MIN"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("MAX"), INT_MAX);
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
    ASSERT_EQ(entries.size(), 13u);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);
    auto find = [&](const std::string& key) -> std::optional<Value> {
        for (const auto& [k, v] : entries)
            if (k == key) return v;
        return std::nullopt;
    };
    EXPECT_EQ(find("GOLD"), Value(-50));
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
    EXPECT_TRUE(store->deleteValueForKey("never-written"));
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(KeyValueStoreTest, InMemoryStoreAndNewFolders)
{
    std::string message;
    auto memory = KeyValueStore::open(":memory:", &message);
    ASSERT_TRUE(memory);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(memory->setIntegerForKey("GOLD", 5));
    EXPECT_EQ(memory->getIntegerForKey("GOLD"), 5);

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
    void (*make)(const std::string& path);
    const char* fault; // words the message must contain
};

void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

void makeRandomBytes(const std::string& path)
{
    fs::remove(path);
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
    sqlite3_close(db);
    ASSERT_EQ(opened, SQLITE_OK);
    ASSERT_EQ(executed, SQLITE_OK);
}

void makeForeignDatabase(const std::string& path)
{
    makeDatabase(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
}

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
        for (int i = 0; i < 400; ++i) store->setStringForKey("LEVEL" + std::to_string(i), std::string(60, 'x'));
    }
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xA5');
    writeBytes(path, bytes);
}

class KeyValueStoreBrokenTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(KeyValueStoreBrokenTest, IsReportedAndSetAsideIntact)
{
    GetParam().make(path);
    const std::string original = readBytes(path);
    ASSERT_FALSE(original.empty());

    std::string message;
    auto store = KeyValueStore::open(path, &message);
    ASSERT_TRUE(store) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    EXPECT_NE(message.find(path + ".corrupt"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(readBytes(path + ".corrupt") == original);

    // The fresh store is empty, works, and is good the next time.
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->setIntegerForKey("GOLD", 120));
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
    if (child == 0) {
        ::close(pipeFds[0]);
        auto store = KeyValueStore::open(path, nullptr);
        if (!store) ::_exit(3);
        for (int i = 0; i < 1000000; ++i) {
            if (!store->setIntegerForKey("key" + std::to_string(i), i * 7)) ::_exit(4);
            if (i % 3 == 0 && !store->setStringForKey("text" + std::to_string(i), std::string(200, 'a' + i % 26)))
                ::_exit(5);
            if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(6);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int last = -1;
    int reported = 0;
    while (last < 150 && ::read(pipeFds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
        last = reported;
    ::kill(child, SIGKILL);
    // Reports already in the pipe still count: the child said those keys were written.
    while (::read(pipeFds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) last = reported;
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << status;
    ASSERT_GE(last, 150);

    auto store = openClean();
    ASSERT_TRUE(store);
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
        if (store->getIntegerForKey("key" + std::to_string(i), -1) != i * 7) ++missing;
        if (i % 3 == 0 && store->getStringForKey("text" + std::to_string(i)) != std::string(200, 'a' + i % 26))
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "of the keys 0.." << last;
}

TEST_F(KeyValueStoreTest, ABatchIsSavedWholeOrNotAtAll)
{
    auto store = openClean();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setIntegerForKey("GOLD", 100));
    {
        KeyValueStore::Batch batch(*store);
        EXPECT_TRUE(store->setIntegerForKey("GOLD", 0));
        EXPECT_TRUE(store->setIntegerForKey("FIRE_NUM", 5));
        EXPECT_EQ(store->getIntegerForKey("GOLD"), 0) << "reads inside see the batch's writes";
        EXPECT_TRUE(batch.commit());
    }
    {
        // Left without commit: rolled back.
        KeyValueStore::Batch batch(*store);
        EXPECT_TRUE(store->setIntegerForKey("GOLD", 7));
        EXPECT_TRUE(store->deleteValueForKey("FIRE_NUM"));
    }
    EXPECT_EQ(store->getIntegerForKey("GOLD"), 0);
    EXPECT_EQ(store->getIntegerForKey("FIRE_NUM"), 5);
    {
        // An inner batch left without commit fails the outer one: none of either stays, and
        // nothing more of the group is written.
        KeyValueStore::Batch outer(*store);
        EXPECT_TRUE(store->setIntegerForKey("GOLD", 1));
        {
            KeyValueStore::Batch inner(*store);
            EXPECT_TRUE(store->setIntegerForKey("WAVE_NUM", 2));
        }
        EXPECT_FALSE(store->setIntegerForKey("FIRE_NUM", 3));
        EXPECT_FALSE(outer.commit());
    }
    {
        KeyValueStore::Batch outer(*store);
        KeyValueStore::Batch inner(*store);
        EXPECT_TRUE(store->setIntegerForKey("WAVE_NUM", 4));
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(outer.commit());
    }
    store.reset();
    store = openClean();
    ASSERT_TRUE(store);
    const std::vector<std::pair<std::string, Value>> expected = {{"FIRE_NUM", 5}, {"GOLD", 0}, {"WAVE_NUM", 4}};
    EXPECT_EQ(store->entries(), expected);
    // Writes after a failed group are committed on their own again.
    EXPECT_TRUE(store->setIntegerForKey("GOLD", 9));
    EXPECT_EQ(store->getIntegerForKey("GOLD"), 9);
}

// A full disk, made by capping the size a file of this process may grow to: a single write and a
// batch that need more room fail, say so, and leave the store as it was.
TEST_F(KeyValueStoreTest, AWriteOrCommitThatFailsIsReported)
{
    auto store = openClean();
    ASSERT_TRUE(store);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(store->setStringForKey("FILL" + std::to_string(i), std::string(1000, 'f')));
    ASSERT_TRUE(store->setIntegerForKey("GOLD", 100));
    const auto before = store->entries();

    std::vector<std::string> lines;
    engine::Log::setSink([&](engine::LogLevel level, const std::string&, const std::string& message) {
        if (level == engine::LogLevel::Error) lines.push_back(message);
    });
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved;
    capped.rlim_cur = fs::file_size(path);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);

    const bool single = store->setStringForKey("BIG", std::string(100000, 'b'));
    bool committed = true;
    {
        // The writes fit the page cache; the file must grow only when the batch commits.
        KeyValueStore::Batch batch(*store);
        const bool wrote = store->setIntegerForKey("GOLD", 0) &&
                           store->setStringForKey("BIG", std::string(100000, 'b'));
        EXPECT_TRUE(wrote);
        committed = batch.commit();
    }

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    engine::Log::setSink(nullptr);
    EXPECT_FALSE(single);
    EXPECT_FALSE(committed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cannot write \"BIG\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cannot save a group of writes"), std::string::npos) << lines[1];
    EXPECT_EQ(store->entries(), before);
    store.reset();
    store = openClean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), before);
}

// Each bad stored value, put into the file as another program might, and what each typed read
// gives for it: the value when it fits the type, else the caller's default.
TEST_F(KeyValueStoreTest, StoredNumbersAreCheckedTheSameWayForEveryKey)
{
    const struct {
        const char* stored; // an SQL literal
        std::optional<int> asInt;
        std::optional<double> asDouble;
        std::optional<float> asFloat;
    } cases[] = {
        {"0", 0, 0.0, 0.0f},
        {"12", 12, 12.0, 12.0f},
        {"-2147483648", INT_MIN, -2147483648.0, -2147483648.0f},
        {"2147483647", INT_MAX, 2147483647.0, 2147483647.0f},
        {"2147483648", {}, 2147483648.0, 2147483648.0f},
        {"5000000000", {}, 5e9, 5e9f},
        {"12.0", 12, 12.0, 12.0f},
        {"2.5", {}, 2.5, 2.5f},
        {"-1e300", {}, -1e300, {}},
        {"1e300", {}, 1e300, {}},
        {"9e999", {}, HUGE_VAL, HUGE_VALF},
        {"'42'", 42, 42.0, 42.0f},
        {"' 42 '", 42, 42.0, 42.0f},
        {"'1e3'", 1000, 1000.0, 1000.0f},
        {"'abc'", {}, {}, {}},
        {"'12abc'", {}, {}, {}},
        {"''", {}, {}, {}},
        {"'nan'", {}, {}, {}},
        {"'2147483648'", {}, 2147483648.0, 2147483648.0f},
        {"X'3432'", 42, 42.0, 42.0f}, // a blob holding the text "42"
    };
    auto store = openClean();
    ASSERT_TRUE(store);
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string sql = "INSERT INTO kv VALUES ('K" + std::to_string(i) + "', " + cases[i].stored + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    std::vector<std::string> lines;
    engine::Log::setSink(
        [&](engine::LogLevel, const std::string&, const std::string& message) { lines.push_back(message); });
    store = openClean();
    ASSERT_TRUE(store);
    std::vector<std::string> expectedKeys;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string key = "K" + std::to_string(i);
        EXPECT_EQ(store->getIntegerForKey(key, 77), c.asInt.value_or(77)) << c.stored;
        EXPECT_EQ(store->getBoolForKey(key, true), c.asInt ? *c.asInt != 0 : true) << c.stored;
        EXPECT_EQ(store->getDoubleForKey(key, 0.5), c.asDouble.value_or(0.5)) << c.stored;
        EXPECT_EQ(store->getFloatForKey(key, 0.25f), c.asFloat.value_or(0.25f)) << c.stored;
        if (!c.asInt || !c.asDouble || !c.asFloat) expectedKeys.push_back(key);
    }
    // Read again: still the default, and no second line.
    EXPECT_EQ(store->getIntegerForKey("K14", 1), 1);
    engine::Log::setSink(nullptr);

    // One line for each key the first time it fails a read, naming the key and what it holds.
    ASSERT_EQ(lines.size(), expectedKeys.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("\"" + expectedKeys[i] + "\" holds "), std::string::npos) << lines[i];
    const size_t abc = std::find(expectedKeys.begin(), expectedKeys.end(), "K14") - expectedKeys.begin();
    ASSERT_LT(abc, lines.size());
    EXPECT_NE(lines[abc].find("\"K14\" holds \"abc\", not a whole number in the int range"), std::string::npos)
        << lines[abc];
}

TEST_F(KeyValueStoreTest, DefaultPathFollowsTheEnvironment)
{
    struct Saved {
        const char* name;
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
    KeyValueStore::setShared(nullptr);
    EXPECT_EQ(KeyValueStore::shared().getPath(), sharedPath);
    EXPECT_TRUE(KeyValueStore::shared().setIntegerForKey("GOLD", 1));
    KeyValueStore::setShared(KeyValueStore::open(":memory:", nullptr));
    EXPECT_FALSE(KeyValueStore::shared().hasKey("GOLD"));
    KeyValueStore::setShared(nullptr);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("GOLD"), 1);
    KeyValueStore::setShared(nullptr);

    for (const auto& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

} // namespace
