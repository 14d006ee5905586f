// The persistent key-value store on SQLite.
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/data/NumberParsing.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kTag = "storage";
constexpr const char* kMemoryPath = ":memory:";

// The value column has no declared type, so SQLite keeps each value in the storage class it
// was bound with: INTEGER for bools and ints, REAL for floats and doubles, TEXT for strings.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kTableName = "kv";

// Files that belong to a database besides the main file; they go aside with it, as a stale
// journal left beside a fresh database would be rolled back into it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// How an attempt to open a file went.
enum class OpenFault {
    None,     // usable
    Corrupt,  // the file is not a store of ours: set it aside and start afresh
    Unusable, // the file may be fine but cannot be used now (locked, unreadable, a folder)
};

// SQLite's integrity report names the schema on a line of its own and may run over several
// lines; the message keeps the first real problem.
std::string firstProblem(const std::string& report)
{
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        if (!line.empty() && line.rfind("***", 0) != 0) return line;
        start = end + 1;
    }
    return report;
}

bool isCorruptionCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenFault faultForCode(int rc) { return isCorruptionCode(rc) ? OpenFault::Corrupt : OpenFault::Unusable; }

// Runs one statement that returns no rows. False with the reason in `error` on failure.
bool exec(sqlite3* db, const char* sql, int* code, std::string* error)
{
    char* text = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &text);
    if (code) *code = rc;
    if (rc != SQLITE_OK && error) *error = text ? text : sqlite3_errstr(rc);
    sqlite3_free(text);
    return rc == SQLITE_OK;
}

// A prepared statement used for one call: resets it and drops its bindings on the way out, so
// no read lock outlives the call.
class StatementUse final {
public:
    explicit StatementUse(sqlite3_stmt* s) : statement(s) {}
    ~StatementUse()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

Value columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        // Only another program writes integers beyond the int range; they stay numbers (as
        // reals) so that reading them as ints finds them out of range rather than cut down.
        const sqlite3_int64 v = sqlite3_column_int64(statement, column);
        if (v < INT_MIN || v > INT_MAX) return Value(static_cast<double>(v));
        return Value(static_cast<int>(v));
    }
    case SQLITE_FLOAT: return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return Value(text ? std::string(text, static_cast<size_t>(size)) : std::string());
    }
    default: return Value(); // NULL: a NaN written as a real reads back as "no value"
    }
}

// The one check every stored number passes through on its way to a typed read (see the header).
// The number a stored value stands for: integers and reals as they are, text only when it is
// exactly a number; nullopt for any other text.
std::optional<double> storedNumber(const Value& v)
{
    if (v.getType() == Value::Type::String) return parseReal(v.asString());
    if (v.getType() == Value::Type::Bool || v.getType() == Value::Type::Int || v.getType() == Value::Type::Double)
        return v.asDouble();
    return std::nullopt;
}

// The range check of each type a number is read as, and the words a log line uses for it.
template <class T>
struct NumberRule;

template <>
struct NumberRule<int> {
    static constexpr const char* expected = "a whole number in the int range";
    static std::optional<int> fit(double d)
    {
        if (!(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d)) return std::nullopt;
        return static_cast<int>(d);
    }
};

template <>
struct NumberRule<bool> {
    static constexpr const char* expected = "a whole number";
    static std::optional<bool> fit(double d)
    {
        const std::optional<int> n = NumberRule<int>::fit(d);
        return n ? std::optional<bool>(*n != 0) : std::nullopt;
    }
};

template <>
struct NumberRule<double> {
    static constexpr const char* expected = "a number";
    static std::optional<double> fit(double d) { return std::isnan(d) ? std::nullopt : std::optional<double>(d); }
};

template <>
struct NumberRule<float> {
    static constexpr const char* expected = "a number in the float range";
    static std::optional<float> fit(double d)
    {
        if (std::isnan(d) || (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX))) return std::nullopt;
        return static_cast<float>(d);
    }
};

// How a stored value is named in a log line: text in quotes, numbers as they are.
std::string describeStored(const Value& v)
{
    return v.getType() == Value::Type::String ? "\"" + v.asString() + "\"" : v.asString();
}

bool bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// "<path>.corrupt", or "<path>.corrupt-N" with the first N whose name (and companions) are free.
std::string asideName(const std::string& path)
{
    auto isFree = [](const std::string& name) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(name, ec))) return false;
        for (const char* suffix : kCompanionSuffixes)
            if (fs::exists(fs::symlink_status(name + suffix, ec))) return false;
        return true;
    };
    std::string name = path + ".corrupt";
    for (int n = 1; !isFree(name); ++n) name = path + ".corrupt-" + std::to_string(n);
    return name;
}

