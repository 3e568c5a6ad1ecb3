// A save on a disk that fills up while the game runs: the player is told on the game screen (again every few
// minutes while it lasts), the game goes on, and nothing it could keep is lost once there is room again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/platform/StoreCommitService.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/foundations/Model.h"
#include "tests/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// The default SQLite file system with a switch that makes every write fail as on a full disk.
class FullDisk {
  public:
    // Copies the default VFS, so entries not replaced here (delete, access, time and so on) stay
    // the real ones, and registers the copy as the new default. Connections opened without naming
    // a VFS go through it from then on, so the object must exist before the game opens its save.
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        // SQLite allocates this many bytes per open file: the small File header, then the room the
        // real VFS needs for its own file object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Makes the real VFS the default again and clears the switch, which is static and would
    // otherwise carry over into a later test. Files opened through this object must be closed by
    // then, because they point into its method table.
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        full = false;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Static because the file methods below are plain C function pointers made from lambdas
    // without captures: they receive a file, not this object.
    static inline bool full = false;

  private:
    // base must come first: SQLite holds a pointer to it and R casts that pointer back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Opens the file with the real VFS, then hands SQLite a method table that forwards each call
    // to the real file, except that writes can be made to fail.
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FullDisk& self = *static_cast<FullDisk*>(vfs->pAppData);
        File& file = *reinterpret_cast<File*>(f);
        // The real file object lies directly behind the header, in the extra bytes asked for
        // through szOsFile.
        file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
        const int rc = self.real_->xOpen(self.real_, name, file.real, flags, outFlags);
        const sqlite3_io_methods* m = file.real->pMethods;
        // By SQLite's convention null methods mean that there is nothing to close, so this is
        // passed on. If the real open set its methods, the wrapper is installed even with an error
        // code, and the later close reaches the real file.
        if (!m) {
            f->pMethods = nullptr;
            return rc;
        }
        // Starting from a copy keeps iVersion, which tells SQLite which of the optional methods
        // exist. Files share this one table; R finds the right real file on each call.
        self.methods_ = *m;
        self.methods_.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
        self.methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
            return R(f)->pMethods->xRead(R(f), p, n, o);
        };
        // The switch is read on each write, so it also takes effect on files that are already
        // open. Reads, locks, syncs and truncation go on working while it is set.
        self.methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            return full ? SQLITE_FULL : R(f)->pMethods->xWrite(R(f), p, n, o);
        };
        self.methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return R(f)->pMethods->xTruncate(R(f), s);
        };
        self.methods_.xSync = [](sqlite3_file* f, int fl) { return R(f)->pMethods->xSync(R(f), fl); };
        self.methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return R(f)->pMethods->xFileSize(R(f), s);
        };
        self.methods_.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
        self.methods_.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
        self.methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return R(f)->pMethods->xCheckReservedLock(R(f), r);
        };
        self.methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return R(f)->pMethods->xFileControl(R(f), op, a);
        };
        self.methods_.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
        self.methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return R(f)->pMethods->xDeviceCharacteristics(R(f));
        };
        // Shared-memory methods exist from version 2 of the table and the fetch pair from version
        // 3; older tables end before these entries.
        if (m->iVersion >= 2) {
            self.methods_.xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
                return R(f)->pMethods->xShmMap(R(f), r, s, e, p);
            };
            self.methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return R(f)->pMethods->xShmLock(R(f), o, n, fl);
            };
            self.methods_.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
            self.methods_.xShmUnmap = [](sqlite3_file* f, int d) {
                return R(f)->pMethods->xShmUnmap(R(f), d);
            };
        }
        if (m->iVersion >= 3) {
            self.methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return R(f)->pMethods->xFetch(R(f), o, n, p);
            };
            self.methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return R(f)->pMethods->xUnfetch(R(f), o, p);
            };
        }
        f->pMethods = &self.methods_;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// Whether the file, read as another program would, holds exactly the store's keys and values.
