/*
 * Keeps play time as a saved total, onlineTime, plus a running part counted from loginTime.
 * Checkpoint saves the sum and starts a new part, while Pause saves it and leaves loginTime alone.
 */
#include "framework/shell/SessionTime.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundations/LocalData.h"

namespace {

// Seconds since the part began; a clock set back counts 0, not a loss of play time.
int64_t RunningPart(const eng::DateTime& now) {
    return std::max<int64_t>(0, LocalData::SecondsSince("loginTime", now));
}

}  // namespace

int SessionTime::PlayedAt(const eng::DateTime& now) {
    const int64_t saved = LocalData::GetInt("onlineTime", 0, LocalData::kCountLimit);
    // Added in 64 bits, so the sum cannot overflow before it is capped.
    return static_cast<int>(std::min<int64_t>(saved + RunningPart(now), LocalData::kCountLimit));
}

int SessionTime::Checkpoint(const eng::DateTime& now) {
    const int online = PlayedAt(now);
    LocalData::SetInt("onlineTime", online);
    LocalData::SetTime("loginTime", now);
    LocalData::SetTime("offlineTime", now);
    return online;
}

int SessionTime::Pause(const eng::DateTime& now) {
    const int online = PlayedAt(now);
    LocalData::SetTime("offlineTime", now);
    // Begin must run before the next sum: 100 saved plus 20 running stores 120, and those 20 would
    // count again.
    LocalData::SetInt("onlineTime", online);
    return online;
}

void SessionTime::Begin(const eng::DateTime& now) {
    LocalData::SetTime("loginTime", now);
}
