/*
 * Checks that changes to the current preference store reach the save file at the end of each
 * frame, on pause and on quit, and what happens when another connection holds the file. The
 * fixture opens a real SQLite file, installs the store as the current one and then creates the
 * engine with its commit service. Results are read back through a separate read-only connection,
 * which sees only committed data. The busy tests take the write lock themselves, step the engine
 * and then release the lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/StoreCommitService.h"
#include "engine/prefs/PrefStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60;

// Sets "frame" to the frame count in every Update: a change made in game code mid-frame.
class FrameWriter : public Component {
  public:
    void Update() override {
        // The frame number differs each time, so a loaded scene leaves a new change to save in
        // every frame.
        PrefStore::Current().SetInt("frame", static_cast<int>(Engine::Current().frameCount()));
    }
};

// Reads one int straight from the file, as another process would.
std::optional<long long> ReadIntFromFile(const std::string& path, const char* key) {
    // Empty when the file does not open, the key is missing or its value is stored under another
    // type.
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1, &st,
                               nullptr) == SQLITE_OK) {
            // SQLite does not copy the key here, so it must stay alive until the statement has
            // been stepped.
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        // The statement has to go before the connection, which would otherwise refuse to close.
        // Finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    // Also needed after a failed open, which can still hand out a connection.
    sqlite3_close(db);
    return out;
}

class StoreCommitServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(IDLE_BINARY_DIR) / "test-tmp" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        path_ = (dir_ / "save.db").string();
        store_ = PrefStore::OpenFile(path_);
        PrefStore::SetCurrent(store_.get());
        engine_ = std::make_unique<Engine>();
        commit_ = &engine_->Service<StoreCommitService>();
        // Only registered here. Tests that want a write in every frame load it; in the others the
        // store holds just what they set.
        engine_->RegisterScene(0, "main",
                               [](Scene& s) { s.CreateNode("host")->AddComponent<FrameWriter>(); });
    }
    void TearDown() override {
        // The engine goes first, while the store its service writes to still exists. The current
        // pointer is cleared before the store is freed, so it does not dangle.
        engine_.reset();
        PrefStore::SetCurrent(nullptr);
        store_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::string path_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Engine> engine_;
    StoreCommitService* commit_ = nullptr;
};

TEST_F(StoreCommitServiceTest, AChangeMadeInUpdateIsInTheFileWhenTheFrameEnds) {
    engine_->LoadScene(0);
    std::optional<long long> previous;
    for (int i = 0; i < 3; ++i) {
        engine_->Step(kDt);
        EXPECT_FALSE(store_->HasPendingChanges());
        const std::optional<long long> inFile = ReadIntFromFile(path_, "frame");
        ASSERT_TRUE(inFile.has_value()) << "frame " << i;
        EXPECT_EQ(*inFile, store_->GetInt("frame"));
        // A value that was saved once and then stuck would be equal to the previous one. On the
        // first pass the previous value is empty and differs from any number.
        EXPECT_NE(inFile, previous) << "each frame's change must reach the file in that frame";
        previous = inFile;
    }
}

TEST_F(StoreCommitServiceTest, PauseAndQuitCommit) {
    store_->SetInt("beforePause", 1);
    // No frame is stepped in this test, so the pause alone has to write the change.
    engine_->SetPaused(true);
    EXPECT_EQ(ReadIntFromFile(path_, "beforePause"), 1);

    // Already paused, so quitting sends no second pause: the quit itself must commit.
    store_->SetInt("beforeQuit", 2);
    engine_->Quit();
    EXPECT_EQ(ReadIntFromFile(path_, "beforeQuit"), 2);
}

TEST_F(StoreCommitServiceTest, ABusySaveFileNeverStallsAFrameAndIsWrittenOnceFree) {
    // Another connection holds the write lock, as a stuck tool would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, so commits from the store find the
    // file busy until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture capture;
    store_->SetInt("gold", 5);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) EXPECT_NO_THROW(engine_->Step(kDt));
    const auto spent = std::chrono::steady_clock::now() - start;
    // An average of 20 ms a frame, which leaves no room for waiting on the lock.
    EXPECT_LT(spent, std::chrono::milliseconds(400)) << "twenty frames must not wait for the lock";
    // Each failed frame is counted, but only the first is logged, so a long block does not flood
    // the log.
    EXPECT_EQ(commit_->failedCommits(), 20);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("the save file is busy"));
    EXPECT_TRUE(store_->HasPendingChanges());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The change stayed pending through all the failures, and one ordinary frame after the release
    // writes it.
    engine_->Step(kDt);
    EXPECT_EQ(ReadIntFromFile(path_, "gold"), 5);
    EXPECT_TRUE(capture.Contains("saving the game works again"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(StoreCommitServiceTest, AFileHeldBusyIsToldToThePlayerOnlyOnceItLasts) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    std::vector<StoreCommitService::Trouble> told;
    bool screenUp = false;
    // The return value tells the service whether the player could be told; it is false while no
    // screen is up.
    commit_->tellPlayer = [&](StoreCommitService::Trouble t) {
        if (screenUp) told.push_back(t);
        return screenUp;
    };
    engine_->LoadScene(0);
    const auto play = [this](float seconds) {
        // Rounded to whole frames: 0.4 s is 24 frames, and cutting off a quotient just below that
        // would lose one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) engine_->Step(kDt);
    };
    play(StoreCommitService::kBusyTellSeconds - 0.5f);
    screenUp = true;
    // Ends 0.1 s short of the limit; the 0.2 s played next ends 0.1 s past it.
    play(0.4f);
    EXPECT_TRUE(told.empty()) << "a tool holding the file for a moment is no news";
    play(0.2f);
    EXPECT_EQ(told, std::vector<StoreCommitService::Trouble>{StoreCommitService::Trouble::CannotWrite});
    play(10);
    EXPECT_EQ(told.size(), 1u) << "not again before a few minutes";
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // A few frames after the release the pending change is saved, and the recovery is not
    // announced to the player.
    play(0.1f);
    EXPECT_FALSE(store_->HasPendingChanges());
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(StoreCommitServiceTest, AQuitWaitsBoundedForABusySaveFileAndSaysSo) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    engine_->Step(kDt);
    store_->SetInt("gold", 7);
    const auto start = std::chrono::steady_clock::now();
    engine_->Quit();
    const auto waited = std::chrono::steady_clock::now() - start;
    // Quitting waits for about the whole limit before it gives up. The slack is 100 ms below and
    // 1500 ms above, for timer and machine delays.
    EXPECT_GE(waited, std::chrono::milliseconds(StoreCommitService::kQuitWaitMs - 100));
    EXPECT_LT(waited, std::chrono::milliseconds(StoreCommitService::kQuitWaitMs + 1500));
    EXPECT_TRUE(capture.Contains("quitting without the last changes"));
    capture.entries.clear();
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Freed within the wait, the quit's commit goes out.
    store_->SetInt("gold", 8);
    // The lock is free by now, and the service still commits on a direct call after the engine has
    // quit.
    EXPECT_TRUE(commit_->CommitNow(StoreCommitService::kQuitWaitMs));
    EXPECT_EQ(ReadIntFromFile(path_, "gold"), 8);
}

TEST(StoreCommitService, WithNoStoreInstalledDoesNothing) {
    PrefStore::SetCurrent(nullptr);
    LogCapture capture;
    Engine engine;
    StoreCommitService& commit = engine.Service<StoreCommitService>();
    engine.Step(kDt);
    engine.SetPaused(true);
    engine.Quit();
    // With no store there is nothing to save, which counts as success and not as a failed commit.
    EXPECT_TRUE(commit.CommitNow());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace eng
