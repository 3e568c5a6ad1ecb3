/*
 * Keeps preferences in memory and writes their changes to a SQLite file in batches. Opening checks
 * the file and loads every row into values_; getters read only that map. Every change goes through
 * Put, which updates values_ and notes the key in pending_, and Commit later writes pending_ in
 * one SQL transaction. A PrefTransaction hooks a journal into the store, so that Put saves the old
 * values and the destructor can restore them unless Done was called. Commit writes nothing while
 * such a journal is open, which keeps the file at its earlier state for the rollback.
 */
#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {

// The type column tells int, float and string apart when loading, since the value column has no
// declared type of its own. Open compares an existing table with this shape, so a change here
// needs the same change in kShape.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value)";

// The installed store, not owned. A store that is destroyed while installed clears this pointer
// itself.
PrefStore* g_current = nullptr;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw PrefStoreError("preference file \"" + path + "\" " + what);
}

// Tells whether a Put would change anything; an empty optional stands for an absent key. Values of
// different types always differ, so int 1 replaced by float 1 is a change.
bool SameValue(const std::optional<PrefStore::Value>& a, const std::optional<PrefStore::Value>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->index() != b->index()) return false;
    // Floats compare by bits, so that -0 replaces 0 and a NaN is not written again and again.
    if (const float* fa = std::get_if<float>(&*a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(*b));
    return *a == *b;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower needs a value in the unsigned char range; a plain char above 127 could be
        // negative.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

// Copies by byte count, so text with a zero byte inside is kept whole. SQL NULL gives an empty
// string. The copy is needed because SQLite's pointer dies with the next step or finalize.
std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// The file must be empty or start with the SQLite header before SQLite is let near it, so that whatever else
// it is stays untouched.
void CheckHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "exists but cannot be read");
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize n = in.gcount();
    if (n == 0) return;  // an empty file is a new database
    // The 16 bytes compared are the 15 visible characters and the terminating zero, which belongs
    // to the header too.
    if (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
        Fail(path, "is not a SQLite database (it was left untouched)");
    }
}

// The system says writing there is refused (not merely that the path is missing).
bool WriteRefused(const std::string& path, int mode) {
    // errno means something only after access has failed, hence the order of the two tests. A
    // missing path gives ENOENT and so returns false, which lets a new file through.
    return ::access(path.c_str(), mode) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

// SQLite keeps its journal files (-wal, -shm) beside the save and needs to make them before it can even read
// a WAL file, so a folder it cannot write to fails with "attempt to write a readonly database" or "unable to
// open database file"; it is named here instead.
void CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec) && WriteRefused(path, W_OK)) Fail(path, "is read-only (it was left untouched)");
    fs::path folder = fs::path(path).parent_path();
    // A bare file name such as "save.db" has no parent path and lies in the working folder.
    if (folder.empty()) folder = ".";
    // Making a file in a folder takes both write and search permission.
    if (WriteRefused(folder.string(), W_OK | X_OK)) {
        Fail(path, "cannot be used: its folder \"" + folder.string() +
                       "\" is read-only, and the game keeps its journal files beside the save (it was left "
                       "untouched)");
    }
}

}  // namespace

