#pragma once
// A battle player script played by the built game headless on a prepared save in a folder of its own, then
// the save read back: the fixture of the bounty's and the arena's script tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameProcess.h"

namespace battlescript {

namespace fs = std::filesystem;

inline constexpr const char* kPrefix = "Project_x";

// The built game in `dir` with the arguments (seed 5 unless they say otherwise): the exit status, and err
// filled with its error output.
inline int RunGame(const fs::path& dir, const std::string& args, std::string& err) {
    return testfiles::RunGame(IDLEGAME_EXE, dir, "--seed 5 " + args, err);
}

// folder: the scripts' folder under tests/battles.
class BattleScript : public ::testing::Test {
  protected:
    explicit BattleScript(std::string folder) : folder_(std::move(folder)) {}
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idle_boss_script_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
        std::ofstream(dir / "boot.txt") << "wait 4\nquit\n";
        std::string err;
        ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script boot.txt", err), 0) << err;
    }
    void TearDown() override {
        if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
    }

    // Changes the save between runs.
    void Prepare(const std::function<void(eng::PrefStore&)>& change) {
        auto store = eng::PrefStore::OpenFile(save.string());
        change(*store);
        store->Commit();
    }
    void Play(const std::string& script, const std::string& extra = "") {
        std::string err;
        ASSERT_EQ(RunGame(dir,
                          extra + " --save '" + save.string() + "' --script '" + IDLE_SOURCE_DIR +
                              "/tests/battles/" + folder_ + "/" + script + "'",
                          err),
                  0)
            << err;
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    }
    static std::string Key(const std::string& key) { return kPrefix + key; }

    fs::path dir, save;

  private:
    std::string folder_;
};

}  // namespace battlescript
