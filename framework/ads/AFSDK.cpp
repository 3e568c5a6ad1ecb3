/*
 * Turns starts, minutes of play, ad clicks and watched ads into attribution events, using counters
 * and dates in the preference store. Create makes the object and schedules Remain and Timer, while
 * clicks and finished ads are reported by the ads code. Each path compares a stored value with a
 * table or limit and reports through SendEvent, which drops a once-only event whose flag is
 * already stored. The first start that Remain writes also decides whether a watched ad still
 * counts as a new player's.
 */
#include "framework/ads/AFSDK.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/prefs/PrefStore.h"
#include "framework/tools/Tool.h"

AFSDK* AFSDK::instance = nullptr;

namespace {

std::unique_ptr<AFSDK>& Owned() {
    static std::unique_ptr<AFSDK> owned;
    return owned;
}

eng::PrefStore& Store() {
    return eng::PrefStore::Current();
}

// Now as the stored text form gives it back (whole seconds).
eng::DateTime NowAsStored() {
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    return eng::DateTime::Parse(now.ToText()).value_or(now);
}

bool SameDate(const eng::DateTime& a, const eng::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

const std::map<std::string, std::string> kUp = {{"up", "1"}};

}  // namespace

const char* AFSDK::TypeName(AdsType type) {
    switch (type) {
        case AdsType::banner_click:
            return "banner_click";
        case AdsType::inters_click:
            return "inters_click";
        case AdsType::splash_click:
            return "splash_click";
        case AdsType::native_click:
            return "native_click";
        case AdsType::video_click:
            return "video_click";
    }
    return "unknown_click";
}

AFSDK& AFSDK::Create(const std::string& devKey) {
    std::unique_ptr<AFSDK> made(new AFSDK());
    AFSDK& af = *made;
    Owned() = std::move(made);  // an earlier object goes; its timers see it gone
    instance = &af;

    eng::IAttribution& client = eng::Services::Attribution();
    client.SetDevKey(devKey);
    client.SetCollection(eng::Collection::Imei, false);
    client.SetCollection(eng::Collection::AndroidId, false);
    client.SetAppId(eng::Device::appId());
    client.Init(devKey);
    client.Start();

    // A replaced object's timers keep firing, so each one checks the token before it touches self,
    // which would dangle by then.
    eng::LiveToken alive = af.alive_.Token();
    AFSDK* self = &af;
    Tool::instance().Delay(kRemainDelay, [alive, self] {
        if (alive) self->Remain();
    });
    Tool::instance().DelayRepeat(
        kTimerInterval,
        [alive, self] {
            if (alive) self->Timer();
        },
        -1);
    return af;
}

AFSDK::~AFSDK() {
    // In a replacement this runs before Create points instance at the new object; the check leaves
    // a pointer to another object alone.
    if (instance == this) instance = nullptr;
}

void AFSDK::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& properties,
                      bool repeatSend) {
    if (!repeatSend) {
        const std::string flag = kFlagPrefix + eventName;
        if (Store().HasKey(flag)) return;
        // The flag is keyed by name alone, so a second call with other properties is dropped too.
        Store().SetInt(flag, 1);
    }
    eng::Services::Attribution().SendEvent(eventName, properties);
}

void AFSDK::Remain() {
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    const std::string nowText = now.ToText();
    std::string text = Store().GetString(kLastLogin);
    if (text.empty()) {
        text = nowText;
        Store().SetString(kFirstLogin, text);
        SendEvent("day_1_start", kUp, false);
    } else {
        // An unreadable last start counts as another date, so it is rewritten.
        const auto last = eng::DateTime::Parse(text);
        if (!last || !SameDate(*last, now)) {
            const eng::DateTime first = FirstLogin(now);
            // Counts full 24-hour periods since the first start, not calendar days: a first start
            // at 20:00 and a return at 10:00 the next day are 50400 s apart, so n is 0 and the
            // already flagged day_1_start is not sent again.
            const int64_t n = std::llabs(eng::SecondsBetween(first, now)) / 86400;
            if (n <= 6) SendEvent("day_" + std::to_string(n + 1) + "_start", kUp, false);
            text = nowText;
        }
    }
    Store().SetString(kLastLogin, text);
}

void AFSDK::Timer() {
    // Widened before the addition, so a counter at the int limit cannot overflow.
    const int m = eng::ClampToInt(static_cast<int64_t>(Store().GetInt(kTotalMins)) + 1);
    Store().SetInt(kTotalMins, m);
    totalMins = m;
    for (size_t i = 0; i < kTimeLevels.size(); ++i) {
        if (kTimeLevels[i] != m) continue;
        const std::string k = std::to_string(i + 1);
        // Minute 5 sits at index 1, so it reports level 2 here and time_level_2 below. This event
        // name is shared by the levels and must repeat: a once-only flag would silence the later
        // ones.
        SendEvent(kLevelAchievedEvent, {{kLevelParam, k}}, true);
        SendEvent("time_level_" + k, kUp, false);
        break;
    }
}

void AFSDK::ClickAds(AdsType type) {
    const std::string name = TypeName(type);
    SendEvent(name, kUp, true);
    const std::string countKey = name + "_count";
    // c is the count before this click: on the third click it is 2, which matches index 1 and
    // sends the "_level_2" event.
    const int c = Store().GetInt(countKey);
    Store().SetInt(countKey, eng::ClampToInt(static_cast<int64_t>(c) + 1));
    for (size_t i = 0; i < kClickLevels.size(); ++i)
        if (kClickLevels[i] == c) SendEvent(name + "_level_" + std::to_string(i + 1), kUp, false);
}

void AFSDK::WatchRewardAdsFinish() {
    WatchFinish(kRewardAdsCount, "rewardAdsPersonalValue", "new_user_ads_");
}

void AFSDK::WatchIntersFinish() {
    WatchFinish(kIntersCount, "intersPersonalValue", "new_user_inters_");
}

std::string AFSDK::ValueText(int count) {
    char buf[32];
    // %.7g drops trailing zeros, so 10 gives "0.1" and 100 gives "1".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(static_cast<float>(count) * 0.01f));
    return buf;
}

eng::DateTime AFSDK::FirstLogin(const eng::DateTime& now) const {
    const std::string text = Store().GetString(kFirstLogin);
    if (text.empty()) return now;
    if (auto t = eng::DateTime::Parse(text)) return *t;
    eng::log::Warning("attribution: the stored first start \"" + text +
                      "\" cannot be read; it is rewritten as now");
    Store().SetString(kFirstLogin, now.ToText());
    return now;
}

void AFSDK::WatchFinish(const char* countKey, const char* valueEvent, const char* newUserPrefix) {
    const int c = eng::ClampToInt(static_cast<int64_t>(Store().GetInt(countKey)) + 1);
    Store().SetInt(countKey, c);
    SendEvent(valueEvent, {{"imputedValue", ValueText(c)}}, true);
    // The count only rises here, so a 5th ad watched after the time limit sends nothing and is not
    // made up for later.
    if (c != 5 && c != 10) return;
    const eng::DateTime now = NowAsStored();
    const double hours = static_cast<double>(std::llabs(eng::SecondsBetween(FirstLogin(now), now))) / 3600.0;
    if (hours <= kNewUserHours) SendEvent(newUserPrefix + std::to_string(c), kUp, false);
}
