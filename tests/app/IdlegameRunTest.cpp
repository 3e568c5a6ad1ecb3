// Runs the built idlegame the way tools and players do, and checks exit codes, messages and files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// What one finished process leaves behind. exitCode stays -1 when the status from std::system is
// not a normal exit, and err is all that was written to standard error.
struct RunResult {
    int exitCode = -1;
    std::string err;
};

// Gives each test a folder named after the process id and the test, so tests running in parallel
// processes do not share saves, and starts the game through the shell.
class IdlegameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idlegame_run_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder from an interrupted run may still be here; its
        // save.db would change the result.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // env: extra "NAME=value " assignments before the command; prefix: a wrapper such as xvfb-run.
    RunResult Start(const std::string& args, const std::string& prefix = "", const std::string& env = "") {
        const fs::path errFile = dir / "stderr.txt";
        // env comes before prefix, so the variables reach the wrapper and, through it, the game.
        // Paths stand in single quotes, so a path that contains one would break the command.
        const std::string cmd = env + prefix + " '" + IDLEGAME_EXE + "' " + args + " > /dev/null 2> '" +
                                errFile.string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream f(errFile);
        std::ostringstream ss;
        ss << f.rdbuf();
        r.err = ss.str();
        return r;
    }
    // Runs that get as far as the store need this or a --save of their own; otherwise the game
    // would use the default file in the user's data folder.
    std::string Save() const { return "--save '" + (dir / "save.db").string() + "'"; }
    // A file that cannot be opened reads as an empty string, so callers check the size or the
    // content.
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Empty lines are left out, so a blank line around a message does not count as a second
    // message.
    static int Lines(const std::string& s) {
        int n = 0;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(IdlegameRun, HeadlessRunsItsFramesCommitsTheStoreAndWritesAShot) {
    // SetUp does not make the folder "shots", so the run has to create it for the picture.
    const fs::path shot = dir / "shots" / "last.png";
    const RunResult r =
        Start("--headless --seconds 2 " + Save() + " --shot '" + shot.string() + "' --lang zh-Hans");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string png = Read(shot);
    ASSERT_GT(png.size(), 1000u);
    // A PNG starts with the byte 0x89 followed by the letters PNG, hence the offset 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_GT(fs::file_size(dir / "save.db"), 0u) << "the store is created and committed";
}

// A few hundred fixed steps of the whole game under the sanitizers: nothing is logged as an error, the quit
// is stamped with the start clock moved on by exactly frames x step, and every service call is one JSON line.
TEST_F(IdlegameRun, HeadlessFramesRunCleanWithTheFixedStepAndTheClockThenCommitAtQuit) {
    const fs::path events = dir / "events.jsonl";
    const RunResult r =
        Start("--headless --frames 300 --dt 0.1 --clock \"2026-05-01 08:00:00\" " + Save() + " --events '" +
              events.string() + "' --seed 7 --lang zh-Hans --device 720x1280@320 --ads nofill");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* bad : {"[error]", "runtime error", "Sanitizer"})
        EXPECT_EQ(r.err.find(bad), std::string::npos) << bad << " in:\n" << r.err;

    auto store = eng::PrefStore::OpenFile((dir / "save.db").string());
    // 300 x 0.1 s = 30 s, so 08:00:00 becomes 8:00:30 however fast the machine is. The saved text
    // has no leading zeros in month, day and hour.
    EXPECT_EQ(store->GetString("Project_xofflineTime"), "2026/5/1 8:00:30")
        << "300 frames of 0.1 s, saved at quit";

    std::ifstream in(events);
    int lines = 0;
    bool analytics = false, attribution = false;
    for (std::string l; std::getline(in, l); ++lines) {
        // With exceptions turned off, bad text gives a discarded value that is no object, so the
        // assertion below can print the line.
        const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        EXPECT_EQ(j.size(), 4u) << l;
        // Four members in all and these four keys present: together that rules out any other key.
        for (const char* key : {"service", "call", "name", "properties"})
            EXPECT_TRUE(j.contains(key)) << key << ": " << l;
        analytics |= j.value("service", "") == "analytics";
        attribution |= j.value("service", "") == "attribution";
    }
    // If the events file is missing, the loop never runs and the test fails here.
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(analytics && attribution) << "both services log to the one file";
}

