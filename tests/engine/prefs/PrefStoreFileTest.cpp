// The preference store against its SQLite file: exact values, the file layout tools read, commits of changed
// keys only, refusal of files it cannot read, and survival of a killed writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefTestFiles.h"

namespace eng {
namespace {

using test::RawDb;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The inner scope ends the first store before the second opens, so every value compared at the end
// has come back from the file.
TEST(PrefStoreFile, ValuesSurviveReopeningExactly) {
    ScratchDir dir("idle_prefs_values");
    const std::string path = dir.File("save.db");
    // These are values that rounding or a detour through text could spoil: -0.0f, the subnormal
    // 1e-45f, and 16777217.0f, which is already 16777216 as a float with its 24 bits of precision.
    // NaN has its own key, since it needs isnan.
    const float floats[] = {0.1f,   -0.0f,       FLT_MAX,     -FLT_MAX, FLT_MIN,
                            1e-45f, 16777217.0f, 3.14159274f, INFINITY, -INFINITY};
    // The explicit length 3 keeps the NUL and the "b" after it. The 100000-byte text exceeds
    // SQLite's largest page, 65536 bytes, so it has to spread over several pages.
    const std::string texts[] = {"", "金币 100", std::string("a\0b", 3), std::string(100000, 'x')};
    {
        auto store = PrefStore::OpenFile(path);
        EXPECT_EQ(store->Path(), path);
        store->SetInt("imin", INT_MIN);
        store->SetInt("imax", INT_MAX);
        store->SetFloat("nan", NAN);
        for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(texts); ++i) store->SetString("s" + std::to_string(i), texts[i]);
        store->Commit();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    auto store = PrefStore::OpenFile(path);
    EXPECT_EQ(store->KeyCount(), 3 + std::size(floats) + std::size(texts));
    EXPECT_EQ(store->GetInt("imin"), INT_MIN);
    EXPECT_EQ(store->GetInt("imax"), INT_MAX);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Compares bits, because == would take 0.0f for -0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("f" + std::to_string(i))),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store->GetString("s" + std::to_string(i)), texts[i]);
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST(PrefStoreFile, FileHoldsTheFixedTableWithTypedValues) {
    ScratchDir dir("idle_prefs_layout");
    const std::string path = dir.File("save.db");
    auto store = PrefStore::OpenFile(path);
    store->SetInt("Project_xgold", 12);
    store->SetFloat("Project_xgoldFloatArray0", 1.5f);
    store->SetString("Project_xbgmBool", "True");
    store->Commit();

    RawDb raw(path);
    // sqlite_master keeps the text of the CREATE statement, so this pins the exact wording: even
    // another space or another order in the CHECK list fails.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
              "('int','float','string')), "
              "value)");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    struct Row {
        const char* key;
        const char* type;
        const char* storage;
        const char* value;
    };
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was given. Writing all of them as text would still pass the last comparison, but fail on
    // typeof.
    const Row rows[] = {{"Project_xgold", "int", "integer", "12"},
                        {"Project_xgoldFloatArray0", "float", "real", "1.5"},
                        {"Project_xbgmBool", "string", "text", "True"}};
    for (const Row& r : rows) {
        const std::string where = " FROM prefs WHERE key = '" + std::string(r.key) + "'";
        EXPECT_EQ(raw.Text("SELECT type" + where), r.type) << r.key;
        EXPECT_EQ(raw.Text("SELECT typeof(value)" + where), r.storage) << r.key;
        EXPECT_EQ(raw.Text("SELECT value" + where), r.value) << r.key;
    }
    // The table refuses types it does not know, as tools rely on.
    EXPECT_NE(raw.Exec("INSERT INTO prefs VALUES('x', 'bool', 1)"), "");
}

TEST(PrefStoreFile, CommitWritesOnlyTheChangedKeys) {
    ScratchDir dir("idle_prefs_changed");
    const std::string path = dir.File("save.db");
    auto store = PrefStore::OpenFile(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->Commit();

    // A tool edits "a" behind the store's back; the next commit must leave it alone.
    RawDb raw(path);
    ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'a'"), "");
    store->SetInt("b", 20);
    store->DeleteKey("c");
    store->SetString("d", "new");
    store->SetInt("a", 1);  // unchanged in memory: not a change
    store->Commit();
    // A commit that rewrote every key would put 1 back here.
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "99");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'b'"), "20");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'c'"), "<none>");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'd'"), "new");

    // DeleteAll removes the keys from the file too.
    store->DeleteAll();
    store->Commit();
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
    store->Commit();  // nothing pending: a no-op
}

