// The persistent key-value store behind the player's progress and settings: one SQLite file,
// one row per key. A write is committed on its own, or with the others of its batch, so that a
// killed game loses nothing it was told was saved and never keeps half of a change.
#pragma once

#include "engine/base/Value.h"

#include <memory>
#include <optional>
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
    // Puts `store` in place of the shared store and hands back the one it replaces (null when
    // none was open): a replay plays on a store of its own and gives the player's back after.
    static std::unique_ptr<KeyValueStore> exchangeShared(std::unique_ptr<KeyValueStore> store);
    // The game's own folder of user data: $XDG_DATA_HOME/orbvolley, else
    // ~/.local/share/orbvolley ("" when neither is known).
    static std::string dataFolder();
    // $ORBVOLLEY_SAVE when set, else $XDG_DATA_HOME/orbvolley/save.db, else
    // ~/.local/share/orbvolley/save.db.
    static std::string defaultPath();

    // Where open() moved a corrupt file it found, so that the player can be told; empty when it
    // found none, or once the notice has been given (forgetSetAsidePath).
    const std::string& getSetAsidePath() const;
    void forgetSetAsidePath();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& getPath() const;

    // A group of writes that reach the file together or not at all: one SQLite transaction,
    // begun when the batch is made and ended by commit(). While it is open every write to the
    // store belongs to it, and reads see those writes. A batch that ends without commit()
    // (an early return) rolls its writes back.
    //
    // Batches nest; only the outermost one commits. A failed write inside, or an inner batch
    // left without commit(), fails the whole group: no later write of it is attempted and none
    // of its writes remain. The store must outlive the batch.
    class Batch final {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // True when every write of the group is on the disk (for an inner batch: none has
        // failed so far). False, with a log line, when a write or the commit itself failed (a
        // full disk, a read-only file): the store then holds what it held before the group.
        // Call it once.
        bool commit();

    private:
        KeyValueStore& store;
        bool ended = false;
    };

    // Reads give `defaultValue` when the key was never written (or cannot be read).
    //
    // Numbers go through one check, the same for every key: an int (or bool) key must hold a
    // whole number in the int range, a float or double key any number in its type's range
    // (infinities included), stored as an integer, a real or text that is exactly a number.
    // Anything else (text such as "abc", 1e300 or 2.5 under an int key) reads as
    // `defaultValue`, and the first such read of a key logs one line naming the key and what it
    // holds. The stored value is left as it is.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const;

    // Outside a batch each write is committed before it returns. False (and a log line) when
    // the write failed, for example on a full disk; the old value is then still in place.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);

    // Every entry, sorted by key, as stored: integers (bools included) as Int (beyond the int
    // range as Double), reals as Double, text as String. For reports and debugging.
    std::vector<std::pair<std::string, Value>> entries() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);

    // The stored value of `key`, or a null Value when there is none.
    Value read(const std::string& key) const;
    // The stored number of `key` through the one check above, or nullopt (logged) when it is
    // missing or fails it.
    template <class T>
    std::optional<T> readNumber(const std::string& key) const;

    std::unique_ptr<Impl> impl;
};

} // namespace engine
