// No tutorial segment can be left stuck: from each segment's start a careless player taps the dimmed screen
// at random, then a patient one only waits and taps what is lit (the overlay's present target, or the overlay
// itself while its button takes taps; never the skip button). Every segment must end within a bound.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "economy/ProfilePanel.h"
#include "engine/core/Node.h"
#include "engine/probe/TapProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/ITapPassThrough.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"
#include "tutorial/Guide.h"

namespace {

constexpr const char* kOverlay = "Canvas/guide(Clone)";
constexpr const char* kJump = "Canvas/guide(Clone)/jump";
constexpr const char* kMain = "Canvas/gamePanel(Clone)";

GameHarnessOptions WithTutorial() {
    GameHarnessOptions o;
    o.boot.playStory = false;
    o.boot.playTutorial = true;
    return o;
}

// The game of one segment: a save prepared for it, then the segment's own starter played.
struct SegmentGame {
    GameHarness game{WithTutorial()};

    // A save past the story with every achievement reached (their popups would cover the screen), "guide" at
    // `guide` and the keys of `keys`; then a restart on it.
    void Prepare(int guide, const std::function<void()>& keys) {
        game.RunToGameScene();
        game.SetSavedInt("story", 1);
        game.SetSavedInt("guide", guide);
        for (int row = 0; row < 30; ++row) game.SetSavedInt("achievement_level_" + std::to_string(row), 1);
        if (keys) keys();
        game.Restart();
        game.RunToGameScene();
        game.RunSeconds(0.5);
    }
    // Items 0 to n-1 open at level `level`.
    static void OpenItems(int n, int level = 1) {
        const Model& model = *Model::instance;
        for (int i = 0; i < n; ++i) {
            LocalData::SetInt("profitItemLv_" + std::to_string(i), level);
            LocalData::SetBigNum("profitItemUpLvCost_" + std::to_string(i), model.profitDic.at(i).unlock);
        }
    }
    // The feature announcement that the poll shows, confirmed; the icon lands and starts the segment.
    void ConfirmAnnouncement() {
        for (int i = 0; i < 40 && !Shown("Canvas/funcUnlockPanel(Clone)"); ++i) game.RunSeconds(0.1);
        game.RunSeconds(0.5);
        game.TapOrFail("Canvas/funcUnlockPanel(Clone)/confirmBtn");
        game.RunSeconds(1.5);
    }
    // The character card of item `id`, shown and then closed by a tap once its introduction is over.
    void CloseCardOf(int id) {
        View::instance->profilePanel->OpenPanel(Model::instance->profitDic.at(id), nullptr);
        game.RunSeconds(2.5);
        game.TapOrFail("Canvas/profilePanel(Clone)");
        game.RunSeconds(0.2);
    }
    // The level map, then the battle of the next level.
    void OpenNextLevel() {
        game.TapOrFail(std::string(kMain) + "/bottom/level");
        game.RunSeconds(1);
        game.TapOrFail(std::string(kMain) + "/levelPanel(Clone)/bg/startBtn");
        game.RunSeconds(3);
    }
    bool Shown(const char* path) {
        eng::Node* n = game.Find(path);
        return n && n->activeInHierarchy() && n->localScale.x != 0;
    }
};

struct Segment {
    const char* name;
    int first;  // the step its starter stores
    int after;  // "guide" once it has ended
    std::function<void(SegmentGame&)> start;
};

const Segment kSegments[] = {
    {"first game", 1, 16,
     [](SegmentGame& s) {
         s.game.RunToGameScene();
         s.game.RunSeconds(0.5);
     }},
    {"transmigration", 401, 405,
     [](SegmentGame& s) {
         s.Prepare(16, [] {
             SegmentGame::OpenItems(2, 5);
             LocalData::SetBigNum("totalGold", {6, 3});
         });
         s.ConfirmAnnouncement();
     }},
    {"gift", 16, 20,
     [](SegmentGame& s) {
         s.Prepare(15, [] {
             SegmentGame::OpenItems(2, 5);
             LocalData::SetBigNum("gold", {1, 4});
         });
         s.CloseCardOf(2);
     }},
    {"levels", 20, 24,
     [](SegmentGame& s) {
         s.Prepare(19, [] {
             SegmentGame::OpenItems(4, 5);
             LocalData::SetInt("funcUnlock_100", 1);
             LocalData::SetBigNum("gold", {1, 4});
         });
         s.CloseCardOf(4);
     }},
    {"restraint", 101, 107,
     [](SegmentGame& s) {
         s.Prepare(24, [] {
             SegmentGame::OpenItems(5, 20);
             LocalData::SetInt("funcUnlock_100", 1);
             LocalData::SetInt("funcUnlock_101", 1);
             LocalData::SetInt("level", 1);
         });
         s.OpenNextLevel();
     }},
    {"chest and cards", 601, 608,
     [](SegmentGame& s) {
         s.Prepare(107, [] {
             SegmentGame::OpenItems(5, 20);
             for (int f : {0, 100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(f), 1);
             LocalData::SetBool("guide101", true);
             LocalData::SetInt("level", 3);
         });
         s.ConfirmAnnouncement();
     }},
    {"prize wheel", 501, 504,
     [](SegmentGame& s) {
         s.Prepare(608, [] {
             SegmentGame::OpenItems(5, 20);
             for (int f : {0, 3, 100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(f), 1);
             LocalData::SetBool("guide101", true);
             LocalData::SetInt("level", 6);
         });
         s.ConfirmAnnouncement();
     }},
    {"auto battle", 201, 204,
     [](SegmentGame& s) {
         s.Prepare(504, [] {
             SegmentGame::OpenItems(5, 20);
             for (int f : {0, 3, 4, 100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(f), 1);
             LocalData::SetBool("guide101", true);
             LocalData::SetInt("level", 6);
         });
         s.OpenNextLevel();
     }},
    {"skip", 301, 303,
     [](SegmentGame& s) {
         s.Prepare(204, [] {
             SegmentGame::OpenItems(5, 20);
             for (int f : {0, 3, 4, 100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(f), 1);
             for (const char* flag : {"guide101", "guide201"}) LocalData::SetBool(flag, true);
             LocalData::SetInt("level", 12);
         });
         s.OpenNextLevel();
         s.game.TapOrFail("Canvas/levelBattlePanel(Clone)/bottom/challengeBtn/challengeBtn");
         s.game.RunSeconds(0.6);
     }},
};

// Random taps anywhere but on the skip button (a player who means to follow the tutorial does not skip it).
void TapAtRandom(SegmentGame& s, unsigned seed, int taps) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, 1079), y(0, 1919);
    std::uniform_real_distribution<double> pause(0.02, 0.4);
    for (int i = 0; i < taps; ++i) {
        const float px = static_cast<float>(x(rng)), py = static_cast<float>(y(rng));
        const eng::TapResult at = eng::TapProbe::At({px, py});
        eng::Node* jump = s.game.Find(kJump);
        if (jump && at.hit && at.hit->IsChildOf(jump)) continue;
        s.game.harness().TapXY(px, py);
        s.game.RunSeconds(pause(rng));
    }
}

// What is lit right now: the overlay's pass-through target when a finger can reach it there.
eng::Node* LitTarget(eng::Node* overlay) {
    const Guide* guide = overlay->GetComponent<Guide>();
    const eng::ITapPassThrough* pass = guide;
    eng::Node* target = pass ? pass->PassThroughTarget() : nullptr;
    if (!target || !target->activeInHierarchy()) return nullptr;
    return eng::TapProbe::Check(target).ok ? target : nullptr;
}

// Waits and taps only what is lit until the overlay is gone; returns the game seconds it took, or -1 past
// `bound`. While the overlay hides itself for the main-task panel (its step 14), that panel is closed.
double FollowToTheEnd(SegmentGame& s, double bound) {
    constexpr double kBeat = 0.25;
    for (double t = 0; t <= bound; t += kBeat) {
        eng::Node* overlay = s.game.Find(kOverlay);
        if (!overlay) return t;
        if (!overlay->activeInHierarchy()) {
            if (s.Shown("Canvas/mainTaskPanel(Clone)")) s.game.Tap("Canvas/mainTaskPanel(Clone)/closeBtn");
        } else {
            const eng::Button* button = overlay->GetComponent<eng::Button>();
            const int step = s.game.SavedInt("guide");
            if (button && button->IsInteractable()) s.game.harness().Tap(overlay);
            if (s.game.Find(kOverlay) && s.game.SavedInt("guide") == step)
                if (eng::Node* lit = LitTarget(overlay)) s.game.harness().Tap(lit);
        }
        s.game.RunSeconds(kBeat);
    }
    return -1;
}

TEST(TutorialNeverStuck, EverySegmentEndsForAPlayerWhoTapsWhatIsLitAfterAnyRandomTaps) {
    struct Run {
        int segment;  // index into kSegments
        unsigned seed;
        int taps;
    };
    // A run without random taps per segment, then random taps of several lengths on the segments with the
    // most steps and waits.
    const Run runs[] = {
        {0, 0, 0},   {1, 0, 0},   {2, 0, 0},   {3, 0, 0},   {4, 0, 0},   {5, 0, 0},   {6, 0, 0},
        {7, 0, 0},   {8, 0, 0},   {0, 3, 40},  {0, 7, 150}, {1, 5, 60},  {2, 11, 60}, {3, 13, 60},
        {4, 17, 80}, {5, 19, 80}, {6, 23, 60}, {7, 29, 60}, {8, 31, 40},
    };
    // Game seconds: the first segment, the longest, ends in about 10 s with a tap every beat (each dialog
    // line completed by one tap and advanced by the next), in about 50 s for a player who waits every line
    // out.
    constexpr double kBound = 90;
    for (const Run& r : runs) {
        const Segment& seg = kSegments[r.segment];
        SCOPED_TRACE(std::string(seg.name) + ", seed " + std::to_string(r.seed) + ", " +
                     std::to_string(r.taps) + " taps");
        SegmentGame s;
        seg.start(s);
        ASSERT_NE(s.game.Find(kOverlay), nullptr) << "the starter built no overlay";
        EXPECT_GE(s.game.SavedInt("guide"), seg.first);
        TapAtRandom(s, r.seed, r.taps);
        const double took = FollowToTheEnd(s, kBound);
        EXPECT_GE(took, 0) << "stuck at step " << s.game.SavedInt("guide");
        EXPECT_EQ(s.game.SavedInt("guide"), seg.after);
    }
}

}  // namespace