// Owns the connection, its two prepared statements and the lock. Each member starts empty and the
// destructor accepts empty ones, so an Open that throws halfway still releases what it had
// acquired.
struct PrefStore::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    int lockFd = -1;  // holds the exclusive flock; closing it releases the lock

    ~Db() {
        sqlite3_finalize(insert);
        sqlite3_finalize(remove);
        sqlite3_close_v2(handle);
        // Closed last, so another game cannot get the lock while this connection is open. Closing
        // any descriptor of a file also drops the process's POSIX locks on it, which SQLite relies
        // on until its own close.
        if (lockFd >= 0) ::close(lockFd);
    }

    std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

    [[noreturn]] void Fail(const std::string& what) const { eng::Fail(path, what + ": " + Error()); }

    // Throws instead of returning null. The caller owns the statement and must finalize it.
    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            Fail("cannot be read as a preference database");
        }
        return st;
    }

    // Runs a statement that returns at most one text value (pragmas).
    std::string ExecText(const char* sql, const char* what) const {
        sqlite3_stmt* st = Prepare(sql);
        const int rc = sqlite3_step(st);
        std::string result = rc == SQLITE_ROW ? ColumnText(st, 0) : std::string();
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(what);
        return result;
    }

    bool Exec(const char* sql) const {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

// Opens an existing save or makes a new one. The header check applies only to an existing file; a
// new one may also need folders, which are noted so that a failure can remove exactly those.
std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::string& path, Access access) {
    namespace fs = std::filesystem;
    if (path.empty()) throw PrefStoreError("preference file path is empty");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) Fail(path, "exists but is not a regular file");
        CheckHeader(path);
        return Open(path, access);
    }
    // A new file: whatever fails leaves neither it nor the folders made for it.
    std::vector<fs::path> made;
    // Collects the missing folders from the deepest up: for "a/b/save.db" with neither folder
    // present, made is "a/b", then "a". The break stops at a root, whose parent is itself.
    for (fs::path p = fs::path(path).parent_path(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path()) break;
    }
    try {
        if (!made.empty()) {
            // made.front() is the deepest folder, so this one call creates its missing parents
            // too.
            fs::create_directories(made.front(), ec);
            if (ec) Fail(path, "cannot be created: its folder cannot be made (" + ec.message() + ")");
        }
        return Open(path, access);
    } catch (const PrefStoreInUse&) {
        throw;  // another game made the file meanwhile and uses it: nothing here is ours to remove
    } catch (...) {
        // By now unwinding has destroyed the half-built store, so the connection and the lock are
        // closed before the files go. The error_code overloads do not throw, and the original
        // exception is passed on.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
        for (const fs::path& p : made) fs::remove(p, ec);  // deepest first; only while empty
        throw;
    }
}