testing::AssertionResult FileHoldsTheStore(const std::string& path, const eng::PrefStore& store) {
    sqlite3* db = nullptr;
    // Naming the "unix" VFS goes around FullDisk, so the check reads what is really on disk,
    // whether or not the switch is set.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return testing::AssertionFailure() << "cannot open " << path;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    size_t rows = 0;
    std::string differ;
    // If the query could not be prepared, the first step does not return a row; the count stays 0
    // and the comparison with the store's key count reports it.
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto v = store.Get(key);
        // Stays false when the store lacks the key or holds another type under it. A NaN float
        // needs its own case: SQLite stores NaN as NULL, and NaN is unequal even to itself.
        bool same = false;
        if (v && type == "int" && std::holds_alternative<int>(*v))
            same = sqlite3_column_int64(st, 2) == std::get<int>(*v);
        else if (v && type == "float" && std::holds_alternative<float>(*v))
            same = sqlite3_column_type(st, 2) == SQLITE_NULL
                       ? std::isnan(std::get<float>(*v))
                       : static_cast<float>(sqlite3_column_double(st, 2)) == std::get<float>(*v);
        else if (v && type == "string" && std::holds_alternative<std::string>(*v))
            same = reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) == std::get<std::string>(*v);
        if (!same) differ += " " + key;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!differ.empty()) return testing::AssertionFailure() << "the file differs at" << differ;
    // The loop sees just the rows in the file, so a key that the store has and the file lacks
    // shows up here, as a smaller count.
    if (rows != store.KeyCount())
        return testing::AssertionFailure()
               << "the file holds " << rows << " keys, the game " << store.KeyCount();
    return testing::AssertionSuccess();
}

TEST(SaveTrouble, AFullDiskIsToldRetriedAndLosesNothingOnceThereIsRoomAgain) {
    const fs::path dir = fs::path(IDLE_BINARY_DIR) / "test-tmp" / "SaveTroubleFullDisk";
    fs::remove_all(dir);
    const std::string save = (dir / "save.db").string();
    // Declared outside the inner block so that it is in place before the game opens the save and
    // is removed after the game has been destroyed.
    FullDisk disk;
    GameHarnessOptions o;
    o.engine.savePath = save;
    {
        GameHarness game(o);
        ASSERT_TRUE(game.RunToGameScene());
        game.RunSeconds(1);
        const eng::PrefStore& store = game.harness().store();
        ASSERT_TRUE(FileHoldsTheStore(save, store));
        // A banner that has not been built yet counts as invisible, the same as one that has faded
        // out.
        const auto bannerAlpha = [&game] {
            eng::Node* n = game.Find("Canvas/promptBanner(Clone)");
            return n ? n->GetComponent<eng::CanvasGroup>()->alpha : 0.0f;
        };
        const std::string told = Model::instance->GetLanguage(360);
        ASSERT_FALSE(told.empty());

        game.ExpectErrors("saving the game failed");
        FullDisk::full = true;
        game.RunSeconds(1);
        EXPECT_EQ(game.Text("Canvas/promptBanner(Clone)/des"), told);
        EXPECT_GT(bannerAlpha(), 0) << "told at the first failed save";
        EXPECT_FALSE(FileHoldsTheStore(save, store)) << "production went on in the game";
        // Retried every frame but told again only after a few minutes.
        game.RunSeconds(eng::StoreCommitService::kRetellSeconds - 3);
        // The disk has been full for 1 + (kRetellSeconds - 3) = kRetellSeconds - 2 seconds, so the
        // first banner has faded and the second is not yet due.
        EXPECT_EQ(bannerAlpha(), 0);
        // Brings the total to kRetellSeconds + 1 seconds, just past the interval.
        game.RunSeconds(3);
        EXPECT_EQ(game.Text("Canvas/promptBanner(Clone)/des"), told);
        EXPECT_GT(bannerAlpha(), 0) << "told again while it lasts";

        // Room again: the next frame writes everything played meanwhile.
        FullDisk::full = false;
        game.Step();
        EXPECT_TRUE(FileHoldsTheStore(save, store));
        EXPECT_TRUE(game.log().Contains("saving the game works again"));

        // A quit while the disk is full says what it could not keep.
        FullDisk::full = true;
        game.ExpectErrors("quitting without the last changes");
        // Gives the game time to make changes that cannot reach the file, so the quit inside
        // Restart has something to report.
        game.RunSeconds(1);
        game.Restart();
        EXPECT_TRUE(game.log().Contains("quitting without the last changes: preference file"))
            << "the quit names the cause";
        EXPECT_TRUE(game.log().Contains("changes that were never committed"));
        // Cleared before the block ends, so the game is torn down with room on the disk.
        FullDisk::full = false;
    }
    // Comes after the block, once the game that used the save is gone.
    fs::remove_all(dir);
}

}  // namespace
