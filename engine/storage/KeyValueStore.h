// The persistent key-value store behind the player's progress and settings: one SQLite file,
// one row per key, every write committed on its own so that a killed game loses nothing.
#pragma once

#include "engine/base/Value.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore final {
public:
    // Opens (or creates) the store at `path`; ":memory:" gives a store that lives as long as
    // the object. Missing parent folders are created.
    //
    // A file that is not a database, holds other tables than the store's, or fails SQLite's
    // integrity check is renamed to "<path>.corrupt" (or "<path>.corrupt-N" when that name is
    // taken), together with its journal, and a fresh store is started in its place; the file's
    // bytes are never altered. `message` (when given) then receives one line naming the file,
    // the fault and where the old file went; the same line goes to the log. It is left empty
    // when the store opened cleanly.
    //
    // Returns null (with the reason in `message` and the log) only when no store can be made
    // at that path at all: a folder that cannot be created, a file that cannot be read or is
    // locked by another process, a corrupt file that cannot be moved aside.
    static std::unique_ptr<KeyValueStore> open(const std::string& path, std::string* message);

    // The store the game uses. On first use without setShared() it opens defaultPath(); when
    // that fails the game still runs on an in-memory store (one log line says that nothing
    // will be saved). The reference stays valid until the next setShared().
    static KeyValueStore& shared();
    // Replaces the shared store (tests and the sim give one on ":memory:"; the program one at
    // the path of its --save flag). Null closes it; the next shared() opens the default again.
    static void setShared(std::unique_ptr<KeyValueStore> store);
    // $ORBVOLLEY_SAVE when set, else $XDG_DATA_HOME/orbvolley/save.db, else
    // ~/.local/share/orbvolley/save.db.
    static std::string defaultPath();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& getPath() const;

    // Reads give `defaultValue` when the key was never written (or cannot be read). A key
    // written with another type is converted: numbers between each other, strings parsed.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const;

    // Each write is committed before it returns. False (and a log line) when the write failed,
    // for example on a full disk; the old value is then still in place.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);

    // Every entry, sorted by key, as stored: integers (bools included) as Int, reals as Double,
    // text as String. For reports and debugging.
    std::vector<std::pair<std::string, Value>> entries() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);

    // The stored value of `key`, or a null Value when there is none.
    Value read(const std::string& key) const;

    std::unique_ptr<Impl> impl;
};

} // namespace engine