TEST(PrefStoreFile, FailedCommitWritesNothingAndKeepsTheChanges) {
    ScratchDir dir("idle_prefs_rollback");
    const std::string path = dir.File("save.db");
    auto store = PrefStore::OpenFile(path);
    store->SetInt("a", 1);
    store->Commit();

    RawDb raw(path);
    // The trigger is part of the file, so it fires for the store's connection as well.
    // RAISE(ABORT) undoes just the failing statement and keeps the transaction's earlier writes,
    // so the store itself has to roll those back.
    ASSERT_EQ(raw.Exec("CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"),
              "");
    // "a" and "b" are written before "poison" fails: the whole commit must be undone.
    store->SetInt("a", 2);
    store->SetInt("b", 2);
    store->SetInt("poison", 2);
    try {
        store->Commit();
        ADD_FAILURE() << "commit passed the trigger";
    } catch (const PrefStoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // Memory and file now differ on purpose: the store keeps "a" at 2 with its changes pending,
    // while the file still has the single row a=1.
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("a"), 2);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "1");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "1");

    ASSERT_EQ(raw.Exec("DROP TRIGGER poison"), "");
    // Nothing is set again before this second commit, so the three rows can only come from the
    // changes kept after the failure.
    store->Commit();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(
        raw.Text("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)"),
        "a=2,b=2,poison=2");
}