// Renames the database at `path` and its companion files to `dest`. Companions go first, so a
// failure never leaves a journal behind for the fresh store to pick up.
bool moveAside(const std::string& path, const std::string& dest, std::string* error)
{
    std::vector<std::pair<std::string, std::string>> moved;
    auto undo = [&] {
        std::error_code ignored;
        for (const auto& [from, to] : moved) fs::rename(to, from, ignored);
    };
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, dest + suffix, ec);
        if (ec) {
            *error = "cannot rename " + from + ": " + ec.message();
            undo();
            return false;
        }
        moved.emplace_back(from, dest + suffix);
    }
    std::error_code ec;
    fs::rename(path, dest, ec);
    if (ec) {
        *error = "cannot rename it: " + ec.message();
        undo();
        return false;
    }
    return true;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

std::unique_ptr<KeyValueStore>& sharedSlot()
{
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

} // namespace

struct KeyValueStore::Impl {
    std::string path;
    std::string setAside; // where a corrupt file found at opening went; empty when none
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    mutable bool readErrorReported = false;          // read failures are logged once per store
    mutable std::set<std::string> badValuesReported; // keys whose unfit value was logged
    int batchDepth = 0;                              // batches open now
    bool batchFailed = false;                        // the open group lost a write; it will roll back

    ~Impl()
    {
        for (sqlite3_stmt* s : {selectValue, upsertValue, deleteValue, selectAll}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }

    // Opens and checks the file: integrity, layout, then the table and statements. On failure
    // the connection is closed again (so the file can be renamed) and `reason` says why.
    OpenFault openChecked(std::string* reason);
    bool prepareStatements(std::string* reason);
    bool checkLayout(std::string* reason, OpenFault* fault);

    // Logs a failed read (once per store) and gives the null Value callers treat as "missing".
    void reportReadError(int rc, const std::string& key) const
    {
        if (readErrorReported) return;
        readErrorReported = true;
        Log::error(kTag, "save store %s: cannot read \"%s\": %s", path.c_str(), key.c_str(), sqlite3_errstr(rc));
    }

    // Runs a bound upsert or delete; `bound` says whether binding its values worked. Inside a
    // failed group nothing more is run: SQLite may have ended its transaction already, and a
    // write then would be committed on its own.
    bool write(sqlite3_stmt* statement, const std::string& key, bool bound)
    {
        if (batchDepth > 0 && batchFailed) return false;
        const int rc = bound ? sqlite3_step(statement) : SQLITE_MISUSE;
        if (rc == SQLITE_DONE) return true;
        Log::error(kTag, "save store %s: cannot write \"%s\": %s", path.c_str(), key.c_str(),
                   bound ? sqlite3_errmsg(db) : "its value cannot be bound");
        if (batchDepth > 0) batchFailed = true;
        return false;
    }

    void beginBatch();
    bool endBatch(bool commit);
};

void KeyValueStore::Impl::beginBatch()
{
    if (batchDepth++ > 0) return;
    batchFailed = false;
    // IMMEDIATE takes the write lock now, so what the group reads stays true until it commits.
    std::string error;
    if (!exec(db, "BEGIN IMMEDIATE", nullptr, &error)) {
        batchFailed = true;
        Log::error(kTag, "save store %s: cannot start a group of writes: %s", path.c_str(), error.c_str());
    }
}

bool KeyValueStore::Impl::endBatch(bool commit)
{
    if (--batchDepth > 0) {
        if (!commit) batchFailed = true;
        return !batchFailed;
    }
    bool saved = false;
    if (commit && !batchFailed) {
        std::string error;
        saved = exec(db, "COMMIT", nullptr, &error);
        if (!saved) Log::error(kTag, "save store %s: cannot save a group of writes: %s", path.c_str(), error.c_str());
    } else if (commit) {
        Log::error(kTag, "save store %s: a group of writes is dropped whole, as one of them failed", path.c_str());
    }
    // What is left of the transaction goes; after some failures SQLite has ended it already.
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", nullptr, nullptr);
    batchFailed = false;
    return saved;
}

OpenFault KeyValueStore::Impl::openChecked(std::string* reason)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto fail = [&](OpenFault fault, const std::string& why) {
        *reason = why;
        for (sqlite3_stmt** s : {&selectValue, &upsertValue, &deleteValue, &selectAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        return fault;
    };
    if (rc != SQLITE_OK) return fail(faultForCode(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game holding the file for a moment is waited for, briefly.
    sqlite3_busy_timeout(db, 2000);

    // SQLite reads the file lazily: this is where "not a database" shows up.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(faultForCode(rc), sqlite3_errmsg(db));
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    }
    const std::string stepError = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        if ((rc & 0xff) == SQLITE_BUSY) return fail(OpenFault::Unusable, "it is in use by another program");
        return fail(faultForCode(rc), stepError);
    }
    if (verdict != "ok")
        return fail(OpenFault::Corrupt, "it failed the integrity check (" + firstProblem(verdict) + ")");

    OpenFault layoutFault = OpenFault::None;
    if (!checkLayout(reason, &layoutFault)) return fail(layoutFault, *reason);

    int code = SQLITE_OK;
    std::string error;
    // A write outside a batch is its own transaction (the connection is in autocommit mode
    // between batches); each transaction is synced to the disk before the call returns.
    if (!exec(db, "PRAGMA synchronous = FULL", &code, &error) || !exec(db, kCreateTable, &code, &error))
        return fail(faultForCode(code), error);
    if (!prepareStatements(reason)) return fail(OpenFault::Unusable, *reason);
    return OpenFault::None;
}

// A store holds the one table kv(key, value) and nothing else; an empty file is a new store.
bool KeyValueStore::Impl::checkLayout(std::string* reason, OpenFault* fault)
{
    sqlite3_stmt* tables = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                                -1, &tables, nullptr);
    std::set<std::string> names;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            names.insert(text ? text : "");
        }
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE) {
        *fault = faultForCode(rc);
        *reason = sqlite3_errmsg(db);
        return false;
    }
    if (names.empty()) return true;
    if (names != std::set<std::string>{kTableName}) {
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        *fault = OpenFault::Corrupt;
        *reason = "it is a database of something else (tables: " + list + ")";
        return false;
    }

    // The columns must be exactly (key TEXT primary key, value).
    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &columns,
                            nullptr);
    std::vector<std::string> found;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
            found.push_back(std::string(name ? name : "") + ":" + (type ? type : "") + ":" +
                            std::to_string(sqlite3_column_int(columns, 2)));
        }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) {
        *fault = faultForCode(rc);
        *reason = sqlite3_errmsg(db);
        return false;
    }
    if (found != std::vector<std::string>{"key:TEXT:1", "value::0"}) {
        *fault = OpenFault::Corrupt;
        *reason = "its table kv has an unexpected layout";
        return false;
    }
    return true;
}

