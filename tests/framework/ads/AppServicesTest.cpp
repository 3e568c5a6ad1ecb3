// The game executable with its local services: the event log beside the save file, the keys from the settings
// file or the environment, and never a key in the log or on the console.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Plain letters and digits, because the tests put both keys unquoted into a shell command. Each is
// distinctive enough that finding it in an output file means the key itself was written there.
constexpr const char* kAppKey = "9f3c0a7e";
constexpr const char* kDevKey = "Zq4Rt7Yu1Io9Pa3Sd5Fg8H";

// Each test runs the built game as a child process in a directory of its own, then judges it only
// by its exit code and the files it left there.
class AppServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        exe = fs::path(IDLE_BINARY_DIR) / "app" / "idlegame";
        // A skip here leaves dir empty and the test body unrun. TearDown still runs, and removing
        // a path that does not exist does nothing.
        if (!fs::exists(exe)) GTEST_SKIP() << "idlegame is not built";
        dir = fs::path(IDLE_BINARY_DIR) / "test-tmp" /
              (std::string("ads-app-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run left behind; an old events.jsonl would fail the checks
        // that no log was written.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // env goes in front of the command, so it may be assignments, an "env -u" prefix or empty.
    // args is passed unquoted, so a caller quotes its own paths. Both output streams land in
    // console.txt. The result is the exit code, or -1 if the shell did not exit normally.
    int Run(const std::string& env, const std::string& args) {
        const std::string cmd = env + " '" + exe.string() + "' --headless --assets '" + IDLE_ASSETS_DIR +
                                "' --save '" + (dir / "save.db").string() + "' " + args + " > '" +
                                (dir / "console.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as empty, so "key not found" means something only once
    // the file is known to have content.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // One JSON value per line; a malformed or blank line throws and fails the test. A missing file
    // gives no lines, so every count is 0.
    static std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<nlohmann::json> out;
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // Each line must be an object holding both "call" and "name": the lines are const, so a lookup
    // cannot add a missing key.
    static int Count(const std::vector<nlohmann::json>& lines, const std::string& call,
                     const std::string& name) {
        int n = 0;
        for (const auto& l : lines) n += l["call"] == call && l["name"] == name;
        return n;
    }

    fs::path exe, dir;
};

TEST_F(AppServicesTest, KeysFromTheEnvironmentReachTheServicesAndNoFile) {
    ASSERT_EQ(Run(std::string("IDLEGAME_ADS_APPKEY=") + kAppKey + " IDLEGAME_ATTRIBUTION_DEVKEY=" + kDevKey,
                  "--seconds 6"),
              0)
        << Read(dir / "console.txt");
    const fs::path log = dir / "events.jsonl";  // beside the save file by default
    ASSERT_TRUE(fs::exists(log));
    const auto lines = Lines(log);
    // The name records only whether a key was given: "set" here, "" in the run without keys.
    EXPECT_EQ(Count(lines, "SetDevKey", "set"), 1);
    EXPECT_EQ(Count(lines, "Init", "set"), 1);
    EXPECT_EQ(Count(lines, "EnableAutoTrack", ""), 1);
    EXPECT_EQ(Count(lines, "SendEvent", "day_1_start"), 1);
    // The game's id and version, as the app hands them to the engine.
    EXPECT_EQ(Count(lines, "SetAppId", "com.idlegame.app"), 1);
    // The number of sends is left open, but each one must carry the same version.
    int versions = 0;
    for (const auto& l : lines)
        if (l["call"] == "SetUserProperty" && l["name"] == "Version") {
            EXPECT_EQ(l["properties"]["value"], "1.0.0");
            ++versions;
        }
    EXPECT_GT(versions, 0) << "the quit's pause sends the user properties";
    for (const fs::path& f : {log, dir / "console.txt"}) {
        const std::string text = Read(f);
        EXPECT_EQ(text.find(kAppKey), std::string::npos) << f;
        EXPECT_EQ(text.find(kDevKey), std::string::npos) << f;
    }
}

TEST_F(AppServicesTest, KeysFromTheSettingsFileAndTheLogWhereTheCommandLineSays) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(dir / "settings.conf")
        << "ads.appKey = " << kAppKey << "\nattribution.devKey = " << kDevKey << "\n";
    // The test never creates "elsewhere"; the game has to, or Lines finds nothing and the count
    // below is 0.
    const fs::path log = dir / "elsewhere" / "calls.jsonl";
    ASSERT_EQ(Run("", "--frames 10 --ads nofill --events '" + log.string() + "'"), 0)
        << Read(dir / "console.txt");
    EXPECT_FALSE(fs::exists(dir / "events.jsonl"));
    const auto lines = Lines(log);
    EXPECT_EQ(Count(lines, "SetDevKey", "set"), 1);
    EXPECT_EQ(Read(log).find(kDevKey), std::string::npos);
    EXPECT_EQ(Read(dir / "console.txt").find(kAppKey), std::string::npos);
}

// A slip in the settings file is told once with where it is and what was likely meant, never with its value;
// an empty events.file writes no event log at all.
TEST_F(AppServicesTest, UnknownSettingsAreWarnedOnceWithTheNearestKeyAndAnEmptyEventsFileTurnsTheLogOff) {
    std::ofstream(dir / "settings.conf")
        << "# keys\nads.appkey = " << kAppKey
        << "\nbogus = 1\nevents.file =\nchanel = Google\nads.appkey = " << kAppKey << "\n";
    ASSERT_EQ(Run("", "--frames 10"), 0) << Read(dir / "console.txt");
    const std::string console = Read(dir / "console.txt");
    const std::string conf = (dir / "settings.conf").string();
    struct Case {
        int line;
        const char* key;
        const char* nearest;
    };
    for (const Case& c :
         {Case{2, "ads.appkey", "ads.appKey"}, Case{3, "bogus", "channel"}, Case{5, "chanel", "channel"}}) {
        const std::string warning = conf + ":" + std::to_string(c.line) + ": unknown setting \"" + c.key +
                                    "\" is ignored (the nearest known one is \"" + c.nearest + "\")";
        EXPECT_NE(console.find(warning), std::string::npos) << warning << "\n" << console;
    }
    EXPECT_EQ(console.find(conf + ":6:"), std::string::npos) << "the same slip again is not told again";
    EXPECT_EQ(console.find("events.file"), std::string::npos) << "a known key is not warned about";
    // The misspelt lines hold the real key value, so a warning that quoted its line would show up
    // here.
    EXPECT_EQ(console.find(kAppKey), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "events.jsonl"));
}

TEST_F(AppServicesTest, WithoutKeysTheServicesStillRun) {
    // Unsets both variables, so keys exported in the shell that runs the tests cannot reach the
    // game.
    ASSERT_EQ(Run("env -u IDLEGAME_ADS_APPKEY -u IDLEGAME_ATTRIBUTION_DEVKEY", "--seconds 6"), 0)
        << Read(dir / "console.txt");
    const auto lines = Lines(dir / "events.jsonl");
    EXPECT_EQ(Count(lines, "SetDevKey", ""), 1);
    EXPECT_EQ(Count(lines, "SendEvent", "day_1_start"), 1);
}

}  // namespace
