// The built idlegame on its own save file and event log: what a first and a second start leave in the store,
// what the event log records of a session, and how a broken table line stops it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

class IdlegameSave : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idlegame_save_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs idlegame headless on dir/save.db with the extra arguments; returns the exit code, stderr in `err`.
    int Run(const std::string& args) { return RunOn(Save(), args); }
    int RunOn(const std::string& save, const std::string& args) {
        const fs::path errFile = dir / "stderr.txt";
        const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --save '" + save + "' " +
                                args + " > /dev/null 2> '" + errFile.string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream f(errFile);
        std::ostringstream ss;
        ss << f.rdbuf();
        err = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Save() const { return (dir / "save.db").string(); }

    // Starts idlegame headless on dir/save.db without waiting for it; the pid is the game's own.
    pid_t Spawn(const std::string& args) {
        const std::string cmd = std::string("exec '") + IDLEGAME_EXE + "' --headless --save '" + Save() +
                                "' " + args + " > /dev/null 2> '" + (dir / "spawned.txt").string() +
                                "' < /dev/null";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    // Waits (at most two minutes) until the game sleeps in the open of a pipe nobody reads.
    static bool BlockedOnPipe(pid_t pid) {
        for (int i = 0; i < 1200; ++i) {
            std::string wchan;
            std::ifstream(fs::path("/proc") / std::to_string(pid) / "wchan") >> wchan;
            if (wchan.find("partner") != std::string::npos || wchan.find("fifo") != std::string::npos)
                return true;
            ::usleep(100 * 1000);
        }
        return false;
    }
    // The exit code of a spawned game (-1 when it did not exit normally).
    static int ExitCode(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The shipped global setting's text, split at '#': {mantissa, weight} as the first run stores them.
    static std::pair<float, float> GlobalBigNum(const std::string& key) {
        std::ifstream in(fs::path(IDLE_ASSETS_DIR) / "Data/global.json");
        for (std::string line; std::getline(in, line);) {
            // One object a line; the separating comma after it is no part of it.
            const nlohmann::json j =
                nlohmann::json::parse(line.substr(0, line.rfind('}') + 1), nullptr, false);
            if (!j.is_object() || j.value("key", "") != key) continue;
            const std::string text = j.value("param1", "");
            const size_t hash = text.find('#');
            return {std::stof(text.substr(0, hash)), std::stof(text.substr(hash + 1))};
        }
        ADD_FAILURE() << key << " is not in Data/global.json";
        return {0, 0};
    }

    fs::path dir;
    std::string err;
};

TEST_F(IdlegameSave, AFreshStartWritesTheDefaultsAndASecondStartWritesNone) {
    // Five seconds take the game through the loading screen, which builds the configuration and the save.
    ASSERT_EQ(Run("--seconds 5"), 0) << err;
    {
        auto store = eng::PrefStore::OpenFile(Save());
        EXPECT_EQ(store->GetInt("firstGame"), 1);
        struct BigNumKey {
            const char* key;
            std::pair<float, float> want;
        };
        const auto initialGold = GlobalBigNum("initialGold");
        const BigNumKey bigNums[] = {
            {"gold", initialGold},
            {"totalGold", initialGold},
            {"transmigrationGold", GlobalBigNum("cashForReincarnated1")},
            {"transmigrationTotalRate", {1, 0}},
            {"honor", {0, 0}},
            {"profitItemExtraProduct_9", {1, 0}},
        };
        for (const BigNumKey& b : bigNums) {
            SCOPED_TRACE(b.key);
            const std::string k = std::string("Project_x") + b.key + "FloatArray";
            EXPECT_EQ(store->GetInt(k), 2);
            // A few seconds of production may already have raised the gold above the default, never below it.
            if (std::string_view(b.key) == "gold" || std::string_view(b.key) == "totalGold") {
                const std::pair<float, float> got{store->GetFloat(k + "1", -1), store->GetFloat(k + "0", -1)};
                EXPECT_GE(got, std::make_pair(b.want.second, b.want.first)) << "weight " << got.first;
                continue;
            }
            EXPECT_EQ(store->GetFloat(k + "0", -1), b.want.first);
            EXPECT_EQ(store->GetFloat(k + "1", -1), b.want.second);
        }
        for (const char* key :
             {"Project_xstory", "Project_xguide", "Project_xdiamond", "Project_xads", "Project_xbgmBool",
              "Project_xsoundBool", "Project_xprofitItemLv_9", "Project_xprofitItemExtraPower_9",
              "Project_xprofitTargetPoint_0_0Bool", "Project_xtarget_10_0Bool", "Project_xtransmigrationTime",
              "Project_xlevel", "Project_xwantedDeath_0", "Project_xwantedTime", "Project_xwantedCount"})
            EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_FALSE(store->HasKey("Project_xprofitItemLv_10")) << "ten profit items, positions 0 to 9";

        // Keys nobody writes in a few frames of play: if a second start brought any of them back, or reset
        // the tutorial step, it ran the defaults again.
        for (const char* key :
             {"Project_xstory", "Project_xhonorFloatArray", "Project_xwantedTime",
              "Project_xprofitItemExtraPower_7", "Project_xtarget_10_0Bool", "Project_xlevel"})
            store->DeleteKey(key);
        store->SetInt("Project_xguide", 7);
        store->Commit();
    }
    ASSERT_EQ(Run("--seconds 5"), 0) << err;
    auto store = eng::PrefStore::OpenFile(Save());
    for (const char* key : {"Project_xstory", "Project_xhonorFloatArray", "Project_xwantedTime",
                            "Project_xprofitItemExtraPower_7", "Project_xtarget_10_0Bool", "Project_xlevel"})
        EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt("Project_xguide"), 7);
}

TEST_F(IdlegameSave, OneBrokenLineOfATableStopsStartUpWithExitTwoNamingFileAndLine) {
    struct Case {
        const char* what;
        int line;  // 1-based line of Data/upgrade.json that is replaced
        const char* text;
    };
    const Case cases[] = {
        {"a record cut short", 3, R"({"id":1,"name":9,"unlock":[100,)"},
        {"a field of the wrong type", 4, R"({"id":2,"unlock":"cheap"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path assets = dir / "assets";
        fs::remove_all(assets);
        fs::copy(IDLE_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path table = assets / "Data/upgrade.json";
        std::ifstream in(table, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        in.close();
        std::vector<std::string> lines;
        std::istringstream text(ss.str());
        for (std::string l; std::getline(text, l);) lines.push_back(l);
        ASSERT_GT(lines.size(), static_cast<size_t>(c.line));
        lines[c.line - 1] = c.text;
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < lines.size(); ++i) out << (i ? "\n" : "") << lines[i];  // no final line break
        out.close();

        EXPECT_EQ(Run("--frames 5 --assets '" + assets.string() + "'"), 2) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("Data/upgrade.json:" + std::to_string(c.line) + ":"), std::string::npos) << err;
        EXPECT_FALSE(eng::PrefStore::OpenFile(Save())->HasKey("firstGame"))
            << "nothing of a first run is saved";
    }
}

TEST_F(IdlegameSave, AFailedStartLeavesNoFileAndNoFolder) {
    const fs::path assets = dir / "assets";
    fs::copy(IDLE_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "Data/monster.json", std::ios::binary | std::ios::trunc) << "[\n]";
    const fs::path fresh = dir / "new" / "folder";
    EXPECT_EQ(RunOn((fresh / "save.db").string(), "--frames 5 --assets '" + assets.string() + "'"), 2) << err;
    EXPECT_NE(err.find("Data/monster.json:2: the table has no rows"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "new")) << "neither the folder nor the save nor the event log";
    EXPECT_EQ(RunOn((fresh / "save.db").string(), "--frames 5 --assets '" + (dir / "none").string() + "'"), 1)
        << err;
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST_F(IdlegameSave, AnotherProgramsDatabaseIsRefusedAndLeftByteIdentical) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Save().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes(text) "
                         "VALUES('mine')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    const auto bytes = [this] {
        std::ifstream in(Save(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    EXPECT_EQ(Run("--frames 5"), 4) << err;
    EXPECT_NE(err.find("of another program"), std::string::npos) << err;
    EXPECT_EQ(bytes(), before);
}

TEST_F(IdlegameSave, AGameKilledMidPlayKeepsItsTimesWithinTenSeconds) {
    // The script stops the game at a known moment of its clock: the shot opens a pipe nobody reads, and the
    // game is killed there, 40 s of play after its start.
    const fs::path pipe = dir / "shot.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(dir / "play.txt") << "wait 40\nshot " << pipe.string() << "\n";
    const fs::path pidFile = dir / "pid.txt";
    const std::string cmd = std::string("'") + IDLEGAME_EXE +
                            "' --headless --clock '2026-03-01 10:00:00' --save '" + Save() + "' --script '" +
                            (dir / "play.txt").string() + "' > /dev/null 2>&1 < /dev/null & echo $! > '" +
                            pidFile.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    bool blocked = false;
    for (int i = 0; i < 1200 && !blocked; ++i) {
        std::string wchan;
        std::ifstream(fs::path("/proc") / std::to_string(pid) / "wchan") >> wchan;
        blocked = wchan.find("partner") != std::string::npos || wchan.find("fifo") != std::string::npos;
        if (!blocked) ::usleep(100 * 1000);
    }
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(blocked) << "the game never reached its shot";
    for (int i = 0; i < 50 && ::kill(pid, 0) == 0; ++i) ::usleep(100 * 1000);

    auto store = eng::PrefStore::OpenFile(Save());
    const eng::DateTime killed{2026, 3, 1, 10, 0, 40};
    const auto seen = eng::DateTime::Parse(store->GetString("Project_xofflineTime"));
    ASSERT_TRUE(seen.has_value());
    const int64_t sinceSeen = eng::SecondsBetween(*seen, killed);
    EXPECT_GE(sinceSeen, 0);
    EXPECT_LE(sinceSeen, 10) << "the time before the kill must not count as time away";
    // Played: the 40 s less the loading screen's few seconds.
    const int online = store->GetInt("Project_xonlineTime");
    EXPECT_LE(online, 40);
    EXPECT_GE(online, 40 - 5 - 10);
}

TEST_F(IdlegameSave, AWriteLockHeldForTwoSecondsNeitherStallsFramesNorLosesChanges) {
    ASSERT_EQ(Run("--frames 1"), 0) << err;
    const auto timed = [this] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Run("--seconds 8 --clock '2026-03-01 10:00:00'"), 0) << err;
        return std::chrono::steady_clock::now() - start;
    };
    const auto free = timed();
    // Another program takes the write lock while the game runs, and keeps it 2 s.
    std::thread holder([this] {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Save().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto locked = timed();
    holder.join();
    // The frames went on at their pace: at most the 2 s of the lock more (a quit waits for it), never 0.5 s a
    // frame.
    EXPECT_LT(locked, free + std::chrono::seconds(3)) << err;
    auto store = eng::PrefStore::OpenFile(Save());
    EXPECT_EQ(store->GetString("Project_xofflineTime"), "2026/3/1 10:00:08") << "the quit's changes landed";
}

TEST_F(IdlegameSave, ASecondGameOnTheSameSaveIsRefusedAndAKilledGameLeavesNoLock) {
    // The first game stops at its shot, a pipe nobody reads yet, with the save held.
    const fs::path pipe = dir / "shot.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(dir / "play.txt") << "wait 20\nshot " << pipe.string() << "\nwait 2\nquit\n";
    const pid_t first = Spawn("--clock '2026-03-01 10:00:00' --script '" + (dir / "play.txt").string() + "'");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(BlockedOnPipe(first)) << "the first game never reached its shot";

    // Years later by its clock, so any key it wrote would show.
    EXPECT_EQ(Run("--seconds 5 --clock '2030-06-01 10:00:00'"), 4) << err;
    EXPECT_NE(err.find("the save \"" + Save() + "\" is in use by another running game"), std::string::npos)
        << err;

    // The first game goes on and quits as it would have.
    {
        std::ifstream drain(pipe, std::ios::binary);
        std::string png(std::istreambuf_iterator<char>(drain), {});
    }
    EXPECT_EQ(ExitCode(first), 0);
    {
        auto store = eng::PrefStore::OpenFile(Save());
        EXPECT_EQ(store->GetString("Project_xofflineTime"), "2026/3/1 10:00:22");
        EXPECT_GT(store->GetInt("Project_xonlineTime"), 0);
        EXPECT_EQ(store->GetString("Project_xnowDayTime").rfind("2030", 0), std::string::npos);
    }

    // A game killed while it holds the save leaves nothing that keeps the next one out.
    const pid_t killed =
        Spawn("--clock '2026-03-02 10:00:00' --script '" + (dir / "play.txt").string() + "'");
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(BlockedOnPipe(killed));
    ::kill(killed, SIGKILL);
    EXPECT_EQ(ExitCode(killed), -1);
    EXPECT_EQ(Run("--seconds 5 --clock '2026-03-03 10:00:00'"), 0) << err;
    EXPECT_EQ(eng::PrefStore::OpenFile(Save())->GetString("Project_xofflineTime"), "2026/3/3 10:00:05");
}

TEST_F(IdlegameSave, AReadOnlySaveOrSaveFolderIsNamedSoAndLeftUntouched) {
    // Root writes through any permission, so the game then runs as nobody.
    const std::string as = ::geteuid() == 0 ? "--reuid=65534 --regid=65534 --clear-groups " : "";
    if (!as.empty() && std::system("setpriv --help > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    const fs::path folder = dir / "saves";
    const std::string save = (folder / "save.db").string();
    ASSERT_EQ(RunOn(save, "--seconds 3"), 0) << err;
    const auto bytes = [&save] {
        std::ifstream in(save, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        fs::perms folder, file;
        std::string says;
    };
    const Case cases[] = {
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
             fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "\" is read-only"},
        {fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec,
         fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
         "its folder \"" + folder.string() + "\" is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        fs::permissions(save, c.file);
        fs::permissions(folder, c.folder);
        const std::string before = bytes();
        const std::string cmd = (as.empty() ? "'" : "setpriv " + as + "'") + std::string(IDLEGAME_EXE) +
                                "' --headless --seconds 3 --save '" + save + "' > /dev/null 2> '" +
                                (dir / "stderr.txt").string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream f(dir / "stderr.txt");
        err.assign(std::istreambuf_iterator<char>(f), {});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find("attempt to write a readonly database"), std::string::npos) << err;
        EXPECT_EQ(bytes(), before);
        fs::permissions(folder, fs::perms::owner_all);
    }
}

TEST_F(IdlegameSave, TheEventLogRecordsAnOpenedPanelAndThePausesUserProperties) {
    // A first start, then the shop is unlocked as its feature unlock would leave it, past the tutorial.
    ASSERT_EQ(Run("--seconds 5"), 0) << err;
    {
        auto store = eng::PrefStore::OpenFile(Save());
        store->SetInt("Project_xfuncUnlock_3", 1);
        store->SetInt("Project_xguide", 608);
        store->Commit();
    }
    const fs::path events = dir / "events.jsonl";
    const fs::path script = dir / "play.txt";
    std::ofstream(script) << "wait 6\ntap Canvas/storyPanel(Clone)/skip\ntap "
                             "Canvas/gamePanel(Clone)/bottom/shop\nwait 1\npause\nresume\nwait 0.5\n";
    ASSERT_EQ(Run("--script '" + script.string() + "' --events '" + events.string() + "'"), 0) << err;

    std::ifstream in(events);
    std::vector<nlohmann::json> opened;
    nlohmann::json properties = nlohmann::json::object();
    for (std::string l; std::getline(in, l);) {
        const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        if (j.value("service", "") != "analytics") continue;
        if (j.value("call", "") == "Track" && j.value("name", "") == "OpenPanel")
            opened.push_back(j["properties"]);
        if (j.value("call", "") == "SetUserProperty") properties[j.value("name", "")] = j["properties"];
    }
    ASSERT_FALSE(opened.empty()) << "the shop tab opens its panel";
    EXPECT_EQ(opened.back(), (nlohmann::json{{"name", "shopPanel"}}));
    // The pause (and the quit's own pause) send every user property with its value.
    for (const char* p : {"Version", "Gold", "Diamond", "TotalGold", "TotalDiamond", "TotalPower",
                          "Transmigration", "FinishTarget", "LevelID", "Ads", "OnlineTime"})
        EXPECT_TRUE(properties.contains(p) && properties[p].contains("value"))
            << p << " in " << properties.dump();
    EXPECT_TRUE(properties["Gold"]["value"].is_string());
    // The last ones are the quit's: the seconds played as saved.
    EXPECT_EQ(properties["OnlineTime"]["value"],
              eng::PrefStore::OpenFile(Save())->GetInt("Project_xonlineTime"));
    EXPECT_GT(properties["OnlineTime"]["value"].get<int>(), 0);
}

}  // namespace