bool KeyValueStore::Impl::prepareStatements(std::string* reason)
{
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectValue, "SELECT value FROM kv WHERE key = ?1"},
        {&upsertValue, "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&deleteValue, "DELETE FROM kv WHERE key = ?1"},
        {&selectAll, "SELECT key, value FROM kv ORDER BY key"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            *reason = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path, std::string* message)
{
    std::string scratch;
    std::string& out = message ? *message : scratch;
    out.clear();
    auto failure = [&](const std::string& why) -> std::unique_ptr<KeyValueStore> {
        out = "save store " + path + ": " + why;
        Log::error(kTag, "%s", out.c_str());
        return nullptr;
    };
    if (path.empty()) return failure("no file name given");

    const bool inMemory = path == kMemoryPath;
    if (!inMemory) {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) return failure("cannot create its folder: " + ec.message());
        }
        if (fs::is_directory(path, ec)) return failure("it is a folder, not a file");
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string reason;
    OpenFault fault = impl->openChecked(&reason);
    if (fault == OpenFault::Unusable || (fault == OpenFault::Corrupt && inMemory)) return failure(reason);

    if (fault == OpenFault::Corrupt) {
        // The old file keeps every byte under its new name; the player can still rescue it.
        const std::string dest = asideName(path);
        std::string moveError;
        if (!moveAside(path, dest, &moveError)) return failure("not usable (" + reason + ") and " + moveError);
        std::string freshReason;
        if (impl->openChecked(&freshReason) != OpenFault::None)
            return failure("not usable (" + reason + "), moved it to " + dest +
                           ", but a fresh store fails too: " + freshReason);
        out = "save store " + path + " is not usable (" + reason + "); moved it to " + dest +
              " and started a fresh one";
        impl->setAside = dest;
        Log::warning(kTag, "%s", out.c_str());
    } else if (!inMemory && sqlite3_db_readonly(impl->db, "main") == 1) {
        out = "save store " + path + " is read-only: progress will not be saved";
        Log::warning(kTag, "%s", out.c_str());
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

KeyValueStore& KeyValueStore::shared()
{
    auto& store = sharedSlot();
    if (!store) {
        store = open(defaultPath(), nullptr);
        if (!store) {
            Log::error(kTag, "nothing will be saved in this session: keeping the store in memory");
            // Opening an in-memory database fails only when memory is exhausted.
            store = open(kMemoryPath, nullptr);
        }
    }
    return *store;
}

void KeyValueStore::setShared(std::unique_ptr<KeyValueStore> store) { sharedSlot() = std::move(store); }

std::unique_ptr<KeyValueStore> KeyValueStore::exchangeShared(std::unique_ptr<KeyValueStore> store)
{
    std::unique_ptr<KeyValueStore> old = std::move(sharedSlot());
    sharedSlot() = std::move(store);
    return old;
}

std::string KeyValueStore::dataFolder()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return (fs::path(data) / "orbvolley").string();
    const std::string home = homeFolder();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "orbvolley").string();
    return "";
}