TEST_F(IdlegameRun, AConfigurationErrorStopsStartUpWithExitTwoAndOneMessage) {
    struct Case {
        const char* what;
        const char* file;
        const char* append;  // written at the end of the file (nullptr: the file is removed)
        const char* fragment;
    };
    const Case cases[] = {
        {"a table ending with a line break", "Data/upgrade.json", "\n", "Data/upgrade"},
        {"a missing table", "Data/monster.json", nullptr, "Data/monster"},
    };
    for (const Case& c : cases) {
        const fs::path assets = dir / "assets";
        // A fresh copy for each case, so the damage of the one before is gone and the real assets
        // stay untouched.
        fs::remove_all(assets);
        fs::copy(IDLE_ASSETS_DIR, assets, fs::copy_options::recursive);
        if (c.append)
            std::ofstream(assets / c.file, std::ios::app) << c.append;
        else
            fs::remove(assets / c.file);
        const RunResult r = Start("--headless --frames 5 " + Save() + " --assets '" + assets.string() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST_F(IdlegameRun, ASaveFileThatCannotBeReadStopsTheGameAndIsLeftAlone) {
    const fs::path save = dir / "save.db";
    // The text does not begin with SQLite's file header, so it cannot be opened as a database.
    const std::string garbage = "this is not a database, and it is somebody's save";
    std::ofstream(save, std::ios::binary) << garbage;
    const RunResult r = Start("--headless --frames 5 --save '" + save.string() + "'");
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
    // Compared byte for byte: replacing the file with a new store would destroy a save that might
    // still be recovered.
    EXPECT_EQ(Read(save), garbage);
}

TEST_F(IdlegameRun, AScriptTapOnAMissingNodeFailsWithExitThreeNamingTheLine) {
    const fs::path script = dir / "play.txt";
    std::ofstream(script) << "# a short play\nwait 0.5\ntap Canvas/noSuchPanel(Clone)/button\nwait 1\n";
    const RunResult r = Start("--headless " + Save() + " --script '" + script.string() + "'");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("play.txt:3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Canvas/noSuchPanel(Clone)/button"), std::string::npos) << r.err;
}

TEST_F(IdlegameRun, AScriptRunsToItsEndAndTakesShots) {
    const fs::path script = dir / "play.txt";
    const fs::path shot = dir / "mid.png";
    // There is no quit at the end, so the run also has to stop by itself when the script is
    // through.
    std::ofstream(script) << "wait 0.5\ntapxy 540 960\npause\nwait 2\nresume\naway 120\nshot "
                          << shot.string() << "\nwait 0.2\n";
    const RunResult r =
        Start("--headless " + Save() + " --script '" + script.string() + "' --clock \"2026-05-01 08:00:00\"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(IdlegameRun, BadCommandLinesAreRefusedAndHelpIsShown) {
    EXPECT_EQ(Start("--frames many").exitCode, 1);
    EXPECT_EQ(Start("--help").exitCode, 0);
    // An assets folder that does not exist gives 1, like a bad option; a folder with a damaged
    // table gives 2.
    const RunResult r =
        Start("--headless --frames 1 " + Save() + " --assets '" + (dir / "nowhere").string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

// SDL falls back to a driver that shows nothing when there is no display; the game must not run invisibly.
TEST_F(IdlegameRun, AWindowRunWithoutADisplayStopsAtOnceAndMakesNoFile) {
    // The folder "data" does not exist beforehand, so finding it afterwards would mean that
    // start-up had gone on to prepare the save.
    const fs::path save = dir / "data" / "save.db";
    // env -u removes the variables for this child only. SDL_VIDEODRIVER goes as well, since a
    // driver chosen by the caller would hide the missing display.
    const RunResult r = Start("--seconds 2 --save '" + save.string() + "'", "",
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("idlegame: no display to open the window on"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(save.parent_path())) << "neither the save nor its folder is made";
}

TEST_F(IdlegameRun, AWindowedRunUnderAVirtualDisplayExitsCleanly) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // No sound card here: the game falls back to silence. The X libraries keep some allocations until exit,
    // which the leak checker would count against the game.
    const fs::path shot = dir / "window.png";
    // -a lets xvfb-run pick a free display number, so runs side by side do not collide.
    const RunResult r = Start("--seconds 2 " + Save() + " --shot '" + shot.string() + "'",
                              "xvfb-run -a -s '-screen 0 1280x1024x24'",
                              "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(fs::file_size(dir / "save.db"), 0u);
    // A one-colour 1080 x 1920 PNG packs into a few kilobytes; drawn art and text take far more.
    const std::string png = Read(shot);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_GT(png.size(), 20000u) << "the window's last frame is drawn";
}

}  // namespace
