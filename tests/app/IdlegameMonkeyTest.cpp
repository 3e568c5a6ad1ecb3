// A careless player: hundreds of taps at random points of the real game, with short waits and absences, and
// the developer grant on so that purchases and unlocks happen. Whatever is tapped, the game must log no error
// and leave a consistent save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

TEST(IdlegameMonkey, RandomTapsLogNoErrorAndKeepTheSaveConsistent) {
    const fs::path dir = fs::temp_directory_path() / ("idlegame_monkey_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // A fixed seed, so a failure replays exactly.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(0, 1079), y(0, 1919), pick(0, 3);
    const char* waits[] = {"0.05", "0.1", "0.3", "1"};
    std::ofstream script(dir / "monkey.txt");
    script << "wait 5\n";
    for (int i = 0; i < 600; ++i) {
        script << "tapxy " << x(rng) << " " << y(rng) << "\n"
               << "wait " << waits[pick(rng)] << "\n";
        if (i % 100 == 50) script << "away 120\n";
    }
    script << "quit\n";
    script.close();

    const fs::path save = dir / "save.db", errFile = dir / "stderr.txt";
    const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --dev-give-money --save '" +
                            save.string() + "' --script '" + (dir / "monkey.txt").string() +
                            "' > /dev/null 2> '" + errFile.string() + "' < /dev/null";
    const int status = std::system(cmd.c_str());
    std::ostringstream err;
    err << std::ifstream(errFile).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << err.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << err.str();
    EXPECT_EQ(err.str().find("[error]"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("runtime error"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("Sanitizer"), std::string::npos) << err.str();

    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetInt("firstGame"), 1);
    EXPECT_EQ(store->GetInt("Project_xgoldFloatArray"), 2);
    EXPECT_GE(store->GetInt("Project_xprofitItemLv_0"), 1) << "the first business is open from the start";
    // Businesses open in order: no open item after a locked one.
    bool locked = false;
    for (int i = 0; i < 10; ++i) {
        const int lv = store->GetInt("Project_xprofitItemLv_" + std::to_string(i));
        EXPECT_GE(lv, 0);
        if (locked) {
            EXPECT_EQ(lv, 0) << "item " << i << " is open after a locked one";
        }
        if (lv == 0) locked = true;
    }
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
