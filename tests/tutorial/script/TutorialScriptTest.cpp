// The opening story and a feature unlock played by the built game headless, then the saves read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs the game in `dir`; returns the exit status and fills err with its error output.
int RunGame(const fs::path& dir, const std::string& args, std::string& err) {
    return testfiles::RunGame(IDLEGAME_EXE, dir, args, err);
}

class TutorialScript : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idle_tutorial_script_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    void Play(const std::string& script) {
        std::string err;
        ASSERT_EQ(RunGame(dir,
                          "--save '" + save.string() + "' --script '" + IDLE_SOURCE_DIR +
                              "/tests/tutorial/script/" + script + "'",
                          err),
                  0)
            << err;
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    }
    int Saved(const std::string& key) {
        auto store = eng::PrefStore::OpenFile(save.string());
        return store->GetInt("Project_x" + key, -1);
    }

    fs::path dir, save;
};

TEST_F(TutorialScript, TheStoryPlaysOutOnANewGame) {
    Play("story.txt");
    EXPECT_EQ(Saved("story"), 1);
    for (const char* shot :
         {"story_page1.png", "story_castle.png", "story_page2.png", "story_page3.png", "story_done.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

TEST_F(TutorialScript, TheStorySkippedEndsAtOnce) {
    Play("story_skip.txt");
    EXPECT_EQ(Saved("story"), 1);
}

TEST_F(TutorialScript, TheTransmigrationIsAnnouncedAndLandsOnItsTab) {
    {
        // A first start makes the save; then it is prepared past the story, the first tutorial and every
        // achievement (their popups would hold the announcement back).
        std::ofstream(dir / "boot.txt") << "wait 4\nquit\n";
        std::string err;
        ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script boot.txt", err), 0) << err;
        auto store = eng::PrefStore::OpenFile(save.string());
        store->SetInt("Project_xstory", 1);
        store->SetInt("Project_xguide", 24);
        for (int row = 0; row < 30; ++row)
            store->SetInt("Project_xachievement_level_" + std::to_string(row), 1);
        store->SetInt("Project_xtotalGoldFloatArray", 2);
        store->SetFloat("Project_xtotalGoldFloatArray0", 6);
        store->SetFloat("Project_xtotalGoldFloatArray1", 3);
        store->Commit();
    }
    Play("unlock.txt");
    EXPECT_EQ(Saved("funcUnlock_0"), 1);
    EXPECT_EQ(Saved("guide"), 401);
    EXPECT_TRUE(fs::exists(dir / "unlock_announcement.png"));
    EXPECT_TRUE(fs::exists(dir / "unlock_flight.png"));
}

}  // namespace
