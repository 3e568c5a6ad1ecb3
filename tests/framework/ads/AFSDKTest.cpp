/*
 * Checks which attribution events a game sends for returning players, minutes played, ad clicks
 * and watched videos. The game tests start from a game already in its game scene, move the clock
 * or set a stored counter, trigger one path, and then read the recorded events and the store.
 * Logins, counters and sent flags live in the store, which survives a restart of the game, so
 * later steps of a test build on earlier ones. Recorded events pile up until cleared, which is why
 * the loops clear them before the step they measure.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "tests/framework/ads/AdsTestSupport.h"

namespace {

using Pos = AdsController::AdPos;

// The retention check runs 5 s after the loading screen starts; the game scene is reached a little before.
void PastRetentionCheck(GameHarness& game) {
    // Reaching the game scene has already used up part of the delay, so running the full delay
    // from there surely passes the check.
    game.RunSeconds(AFSDK::kRemainDelay);
}

TEST_F(AdsGameTest, TheFirstStartWritesBothLoginsAndSendsDayOneOnce) {
    EXPECT_FALSE(Store().HasKey(AFSDK::kLastLogin)) << "not before 5 s";
    PastRetentionCheck(*game);
    const std::string first = Store().GetString(AFSDK::kFirstLogin);
    ASSERT_FALSE(first.empty());
    // Both logins are written by the same check, so on a first start they hold the same text.
    EXPECT_EQ(Store().GetString(AFSDK::kLastLogin), first);
    // Now, as text, at the check: 5 s after the loading screen started on the harness clock's 12:00:00.
    const eng::DateTime start{2026, 1, 1, 12, 0, 0};
    EXPECT_NEAR(static_cast<double>(eng::SecondsBetween(start, eng::DateTime::Parse(first).value())),
                AFSDK::kRemainDelay, 1.0);
    ASSERT_EQ(SentCount("day_1_start"), 1);
    EXPECT_EQ(Sent("day_1_start")[0].properties, (nlohmann::json{{"up", "1"}}));
    EXPECT_EQ(Store().GetInt(std::string(AFSDK::kFlagPrefix) + "day_1_start"), 1);
    EXPECT_FALSE(Store().HasKey(LocalData::StoreKey(AFSDK::kFirstLogin))) << "raw keys, no prefix";

    // A second start on the same date sends nothing and keeps the last login.
    game->JumpClock(3600);
    // An hour after about 12:00 is still the same date, so the last login must keep its exact
    // text, not just its date.
    game->Restart();
    ASSERT_TRUE(game->RunToGameScene());
    PastRetentionCheck(*game);
    EXPECT_EQ(SentCount("day_1_start"), 1);
    EXPECT_EQ(Store().GetString(AFSDK::kLastLogin), first);
}

TEST_F(AdsGameTest, LaterStartsReportTheDayOfTheFirstWeekOnce) {
    PastRetentionCheck(*game);
    const eng::DateTime first = *eng::DateTime::Parse(Store().GetString(AFSDK::kFirstLogin));
    struct Case {
        const char* what;
        int64_t secondsAfterFirst;
        std::optional<std::string> sent;  // the day event sent by this start, if any
    };
    // The cases share one store and run in order, so flags left by one count for the next. The day
    // number is the whole days since the first start plus one: 2 * 86400 + 60 s gives n = 2 and
    // day_3_start, six days and a minute gives day_7_start. Eight whole days are past the first
    // week and send nothing.
    const std::vector<Case> cases = {
        {"next date, under 24 h", 18 * 3600, std::nullopt},  // n = 0: day 1 is already flagged
        {"two days on", 2 * 86400 + 60, "day_3_start"},
        {"the same day again on a new date", 2 * 86400 + 13 * 3600,
         std::nullopt},  // 2 days 13 h: still day 3
        {"six days on", 6 * 86400 + 60, "day_7_start"},
        {"eight days on", 8 * 86400 + 60, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The offset is measured from the stored first login, not from the previous case. The
        // clock is set before the restart so that the new run starts at that time.
        game->SetClock(first.AddSeconds(c.secondsAfterFirst));
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        // Cleared between reaching the game scene and the check, so that the events collected
        // below come from the check.
        game->attribution().Clear();
        PastRetentionCheck(*game);
        std::vector<std::string> days;
        for (const eng::ServiceCall& e : Sent())
            if (e.name.rfind("day_", 0) == 0) days.push_back(e.name);
        EXPECT_EQ(days, c.sent ? std::vector<std::string>{*c.sent} : std::vector<std::string>{});
        const auto last = eng::DateTime::Parse(Store().GetString(AFSDK::kLastLogin));
        ASSERT_TRUE(last);
        // The check runs some seconds after the clock was set, so dates are compared here rather
        // than exact times.
        EXPECT_EQ(last->DateKey(), first.AddSeconds(c.secondsAfterFirst).DateKey())
            << "the last login moves on";
        EXPECT_EQ(*eng::DateTime::Parse(Store().GetString(AFSDK::kFirstLogin)), first) << "written once";
    }
}

TEST_F(AdsGameTest, EveryThresholdOfMinutesPlayedGivesItsLevel) {
    ASSERT_NE(AFSDK::instance, nullptr);
    for (size_t i = 0; i < AFSDK::kTimeLevels.size(); ++i) {
        const int minute = AFSDK::kTimeLevels[i];
        const std::string k = std::to_string(i + 1);
        SCOPED_TRACE(minute);
        game->attribution().Clear();
        // Timer reads the total from the store and adds one minute, so storing one less than the
        // threshold makes a single call land on it.
        Store().SetInt(AFSDK::kTotalMins, minute - 1);
        AFSDK::instance->Timer();
        EXPECT_EQ(Store().GetInt(AFSDK::kTotalMins), minute);
        EXPECT_EQ(AFSDK::instance->totalMins, minute);
        const auto sent = Sent();
        // Two events in a fixed order: the general level event with the level as text, then the
        // one named after the level. Levels count from 1, so index 0 of the table is level 1.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].name, AFSDK::kLevelAchievedEvent);
        EXPECT_EQ(sent[0].properties, (nlohmann::json{{AFSDK::kLevelParam, k}}));
        EXPECT_EQ(sent[1].name, "time_level_" + k);
    }
    // Between thresholds nothing goes out; a threshold reached again repeats only the level event.
    game->attribution().Clear();
    Store().SetInt(AFSDK::kTotalMins, 301);
    AFSDK::instance->Timer();
    EXPECT_TRUE(Sent().empty());
    // 299 ticks to 300, which the loop above already reached, so time_level_10 stays silent. The
    // 301 before it ticked to 302, which is no threshold.
    Store().SetInt(AFSDK::kTotalMins, 299);
    AFSDK::instance->Timer();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, AFSDK::kLevelAchievedEvent);
}

TEST_F(AdsGameTest, MinuteThreeHundredOfPlayGivesLevelTen) {
    Store().SetInt(AFSDK::kTotalMins, 299);
    // Here the running game calls the tick instead of the test, so one interval must add exactly
    // one minute, 299 to 300.
    game->RunSeconds(AFSDK::kTimerInterval);
    EXPECT_EQ(Store().GetInt(AFSDK::kTotalMins), 300);
    const auto levels = Sent(AFSDK::kLevelAchievedEvent);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].properties[AFSDK::kLevelParam], "10");
    EXPECT_EQ(SentCount("time_level_10"), 1);
    game->RunSeconds(AFSDK::kTimerInterval);
    EXPECT_EQ(Store().GetInt(AFSDK::kTotalMins), 301) << "the tick goes on every minute";
}

TEST_F(AdsGameTest, ClickLevelsFallOnTheTenCounts) {
    const std::vector<int> levelAt = {1, 3, 5, 10, 20, 50, 100, 200, 500, 1000};
    std::vector<int> seen;
    for (int click = 1; click <= 1000; ++click) {
        game->attribution().Clear();
        AFSDK::instance->ClickAds(AFSDK::AdsType::video_click);
        const auto sent = Sent();
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, "video_click");
        // A second event means that this click reached a level. Levels are numbered by how many
        // came before: at click 10, seen holds 1, 3 and 5, so the name must end in 4.
        if (sent.size() == 2) {
            EXPECT_EQ(sent[1].name, "video_click_level_" + std::to_string(seen.size() + 1));
            seen.push_back(click);
        }
    }
    EXPECT_EQ(seen, levelAt);
}

TEST_F(AdsGameTest, WatchedVideosReportTheirValueAndANewPlayersFifthAndTenth) {
    PastRetentionCheck(*game);
    struct Case {
        const char* what;
        int64_t hoursAfterFirst;
        bool newUser;
    };
    for (const Case& c :
         {Case{"within a day", 23, true}, Case{"30 hours after the first start", 30, false}}) {
        SCOPED_TRACE(c.what);
        // Counters and flags carry over in the store. Left alone, the second case would start at
        // ten videos, and flags from the first could hide the new_user events that the player's
        // age should be holding back.
        Store().SetInt(AFSDK::kRewardAdsCount, 0);
        Store().SetInt(AFSDK::kIntersCount, 0);
        for (const char* flag :
             {"new_user_ads_5", "new_user_ads_10", "new_user_inters_5", "new_user_inters_10"})
            Store().DeleteKey(std::string(AFSDK::kFlagPrefix) + flag);
        const eng::DateTime first = *eng::DateTime::Parse(Store().GetString(AFSDK::kFirstLogin));
        // 23 hours are 82800 s, inside the first day of 86400 s; 30 hours are 108000 s, outside
        // it.
        game->SetClock(first.AddSeconds(c.hoursAfterFirst * 3600));
        game->attribution().Clear();
        for (int i = 0; i < 10; ++i) {
            // FlyBox counts as a rewarded video and Online as an interstitial, so a round raises
            // both counters by one.
            AdsController::instance().AdsCallback(Pos::FlyBox);
            AdsController::instance().AdsCallback(Pos::Online);
        }
        const auto values = Sent("rewardAdsPersonalValue");
        ASSERT_EQ(values.size(), 10u);
        EXPECT_EQ(values[4].properties, (nlohmann::json{{"imputedValue", "0.05"}}));
        EXPECT_EQ(values[9].properties["imputedValue"], AFSDK::ValueText(10));
        EXPECT_EQ(Sent("intersPersonalValue")[4].properties["imputedValue"], "0.05");
        for (const char* e : {"new_user_ads_5", "new_user_ads_10", "new_user_inters_5", "new_user_inters_10"})
            EXPECT_EQ(SentCount(e), c.newUser ? 1 : 0) << e;
    }
}

TEST_F(AdsGameTest, AVideoWatchedBeforeTheFirstRetentionCheckCountsFromNow) {
    ASSERT_TRUE(Store().GetString(AFSDK::kFirstLogin).empty()) << "the first run's first seconds";
    Store().SetInt(AFSDK::kRewardAdsCount, 4);
    // The stored 4 makes this the fifth video, which needs the player's age. With no first login
    // the age is counted from now, so the player is taken as new.
    AdsController::instance().AdsCallback(Pos::Offline);
    EXPECT_EQ(SentCount("new_user_ads_5"), 1);
    EXPECT_FALSE(game->log().Contains("first start")) << "an empty first login is no fault";
}

TEST_F(AdsGameTest, AnUnreadableFirstStartIsWarnedOnceAndRewrittenAsNow) {
    PastRetentionCheck(*game);
    Store().SetString(AFSDK::kFirstLogin, "garbage");
    for (int count : {4, 9}) {  // the 5th and the 10th video read the first start
        // The fifth video finds the bad text, warns and stores the current time. By the tenth the
        // text parses again, so no second warning comes.
        Store().SetInt(AFSDK::kRewardAdsCount, count);
        AdsController::instance().AdsCallback(Pos::Offline);
    }
    int warnings = 0;
    for (const auto& e : game->log().entries)
        if (e.message.find("stored first start") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(eng::DateTime::Parse(Store().GetString(AFSDK::kFirstLogin)).has_value());
}

// The float product's own text at 7 significant digits: its float error shows where it reaches the 7th digit.
TEST(AFSDKValueText, IsTheFloatProductWithSevenDigits) {
    // Ten hundredths land on a float just under 0.1, about 0.099999994, whose first seven digits
    // read 0.09999999. The error of the other counts lies beyond the seventh digit, and trailing
    // zeros are dropped, so 100 gives plain 1.
    const std::vector<std::pair<int, const char*>> cases = {{1, "0.01"},        {5, "0.05"}, {9, "0.09"},
                                                            {10, "0.09999999"}, {100, "1"},  {123, "1.23"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(AFSDK::ValueText(count), text) << count;
}

}  // namespace