// The order matters: permissions, then the lock, then reading and checking, and only then the
// first write. Any throw destroys the store, and Db's destructor cleans up.
std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, Access access) {
    CheckWritable(path);
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->path_ = path;
    store->db_ = std::make_unique<Db>();
    Db& db = *store->db_;
    db.path = path;
    if (access == Access::Exclusive) {
        // Taken before SQLite reads anything, so a second game neither reads nor writes the file. flock locks
        // are apart from SQLite's own (POSIX) locks, so they do not disturb each other.
        db.lockFd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (db.lockFd < 0) Fail(path, std::string("cannot be opened: ") + std::strerror(errno));
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of blocking the start.
        // Other errors, such as a file system without flock, only cause a warning.
        if (::flock(db.lockFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                throw PrefStoreInUse("the save \"" + path +
                                     "\" is in use by another running game (it was left untouched)");
            log::Warning("preference file \"" + path + "\" cannot be locked (" + std::strerror(errno) +
                         "), so a second game on it would not be refused");
        }
    }
    if (sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        db.Fail("cannot be opened");
    }
    // Error codes now carry details in their higher bits, which is why Commit masks them with
    // 0xff.
    sqlite3_extended_result_codes(db.handle, 1);
    // A tool reading the file may hold a lock for a moment; frames then commit without waiting (Commit).
    sqlite3_busy_timeout(db.handle, 500);
    // SQLite may fall back to a read-only connection although read-write was asked for, so opening
    // without an error is not enough.
    if (sqlite3_db_readonly(db.handle, "main") == 1) Fail(path, "is read-only");

    // Everything is read and checked before the first write, so a file we refuse is not changed. A save is an
    // empty database or one whose only table is ours: another program's database is never written into.
    {
        sqlite3_stmt* st = db.Prepare("SELECT type, name FROM sqlite_master");
        int rc;
        bool haveTable = false;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const std::string type = ColumnText(st, 0);
            const std::string name = ColumnText(st, 1);
            // SQLite itself makes this index for the text primary key, so it is part of our table
            // and not a foreign object.
            if (type == "index" && name.rfind("sqlite_autoindex_prefs_", 0) == 0) continue;
            if (type != "table" || name != "prefs") {
                sqlite3_finalize(st);
                Fail(path,
                     "holds the " + type + " \"" + name +
                         "\" of another program, so it is no save of this game (it was left untouched)");
            }
            haveTable = true;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) db.Fail("cannot be read as a preference database");

        if (haveTable) {
            struct Column {
                const char* name;
                const char* type;
                bool notNull;
                int pk;
            };
            // Listed in column order, since row n of table_info is compared with entry n. The
            // result columns used below are 1 name, 2 declared type, 3 not-null and 5 primary key.
            static constexpr Column kShape[] = {
                {"key", "TEXT", false, 1}, {"type", "TEXT", true, 0}, {"value", "", false, 0}};
            st = db.Prepare("PRAGMA table_info(prefs)");
            size_t n = 0;
            bool ok = true;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (n < std::size(kShape)) {
                    const Column& want = kShape[n];
                    // A not-null mark is demanded where wanted but tolerated elsewhere.
                    ok = ok && ColumnText(st, 1) == want.name && EqualsNoCase(ColumnText(st, 2), want.type) &&
                         sqlite3_column_int(st, 5) == want.pk &&
                         (!want.notNull || sqlite3_column_int(st, 3) == 1);
                }
                ++n;
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) db.Fail("cannot be read as a preference database");
            // n also counts rows past the expected three, so a table with a fourth column is
            // refused.
            if (!ok || n != std::size(kShape)) {
                Fail(
                    path,
                    "has a prefs table of another shape than prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, "
                    "value); it was left untouched");
            }

            st = db.Prepare("SELECT key, type, value FROM prefs");
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                // SQLite allows NULL and blobs in a TEXT PRIMARY KEY, so the column's declaration
                // does not guarantee text.
                if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
                    sqlite3_finalize(st);
                    Fail(path, "holds a prefs row whose key is not text");
                }
                std::string key = ColumnText(st, 0);
                const std::string type = ColumnText(st, 1);
                const int valueType = sqlite3_column_type(st, 2);
                // A row edited past what its type holds is saved again in range (saturated), and a row whose
                // value is not of its type is dropped, so one odd value never refuses the whole save; the
                // readers then bring each key into its own range.
                std::optional<Value> value;
                std::string repair;
                if (type == "int" && valueType == SQLITE_INTEGER) {
                    // Read in 64 bits so that the excess is visible: 3000000000 becomes 2147483647
                    // and is marked for repair.
                    const sqlite3_int64 v = sqlite3_column_int64(st, 2);
                    value = static_cast<int>(std::clamp<sqlite3_int64>(v, INT32_MIN, INT32_MAX));
                    if (v < INT32_MIN || v > INT32_MAX) repair = std::to_string(v) + " is beyond an int";
                } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
                    const double v = sqlite3_column_double(st, 2);
                    // Converting a finite double beyond the float range is undefined in C++, so
                    // 1e300 is set to FLT_MAX first. Infinity is left to the plain cast, which
                    // keeps it.
                    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
                        value = v > 0 ? FLT_MAX : -FLT_MAX;
                        repair = std::to_string(v) + " is beyond a float";
                    } else {
                        value = static_cast<float>(v);
                    }
                } else if (type == "float" && valueType == SQLITE_NULL) {
                    value = NAN;  // SQLite keeps a NaN as NULL
                } else if (type == "string" && valueType == SQLITE_TEXT) {
                    value = ColumnText(st, 2);
                } else {
                    repair = "its value is not of its type";
                }
                if (!repair.empty()) {
                    log::Warning("preference file \"" + path + "\": key \"" + key + "\" of type \"" + type +
                                 "\": " + repair + (value ? "; saved again in range" : "; dropped"));
                    // Loading writes nothing: the repair waits in pending_ for the next Commit. An
                    // empty value there means that the row will be deleted. value is copied here
                    // because it is moved into values_ below.
                    store->pending_.insert_or_assign(key, value);
                }
                if (!value) continue;
                store->values_.emplace(std::move(key), std::move(*value));
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) db.Fail("cannot be read as a preference database");
        }
    }

    if (!db.Exec(kCreateTable)) db.Fail("cannot be set up");
    const std::string mode = db.ExecText("PRAGMA journal_mode=WAL", "cannot be set up");
    if (mode != "wal")
        log::Warning("preference file \"" + path + "\" runs in journal mode " + mode + ", not WAL");
    if (!db.Exec("PRAGMA synchronous=NORMAL")) db.Fail("cannot be set up");
    // The table's CHECK(type IN (...)) builds a scratch table for its list on every row written, most of a
    // commit's time. This connection writes only the three types (bound as constants below), so it leaves the
    // check to other writers.
    if (!db.Exec("PRAGMA ignore_check_constraints=ON")) db.Fail("cannot be set up");
    db.insert = db.Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)");
    db.remove = db.Prepare("DELETE FROM prefs WHERE key = ?");
    return store;
}

