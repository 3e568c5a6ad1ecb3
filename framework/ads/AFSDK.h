#pragma once
// Install-attribution reporting: the days a new player comes back in the first week, milestones of minutes
// played, ad clicks in ten levels, and every watched rewarded video and interstitial (with one-off events for
// a new player's 5th and 10th). Its bookkeeping lives in the preference store under raw keys (no save-key
// prefix). The loading screen builds the one object with AFSDK::Create; the ads layer reports to
// AFSDK::instance.
//
// Events go out through AFSDK::SendEvent only. A once-only event sets the raw flag kFlagPrefix + name to 1
// when it is first sent and is never sent again on this install.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/core/Liveness.h"

class AFSDK {
  public:
    // The value's name is the event name of a click of that kind.
    enum class AdsType {
        banner_click = 0,
        inters_click = 1,
        splash_click = 2,
        native_click = 3,
        video_click = 4
    };
    static const char* TypeName(AdsType type);

    // The single object (set by Create), or nullptr before it.
    static AFSDK* instance;
    // The latest value of the minutes counter.
    int totalMins = 0;

    // Builds the single object (replacing an earlier one, whose timers then do nothing) and sets up the
    // client: dev key, no IMEI and no Android ID collection, the app id, start. 5 s later the retention check
    // runs, and every 60 s from then on the minutes tick. devKey may be empty (the client then runs without
    // one).
    static AFSDK& Create(const std::string& devKey);
    ~AFSDK();
    AFSDK(const AFSDK&) = delete;
    AFSDK& operator=(const AFSDK&) = delete;

    // An ad of that kind was clicked: its event every time, and a level event at the 1st, 3rd, 5th, 10th,
    // 20th, 50th, 100th, 200th, 500th and 1000th click.
    void ClickAds(AdsType type);
    void WatchRewardAdsFinish();
    void WatchIntersFinish();
    // repeatSend false: sent only the first time on this install.
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& properties,
                   bool repeatSend);

    // The retention check (5 s after start) and the minutes tick (every 60 s); public for tests and tools.
    void Remain();
    void Timer();

    static constexpr float kRemainDelay = 5;
    static constexpr float kTimerInterval = 60;
    // Minutes of play whose reaching is reported; position k (1..30) is the level.
    static constexpr std::array<int, 30> kTimeLevels = {
        1,    5,    10,   15,   20,   30,   40,   60,   120,   300,   600,   900,   1200,  1500,  1800,
        2400, 3000, 3600, 4200, 5400, 6600, 7800, 9000, 12000, 15000, 18000, 21000, 24000, 27000, 30000};
    // The click counts (before the click) that reach click levels 1 to 10.
    static constexpr std::array<int, 10> kClickLevels = {0, 2, 4, 9, 19, 49, 99, 199, 499, 999};

    // The raw preference keys.
    static constexpr const char* kFirstLogin = "firstLogin";
    static constexpr const char* kLastLogin = "lastLogin";
    static constexpr const char* kTotalMins = "totalMins";
    static constexpr const char* kRewardAdsCount = "rewardAdsCount";
    static constexpr const char* kIntersCount = "intersCount";
    static constexpr const char* kFlagPrefix = "attribution_";
    // The service's standard level-achieved event and its level parameter.
    static constexpr const char* kLevelAchievedEvent = "level_achieved";
    static constexpr const char* kLevelParam = "level";
    // A new player's ads count for the one-off events within this many hours of the first start.
    static constexpr double kNewUserHours = 24;

    // c x 0.01 as the float's text (7 significant digits: 5 gives "0.05").
    static std::string ValueText(int count);

  private:
    AFSDK() = default;
    void WatchFinish(const char* countKey, const char* valueEvent, const char* newUserPrefix);
    // The first start's time; an empty text (a video watched in the first seconds of the first run, before
    // the retention check wrote it) counts as now. An unreadable stored first start is warned about once and
    // rewritten as now.
    eng::DateTime FirstLogin(const eng::DateTime& now) const;

    // Read by the delayed checks: false once this object is replaced.
    eng::Liveness alive_;
};