std::string KeyValueStore::defaultPath()
{
    if (const char* save = std::getenv("ORBVOLLEY_SAVE"); save && *save) return save;
    const std::string folder = dataFolder();
    if (!folder.empty()) return (fs::path(folder) / "save.db").string();
    return "orbvolley-save.db";
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

const std::string& KeyValueStore::getSetAsidePath() const { return impl->setAside; }

void KeyValueStore::forgetSetAsidePath() { impl->setAside.clear(); }

KeyValueStore::~KeyValueStore() = default;

const std::string& KeyValueStore::getPath() const { return impl->path; }

Value KeyValueStore::read(const std::string& key) const
{
    sqlite3_stmt* s = impl->selectValue;
    StatementUse use(s);
    if (!bindText(s, 1, key)) return Value();
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return columnValue(s, 0);
    if (rc != SQLITE_DONE) impl->reportReadError(rc, key);
    return Value();
}

template <class T>
std::optional<T> KeyValueStore::readNumber(const std::string& key) const
{
    const Value v = read(key);
    if (v.isNull()) return std::nullopt;
    const std::optional<double> number = storedNumber(v);
    std::optional<T> fitted = number ? NumberRule<T>::fit(*number) : std::nullopt;
    if (!fitted && impl->badValuesReported.insert(key).second)
        Log::warning(kTag, "save store %s: \"%s\" holds %s, not %s; reading the default instead", impl->path.c_str(),
                     key.c_str(), describeStored(v).c_str(), NumberRule<T>::expected);
    return fitted;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const
{
    return readNumber<bool>(key).value_or(defaultValue);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    return readNumber<int>(key).value_or(defaultValue);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const
{
    return readNumber<float>(key).value_or(defaultValue);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const
{
    return readNumber<double>(key).value_or(defaultValue);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    const Value v = read(key);
    return v.isNull() ? defaultValue : v.asString();
}

bool KeyValueStore::hasKey(const std::string& key) const { return !read(key).isNull(); }

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) { return setIntegerForKey(key, value ? 1 : 0); }

bool KeyValueStore::setIntegerForKey(const std::string& key, int value)
{
    sqlite3_stmt* s = impl->upsertValue;
    StatementUse use(s);
    return impl->write(s, key, bindText(s, 1, key) && sqlite3_bind_int64(s, 2, value) == SQLITE_OK);
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value)
{
    return setDoubleForKey(key, static_cast<double>(value));
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value)
{
    sqlite3_stmt* s = impl->upsertValue;
    StatementUse use(s);
    return impl->write(s, key, bindText(s, 1, key) && sqlite3_bind_double(s, 2, value) == SQLITE_OK);
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value)
{
    sqlite3_stmt* s = impl->upsertValue;
    StatementUse use(s);
    return impl->write(s, key, bindText(s, 1, key) && bindText(s, 2, value));
}

bool KeyValueStore::deleteValueForKey(const std::string& key)
{
    sqlite3_stmt* s = impl->deleteValue;
    StatementUse use(s);
    return impl->write(s, key, bindText(s, 1, key));
}

KeyValueStore::Batch::Batch(KeyValueStore& s) : store(s) { store.impl->beginBatch(); }

KeyValueStore::Batch::~Batch()
{
    if (!ended) store.impl->endBatch(false);
}

bool KeyValueStore::Batch::commit()
{
    if (ended) return false;
    ended = true;
    return store.impl->endBatch(true);
}

std::vector<std::pair<std::string, Value>> KeyValueStore::entries() const
{
    std::vector<std::pair<std::string, Value>> out;
    sqlite3_stmt* s = impl->selectAll;
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.emplace_back(columnValue(s, 0).asString(), columnValue(s, 1));
    if (rc != SQLITE_DONE) impl->reportReadError(rc, "*");
    return out;
}

} // namespace engine