// Without a Db the store works the same in memory, and Commit merely empties pending_.
std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

// Does not commit: changes still pending are lost with a warning, so the owner must call Commit
// first.
PrefStore::~PrefStore() {
    if (g_current == this) g_current = nullptr;
    if (db_ && !pending_.empty()) {
        log::Warning("preference file \"" + path_ + "\" closed with " + std::to_string(pending_.size()) +
                     " changes that were never committed");
    }
}

// Types are not converted. After SetFloat("x", 2), GetInt("x", 7) returns 7, just as for a missing
// key.
int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

std::optional<PrefStore::Value> PrefStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // The NaN is only reported; it is still stored, and SQLite writes it as NULL.
    if (std::isnan(value)) log::WarningOnce("preference \"" + std::string(key) + "\" was set to NaN");
    Put(key, Value(value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    Put(key, std::nullopt);
}

void PrefStore::DeleteAll() {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The keys are copied first because Put erases from values_, which would break a loop running
    // over it.
    for (const auto& [k, v] : values_) keys.push_back(k);
    for (const std::string& k : keys) Put(k, std::nullopt);
}

// The single path for changes; an empty v deletes the key. Setting an equal value or deleting an
// absent key returns early, so it causes no write and no journal entry.
void PrefStore::Put(std::string_view key, std::optional<Value> v) {
    const auto it = values_.find(key);
    std::optional<Value> current;
    if (it != values_.end()) current = it->second;
    if (SameValue(current, v)) return;
    std::string k(key);
    // Only the first change of a key in a transaction is journaled: going from 5 to 7 to 9 keeps
    // 5. Whether the key was already pending must be noted before pending_ is updated below.
    if (journal_ && journal_->find(key) == journal_->end()) {
        if (pending_.find(key) != pending_.end()) journalWasPending_->insert(k);
        journal_->emplace(k, current);
    }
    if (v) {
        if (it != values_.end()) {
            it->second = *v;
        } else {
            values_.emplace(k, *v);
        }
    } else {
        // The iterator is valid here: deleting an absent key has already returned above.
        values_.erase(it);
    }
    // Only the latest value per key is kept. A key changed from 1 to 2 and back to 1 stays pending
    // and is written once more, as the file's value is not compared.
    pending_.insert_or_assign(std::move(k), std::move(v));
}

// Writes all pending changes or none. Failures throw with pending_ untouched, so the caller can
// simply call again later.
void PrefStore::Commit(int busyWaitMs) {
    if (pending_.empty()) return;
    if (journal_) {
        log::WarningOnce(
            "PrefStore::Commit inside an open PrefTransaction wrote nothing; the changes go out with "
            "the next commit after it ends");
        return;
    }
    if (!db_) {
        pending_.clear();
        return;
    }
    Db& db = *db_;
    // Replaces the 500 ms set in Open; 0 makes a locked file fail at once.
    sqlite3_busy_timeout(db.handle, busyWaitMs > 0 ? busyWaitMs : 0);
    const auto fail = [this](int code, const std::string& failure) {
        const std::string what =
            "preference file \"" + path_ + "\" cannot be written (changes kept): " + failure;
        if (code == SQLITE_BUSY) throw PrefStoreBusy(what);
        if (code == SQLITE_FULL) throw PrefStoreFull(what);
        throw PrefStoreError(what);
    };
    // IMMEDIATE takes the write lock here, so a busy file normally shows up before any row is
    // written. The mask reduces extended codes to the basic one: 517 (SQLITE_BUSY_SNAPSHOT)
    // becomes 5, SQLITE_BUSY.
    if (!db.Exec("BEGIN IMMEDIATE")) fail(sqlite3_errcode(db.handle) & 0xff, db.Error());
    std::string failure;
    int code = SQLITE_OK;
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? db.insert : db.remove;
        // SQLITE_STATIC makes SQLite use the strings in place without a copy. That holds because
        // pending_ does not change during the loop and the bindings are cleared after each row.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            // Message and code are taken before the reset and any ROLLBACK, which could replace
            // them.
            failure = "key \"" + key + "\": " + db.Error();
            code = sqlite3_errcode(db.handle) & 0xff;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (!failure.empty()) break;
    }
    if (failure.empty() && !db.Exec("COMMIT")) {
        failure = db.Error();
        code = sqlite3_errcode(db.handle) & 0xff;
    }
    if (!failure.empty()) {
        // SQLite ends the transaction itself on some errors, such as a full disk. Autocommit is
        // then on again and there is nothing to roll back.
        if (!sqlite3_get_autocommit(db.handle)) db.Exec("ROLLBACK");
        fail(code, failure);
    }
    // Reached only after COMMIT succeeded, so a change leaves pending_ only once it has been
    // written.
    pending_.clear();
}

