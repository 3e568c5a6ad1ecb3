/*
 * Supplies local date-time and UTC seconds, either from the operating system or from a counter
 * moved by hand. Callers reach the active clock through one process-wide pointer, which has no
 * lock; while it is null they get a shared system clock.
 */
#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/Log.h"

namespace eng {

namespace {

Clock* g_current = nullptr;

const int64_t kEpochLocalSeconds = DateTime{1970, 1, 1, 0, 0, 0}.TotalSeconds();

}  // namespace

Clock& Clock::Current() {
    static SystemClock system;
    return g_current ? *g_current : system;
}

void Clock::SetCurrent(Clock* clock) {
    g_current = clock;
}

DateTime SystemClock::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0. A leap second of 60 becomes 59, the highest
    // DateTime::IsValid accepts.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

int64_t SystemClock::UtcSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

FakeClock::FakeClock(DateTime localStart, int utcOffsetSeconds)
    : localSeconds_(localStart.TotalSeconds()), utcOffset_(utcOffsetSeconds) {}

DateTime FakeClock::LocalNow() const {
    return DateTime::FromTotalSeconds(localSeconds_);
}

int64_t FakeClock::UtcSeconds() const {
    return localSeconds_ - kEpochLocalSeconds - utcOffset_;
}

void FakeClock::Advance(double seconds) {
    // A step of more than ~30000 years is a caller's mistake; refusing it keeps the sums below far from
    // overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) {
        log::Warning("FakeClock::Advance: ignored a step that is not a sane number of seconds");
        return;
    }
    fraction_ += seconds;
    // floor keeps the fraction in [0, 1) for negative steps too: from 0, a step of -0.25 goes back
    // one second and leaves 0.75.
    const double whole = std::floor(fraction_);
    localSeconds_ += static_cast<int64_t>(whole);
    fraction_ -= whole;
}

void FakeClock::Jump(int64_t seconds) {
    localSeconds_ += seconds;
}

void FakeClock::Set(DateTime local) {
    localSeconds_ = local.TotalSeconds();
    fraction_ = 0;
}

}  // namespace eng
