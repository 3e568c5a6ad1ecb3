#pragma once
// The key-value preference store: ints, floats and strings by key.
// The in-memory map is authoritative; Commit() writes the keys changed since the last commit to the SQLite
// file in one transaction (the engine commits once per frame and at pause and quit), so a crash loses at most
// the last frame and never leaves a half-written one. Table layout (fixed, tools read it):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')),
//   value)
// ints are stored as INTEGER, floats as REAL (which holds every float exactly), strings as TEXT. The file is
// kept in WAL mode with synchronous=NORMAL: a killed process never loses a committed frame. A NaN float is
// kept as NULL (SQLite has no NaN) and reads back as NaN. Closing a store with changes that were never
// committed logs a warning and drops them.
// A store opened with Access::Exclusive holds an exclusive lock on its file (flock, which the system drops
// with the process, so a killed game leaves no stale lock) for as long as it lives: a second exclusive open
// of the same file, in this process or another, is refused. Tools and shared opens still read and write it.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// The save file cannot be opened or read. The game does not start over it and never overwrites it.
class PrefStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The save file is held by another connection's write transaction; nothing was written (the changes are
// kept).
class PrefStoreBusy : public PrefStoreError {
  public:
    using PrefStoreError::PrefStoreError;
};

// An exclusive open found the file locked by another exclusive store (another running game); nothing was
// read or written.
class PrefStoreInUse : public PrefStoreError {
  public:
    using PrefStoreError::PrefStoreError;
};

// A commit failed because the disk (or the file system's quota) is full; the changes are kept.
class PrefStoreFull : public PrefStoreError {
  public:
    using PrefStoreError::PrefStoreError;
};

class PrefStore {
  public:
    using Value = std::variant<int, float, std::string>;
    enum class Access { Shared, Exclusive };

    // Opens (creating when absent, with its folder) the SQLite file and loads every key. Throws
    // PrefStoreError naming the path when the file cannot be opened, is not a SQLite database, has a prefs
    // table of another shape or holds a row whose key is not text, or when the file or its folder is
    // read-only (the journal files live beside it); such a file is left exactly as it was. Exclusive: throws
    // PrefStoreInUse when another exclusive store holds the file. A row whose value is beyond its type (an
    // int past 32 bits, a float past the float range) loads saturated and one whose value is not of its type
    // is dropped, both warned and written so at the next commit.
    static std::unique_ptr<PrefStore> OpenFile(const std::string& path, Access access = Access::Shared);
    // A store that never touches disk (tests).
    static std::unique_ptr<PrefStore> InMemory();
    ~PrefStore();

    // A key stored with another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    std::optional<Value> Get(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes in one transaction. Throws PrefStoreError if the file cannot be written
    // (PrefStoreFull when the disk is full; the pending changes are kept for the next try). While a
    // PrefTransaction is open nothing is written (a frame must never store half of one); the changes go out
    // with the first commit after it ends. A file that another connection holds busy throws PrefStoreBusy
    // after waiting at most busyWaitMs (0: at once, so a frame never stalls on it).
    void Commit(int busyWaitMs = 0);
    bool HasPendingChanges() const;
    size_t KeyCount() const;
    const std::string& Path() const { return path_; }

    // The store the game uses (set by the host at boot). Current() throws std::logic_error when none is
    // installed. A store that is destroyed while installed uninstalls itself.
    static PrefStore& Current();
    static bool HasCurrent();
    static void SetCurrent(PrefStore* store);

  private:
    friend class PrefTransaction;
    PrefStore() = default;
    static std::unique_ptr<PrefStore> Open(const std::string& path, Access access);
    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt = deleted
    // Undo journal of an open PrefTransaction: the value each key had before it (nullopt = absent).
    std::map<std::string, std::optional<Value>, std::less<>>* journal_ = nullptr;
    // Keys of the journal that already had a pending change when the transaction first touched them.
    std::set<std::string, std::less<>>* journalWasPending_ = nullptr;
    void Put(std::string_view key, std::optional<Value> v);
};

// All-or-nothing group of changes: unless Done() is called, the destructor puts every key changed inside it
// back as it was (used by the first-run defaults, so a failure cannot leave a half-made save). Not nestable:
// opening a second one on the same store throws std::logic_error.
class PrefTransaction {
  public:
    explicit PrefTransaction(PrefStore& store);
    ~PrefTransaction();
    PrefTransaction(const PrefTransaction&) = delete;
    PrefTransaction& operator=(const PrefTransaction&) = delete;
    void Done();

  private:
    PrefStore& store_;
    std::map<std::string, std::optional<PrefStore::Value>, std::less<>> journal_;
    std::set<std::string, std::less<>> wasPending_;
    bool done_ = false;
};

}  // namespace eng