bool PrefStore::HasPendingChanges() const {
    return !pending_.empty();
}

size_t PrefStore::KeyCount() const {
    return values_.size();
}

PrefStore& PrefStore::Current() {
    if (!g_current) {
        throw std::logic_error(
            "PrefStore::Current: no preference store is installed (the host must call "
            "PrefStore::SetCurrent at boot)");
    }
    return *g_current;
}

bool PrefStore::HasCurrent() {
    return g_current != nullptr;
}

// Takes no ownership; null uninstalls. The store must outlive its use through Current.
void PrefStore::SetCurrent(PrefStore* store) {
    g_current = store;
}

PrefTransaction::PrefTransaction(PrefStore& store) : store_(store) {
    if (store.journal_) {
        throw std::logic_error(
            "PrefTransaction: this store already has an open transaction (they do not nest)");
    }
    // The store points into this object's members, so the transaction must stay alive until Done
    // or its destructor unhooks them, and the store must outlive it.
    store.journal_ = &journal_;
    store.journalWasPending_ = &wasPending_;
}

// Rolls back unless Done was called, which includes leaving the scope by an exception.
PrefTransaction::~PrefTransaction() {
    if (done_) return;
    store_.journal_ = nullptr;
    store_.journalWasPending_ = nullptr;
    for (auto& [key, original] : journal_) {
        if (original) {
            store_.values_.insert_or_assign(key, *original);
        } else {
            store_.values_.erase(key);
        }
        // The file still holds what it held before the transaction, so a key that had nothing pending has
        // none again.
        if (wasPending_.count(key)) {
            // With 1 in the file, 2 pending and 3 set in the transaction, both maps return to 2,
            // which is still to be written. An empty original keeps a pending deletion in the same
            // way.
            store_.pending_.insert_or_assign(key, original);
        } else {
            store_.pending_.erase(key);
        }
    }
}

// Keeps the changes but does not write them; they stay in pending_ for the next Commit. A second
// call does nothing, so it cannot unhook a later transaction.
void PrefTransaction::Done() {
    if (done_) return;
    done_ = true;
    store_.journal_ = nullptr;
    store_.journalWasPending_ = nullptr;
}

}  // namespace eng
