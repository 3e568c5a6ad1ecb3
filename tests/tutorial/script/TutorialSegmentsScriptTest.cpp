// The whole tutorial as a new player meets it: the built game plays one script per segment in turn on one
// brand-new save (the developer's grant button on, a fixed seed), the save read back after each. And a first
// segment left by its skip button resumes at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// The saved game as the game keys it (prefix, booleans as text under "...Bool", arrays as a length plus
// elements).
class Saved {
  public:
    explicit Saved(const fs::path& file) : store_(eng::PrefStore::OpenFile(file.string())) {}
    int Int(const std::string& key) const { return store_->GetInt("Project_x" + key, 0); }
    bool Bool(const std::string& key) const {
        return store_->GetString("Project_x" + key + "Bool") == "True";
    }
    std::vector<int> IntArray(const std::string& key) const {
        std::vector<int> v(static_cast<size_t>(std::max(0, Int(key + "IntArray"))));
        for (size_t i = 0; i < v.size(); ++i) v[i] = Int(key + "IntArray" + std::to_string(i));
        return v;
    }
    std::string Text(const std::string& key) const { return store_->GetString("Project_x" + key); }

  private:
    std::unique_ptr<eng::PrefStore> store_;
};

class TutorialSegments : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idle_tutorial_segments_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
    }
    void TearDown() override {
        // IDLE_KEEP_SHOTS=1 keeps the shots and the save for a look.
        if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
    }

    // The device clock of the next start: a few seconds after the last game's last stored moment, so that no
    // absence long enough for the offline window lies between two segments and no day changes.
    std::string NextClock() {
        if (!fs::exists(save)) return "2026-03-02 10:00:00";
        const auto last = eng::DateTime::Parse(Saved(save).Text("offlineTime"));
        if (!last) return "2026-03-02 10:00:00";
        const eng::DateTime t = last->AddSeconds(5);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        return buf;
    }

    // Plays one script of this folder on the save; a refused tap or a logged error fails the test.
    void Play(const std::string& script) {
        const std::string cmd = "cd '" + dir.string() + "' && '" + IDLEGAME_EXE +
                                "' --headless --lang zh-Hans --dev-give-money --clock '" + NextClock() +
                                "' --save '" + save.string() + "' --script '" + IDLE_SOURCE_DIR +
                                "/tests/tutorial/script/" + script + "' > /dev/null 2> err.txt < /dev/null";
        const int status = std::system(cmd.c_str());
        std::ostringstream err;
        err << std::ifstream(dir / "err.txt").rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << "\n" << err.str();
        EXPECT_EQ(err.str().find("[error]"), std::string::npos) << script << "\n" << err.str();
    }

    fs::path dir, save;
};

TEST_F(TutorialSegments, TheWholeTutorialPlaysThroughOnOneNewSave) {
    struct Segment {
        const char* script;
        std::vector<std::pair<const char*, int>> ints;  // saved ints after the segment
        std::vector<const char*> flags;                 // saved booleans now true
        std::vector<const char*> shots;
        std::function<void(const Saved&)> more;
    };
    const Segment segments[] = {
        {"tutorial_1.txt",
         {{"story", 1}, {"guide", 16}, {"profitItemLv_0", 5}, {"profitItemLv_1", 1}},
         {},
         {"tutorial_dialog.png", "tutorial_step2.png", "tutorial_banner.png", "tutorial_step13.png"},
         nullptr},
        {"tutorial_2.txt",
         {{"funcUnlock_0", 1}, {"guide", 405}, {"transmigrationCountDay", 1}},
         {},
         {},
         [](const Saved& s) {
             EXPECT_FALSE(s.Text("transmigrationTime").empty()) << "a transmigration stored";
         }},
        {"tutorial_3.txt",
         {{"guide", 20}, {"funcUnlock_100", 1}},
         {"invest_0", "guideReward"},
         {"tutorial_reward.png"},
         nullptr},
        {"tutorial_4.txt", {{"guide", 24}, {"funcUnlock_101", 1}, {"profitItemLv_4", 1}}, {}, {}, nullptr},
        {"tutorial_5.txt", {{"guide", 107}, {"level", 2}}, {"guide101"}, {}, nullptr},
        {"tutorial_6.txt",
         {{"funcUnlock_3", 1}, {"guide", 608}, {"level", 3}},
         {"commonTCGuide"},
         {"tutorial_step605.png"},
         [](const Saved& s) {
             // The first chest's two cards (its welcome card among them), one used from the card bag.
             int cards = 0;
             for (int c : s.IntArray("TCHavePropCountArray")) cards += c;
             EXPECT_EQ(cards, 1);
         }},
        {"tutorial_7.txt",
         {{"funcUnlock_4", 1}, {"guide", 504}, {"level", 6}},
         {},
         {},
         [](const Saved& s) { EXPECT_FALSE(s.Bool("lotteryFree")) << "the free spin is used"; }},
        {"tutorial_8.txt", {{"guide", 204}, {"level", 7}}, {"guide201"}, {}, nullptr},
        {"tutorial_9.txt",
         {{"guide", 303}, {"level", 13}, {"funcUnlock_1", 0}, {"funcUnlock_2", 0}},
         {"guide301"},
         {},
         nullptr},
    };
    for (const Segment& seg : segments) {
        SCOPED_TRACE(seg.script);
        Play(seg.script);
        if (HasFatalFailure()) return;
        const Saved s(save);
        for (const auto& [key, value] : seg.ints) EXPECT_EQ(s.Int(key), value) << key;
        for (const char* flag : seg.flags) EXPECT_TRUE(s.Bool(flag)) << flag;
        for (const char* shot : seg.shots)
            EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 1000u) << shot;
        if (seg.more) seg.more(s);
    }
}

TEST_F(TutorialSegments, AFirstSegmentSkippedAtStep6ResumesThereAtTheNextStart) {
    Play("tutorial_skip_1.txt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Saved(save).Int("guide"), 6)
        << "the skip keeps the step; closing the task panel advanced nothing";
    Play("tutorial_skip_2.txt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Saved(save).Int("guide"), 16);
}

}  // namespace
