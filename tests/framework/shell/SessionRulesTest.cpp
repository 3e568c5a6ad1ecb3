// Offline income and the play time as plain rules on a store of their own, without the game: the gates, the
// cap, a clock set back, the pending offer, and the play time's checkpoints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/prefs/PrefStore.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/OfflineIncome.h"
#include "framework/shell/SessionTime.h"

namespace {

const eng::DateTime kNoon{2027, 1, 10, 12, 0, 0};

class SessionRules : public ::testing::Test {
  protected:
    void SetUp() override { eng::PrefStore::SetCurrent(store.get()); }
    void TearDown() override { eng::PrefStore::SetCurrent(nullptr); }
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::InMemory();
    OfflineIncome::Settings settings{60, 7200, 18};
};

TEST_F(SessionRules, AnAbsenceIsOfferedPastTheTutorialAndTheShortestAbsenceAndPaysUpToTheCap) {
    struct Case {
        const char* what;
        int awaySeconds;  // the clock's move since the moment last seen
        int pending;      // an offer left open by the last game
        bool show;
        int offer, paid, pendingAfter;
    };
    const Case cases[] = {
        {"a short absence", 59, 0, false, 59, 59, 0},
        {"the shortest absence offered", 60, 0, true, 60, 60, 60},
        {"a long absence pays the cap", 30 * 3600, 0, true, 30 * 3600, 7200, 30 * 3600},
        {"a clock set back", -3600, 0, false, -3600, 0, 0},
        {"a pending offer comes back with the absence added", 100, 500, true, 600, 600, 600},
        {"a pending offer comes back even after a short absence", 5, 500, true, 505, 505, 505},
        {"a pending offer after a clock set back keeps its own seconds", -3600, 500, true, 500, 500, 500},
        {"a garbage pending offer reads as none", 30, -7, false, 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalData::SetTime("offlineTime", kNoon);
        LocalData::SetInt(OfflineIncome::kPendingKey, c.pending);
        const OfflineIncome::Resume r = OfflineIncome::AtResume(kNoon.AddSeconds(c.awaySeconds), settings);
        EXPECT_EQ(r.away, c.awaySeconds);
        EXPECT_EQ(r.show, c.show);
        EXPECT_EQ(r.offer, c.offer);
        EXPECT_EQ(OfflineIncome::PaidSeconds(r.offer, settings), c.paid);
        EXPECT_EQ(LocalData::GetInt(std::string(OfflineIncome::kPendingKey), 0, LocalData::kCountLimit),
                  c.pendingAfter);
    }
}

TEST_F(SessionRules, ACollectedOfferDoesNotComeBack) {
    LocalData::SetTime("offlineTime", kNoon);
    ASSERT_TRUE(OfflineIncome::AtResume(kNoon.AddSeconds(3600), settings).show);
    OfflineIncome::Collected();
    LocalData::SetTime("offlineTime", kNoon.AddSeconds(3600));
    EXPECT_FALSE(OfflineIncome::AtResume(kNoon.AddSeconds(3610), settings).show);
}

TEST_F(SessionRules, TheTutorialHoldsOffersBackUntilPastItsPaidStep) {
    EXPECT_FALSE(OfflineIncome::TutorialAllows(0, settings));
    EXPECT_FALSE(OfflineIncome::TutorialAllows(18, settings));
    EXPECT_TRUE(OfflineIncome::TutorialAllows(19, settings));
}

TEST_F(SessionRules, APausedGameThatNeverCheckedInPaysNothingAndSavesNow) {
    // An unreadable moment last seen counts 0 seconds: no offer.
    LocalData::SetString("offlineTime", "garbage");
    const OfflineIncome::Resume r = OfflineIncome::AtResume(kNoon, settings);
    EXPECT_EQ(r.away, 0);
    EXPECT_FALSE(r.show);
    EXPECT_EQ(LocalData::GetTime("offlineTime"), kNoon);
}

TEST_F(SessionRules, PlayTimeOnlyGrowsAndCheckpointsStampTheMomentLastSeen) {
    LocalData::SetInt("onlineTime", 100);
    SessionTime::Begin(kNoon);
    EXPECT_EQ(SessionTime::PlayedAt(kNoon.AddSeconds(30)), 130);
    EXPECT_EQ(SessionTime::Checkpoint(kNoon.AddSeconds(30)), 130);
    EXPECT_EQ(LocalData::GetTime("loginTime"), kNoon.AddSeconds(30));
    EXPECT_EQ(LocalData::GetTime("offlineTime"), kNoon.AddSeconds(30));
    // A clock set back adds nothing and takes nothing.
    EXPECT_EQ(SessionTime::PlayedAt(kNoon), 130);
    EXPECT_EQ(SessionTime::Checkpoint(kNoon), 130);
    // The pause adds the running part but leaves its start to the resume.
    EXPECT_EQ(SessionTime::Pause(kNoon.AddSeconds(40)), 170);
    EXPECT_EQ(LocalData::GetTime("offlineTime"), kNoon.AddSeconds(40));
    EXPECT_EQ(LocalData::GetTime("loginTime"), kNoon);
    // A saved time at the top stays there.
    LocalData::SetInt("onlineTime", LocalData::kCountLimit);
    EXPECT_EQ(SessionTime::PlayedAt(kNoon.AddSeconds(1000)), LocalData::kCountLimit);
}

}  // namespace