TEST(PrefStoreFile, RefusesFilesItCannotReadAndLeavesThemUntouched) {
    ScratchDir dir("idle_prefs_bad");
    std::string random(4096, '\0');
    // Fixed arithmetic gives the same bytes in each run. The first byte is 0, so the block cannot
    // pass for an SQLite header, which starts with "S".
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Returns a maker that copies sql, as the string passed in may be gone when the maker runs.
    // Its connection closes on return, before the file's bytes are read.
    const auto sqliteFile = [](const std::string& sql) {
        return [sql](const std::string& path) {
            RawDb raw(path);
            ASSERT_EQ(raw.Exec(sql), "") << sql;
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Four files are no databases, four are databases with a wrong prefs. "header then junk" has
    // the correct 16-byte magic, its NUL included, so checking the magic is not enough. The view
    // has the column names key, type and value, so checking names is not enough either.
    const Case cases[] = {
        {"text", [](const std::string& p) { WriteBytes(p, "gold=100\nlevel=3\n"); }},
        {"random bytes", [&](const std::string& p) { WriteBytes(p, random); }},
        {"short", [](const std::string& p) { WriteBytes(p, "SQLite"); }},
        {"header then junk",
         [&](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + random); }},
        {"other prefs shape", sqliteFile("CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('a', 1)")},
        {"prefs without NOT NULL", sqliteFile("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)")},
        {"prefs with an extra column",
         sqliteFile("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, extra)")},
        {"prefs is a view", sqliteFile("CREATE VIEW prefs AS SELECT 1 AS key, 2 AS type, 3 AS value")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".db");
        c.make(path);
        const std::string before = ReadBytes(path);
        // An empty file would open as a new store, so a maker that wrote nothing must stop the
        // test here.
        ASSERT_FALSE(before.empty());
        try {
            auto store = PrefStore::OpenFile(path);
            ADD_FAILURE() << "opened";
        } catch (const PrefStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // Turning on WAL changes bytes in the database header, so OpenFile has to refuse a foreign
        // database before it does that.
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST(PrefStoreFile, RowsBeyondTheirTypeOpenRepairedAndAreWrittenSoAtTheNextCommit) {
    ScratchDir dir("idle_prefs_repair");
    const std::string path = dir.File("save.db");
    {
        // The CHECK limits type but leaves value free, so a table of the right shape can hold text
        // in an int row. The statement follows the store's own layout, since another shape would
        // be refused rather than repaired.
        RawDb raw(path);
        ASSERT_EQ(
            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
                     "('int','float','string')), value); INSERT INTO prefs VALUES"
                     "('big', 'int', 2147483648), ('small', 'int', -5000000000), ('text', 'int', 'lots'),"
                     "('empty', 'int', ''), ('huge', 'float', 1e308), ('tiny', 'float', -1e300),"
                     "('word', 'float', 'x'), ('number', 'string', 5), ('fine', 'int', 7)"),
            "");
    }
    auto store = PrefStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
    // 1e308 is finite, so it is clamped to FLT_MAX and does not become infinity, which is a legal
    // stored value of its own.
    EXPECT_EQ(store->GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(store->GetFloat("tiny"), -FLT_MAX);
    // A value of the wrong kind has no nearest valid one, so its row is dropped; even the number 5
    // in a string row is not turned into "5".
    for (const char* dropped : {"text", "empty", "word", "number"})
        EXPECT_FALSE(store->HasKey(dropped)) << dropped;
    EXPECT_EQ(store->GetInt("fine"), 7);
    // No setter has been called: the repairs made while opening are themselves pending changes,
    // and this writes them.
    store->Commit();
    RawDb raw(path);
    EXPECT_EQ(
        raw.Text("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)"),
        "big=2147483647,fine=7,huge=3.40282346638529e+38,small=-2147483648,tiny=-3.40282346638529e+38");
}

TEST(PrefStoreFile, EmptyFileOpensAsANewStore) {
    ScratchDir dir("idle_prefs_empty");
    const std::string path = dir.File("save.db");
    WriteBytes(path, "");
    // SQLite reads a file of zero bytes as an empty database, so this is no reason to refuse.
    auto store = PrefStore::OpenFile(path);
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetInt("a", 1);
    store->Commit();
    EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("a"), 1);
}

TEST(PrefStoreFile, MakesTheFolderOrSaysWhyItCannot) {
    ScratchDir dir("idle_prefs_folder");
    const std::string deep = dir.File("a/b/c/save.db");
    PrefStore::OpenFile(deep)->SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));

    WriteBytes(dir.File("plain"), "a file, not a folder");
    // The first path needs a folder where a plain file stands. The second names the folder "a"
    // that the deep path created, so that part has to run first.
    for (const std::string& path : {dir.File("plain/save.db"), dir.File("a")}) {
        SCOPED_TRACE(path);
        try {
            PrefStore::OpenFile(path);
            ADD_FAILURE() << "opened";
        } catch (const PrefStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadBytes(dir.File("plain")), "a file, not a folder");
    // SQLite opens a private temporary database for an empty name, so the store has to refuse it
    // by itself.
    EXPECT_THROW(PrefStore::OpenFile(""), PrefStoreError);
}

// A child process writes frames (keys "a", "b" and a block of texts, all with the frame number, one commit
// per frame) and is killed mid-way. The file must then hold one whole frame: the last committed one.
TEST(PrefStoreFile, KilledWriterLeavesTheLastCommittedFrame) {
    ScratchDir dir("idle_prefs_crash");
    const std::string path = dir.File("save.db");
    constexpr int kTexts = 16;
    // Frame 27, slot 2 gives 29 % 26 = 3, so 300 times "d" and then "27". The letter changes with
    // each frame, so a text left over from the frame before is noticed.
    const auto text = [](int frame, int i) {
        return std::string(300, static_cast<char>('a' + (frame + i) % 26)) + std::to_string(frame);
    };

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // The loop below has no end of its own, so the child must die with the parent if the
            // test process goes away first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            try {
                auto store = PrefStore::OpenFile(path);
                for (int frame = store->GetInt("a") + 1;; ++frame) {
                    store->SetInt("a", frame);
                    for (int i = 0; i < kTexts; ++i)
                        store->SetString("t" + std::to_string(i), text(frame, i));
                    // "odd" is missing on multiples of 3, so the frames mix deletes with writes:
                    // frame 6 removes it, frame 7 puts it back.
                    if (frame % 3 == 0) {
                        store->DeleteKey("odd");
                    } else {
                        store->SetInt("odd", frame);
                    }
                    store->SetInt("b", frame);
                    store->Commit();
                    // The number is sent only after Commit returns, so a number in the pipe stands
                    // for a committed frame.
                    if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
                }
            } catch (...) {
                // _exit ends the child without unwinding into the test, where its copy of dir
                // would delete the folder the parent still uses.
                _exit(3);
            }
        }
        // While the parent holds a write end, read never reports the end of the pipe, and the
        // drain after the kill would hang.
        close(fds[1]);
        int last = 0, seen = 0;
        // Waits for 20, 57, 94 and 131 frames; the delay of 0 to 2100 microseconds then moves the
        // kill to different points of a frame.
        const int wanted = 20 + round * 37;
        while (seen < wanted && read(fds[0], &last, sizeof last) == sizeof last) ++seen;
        usleep(static_cast<useconds_t>(round * 700));
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is dead the pipe can only empty: the reads that follow pick up frames
        // reported before the kill, and last keeps the newest, since a read of 0 bytes leaves it
        // alone.
        waitpid(pid, &status, 0);
        while (read(fds[0], &last, sizeof last) == sizeof last) ++seen;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own: " << status;
        ASSERT_GE(seen, wanted);

        auto store = PrefStore::OpenFile(path);
        const int frame = store->GetInt("a");
        // Reported frames were committed; at most one more commit may have landed before the kill.
        EXPECT_TRUE(frame == last || frame == last + 1) << frame << " after " << last;
        EXPECT_EQ(store->GetInt("b"), frame);
        for (int i = 0; i < kTexts; ++i) EXPECT_EQ(store->GetString("t" + std::to_string(i)), text(frame, i));
        EXPECT_EQ(store->GetInt("odd", -1), frame % 3 != 0 ? frame : -1);
    }
}

}  // namespace
}  // namespace eng
