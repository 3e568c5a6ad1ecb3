/*
 * Derives the game's day from the device clock and one saved day key, so the daily reset must test
 * DeviceDayIsNew, reset its counts and only then call StoreDeviceDay.
 */
#include "framework/foundations/GameDay.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "framework/foundations/LocalData.h"

namespace {

eng::DateTime DateOf(int dayKey) {
    // 20261226 splits into 2026, 202612 % 100 = 12 and 26.
    return {dayKey / 10000, dayKey / 100 % 100, dayKey % 100, 0, 0, 0};
}

}  // namespace

int GameDay::DeviceDay() {
    return eng::Clock::Current().LocalNow().DateKey();
}

int GameDay::Today() {
    return std::max(DeviceDay(), LocalData::GetInt(kSavedKey));
}

bool GameDay::IsNewDay(int storedDay) {
    return Today() > storedDay;
}

bool GameDay::IsNewDay(std::string_view shortDateText) {
    const auto date = eng::DateTime::Parse(std::string(shortDateText) + " 0:00:00");
    // Unreadable text becomes day 0, which lies before every real day key.
    return IsNewDay(date ? date->DateKey() : 0);
}

std::string GameDay::TodayText() {
    const eng::DateTime date = DateOf(Today());
    // A saved number that is no calendar date falls back to the device's date.
    return date.IsValid() ? LocalData::ShortDateText(date)
                          : LocalData::ShortDateText(eng::Clock::Current().LocalNow());
}

bool GameDay::DeviceDayIsNew() {
    return DeviceDay() > LocalData::GetInt(kSavedKey);
}

void GameDay::StoreDeviceDay() {
    // The test keeps an earlier device date from overwriting the saved day.
    if (DeviceDayIsNew()) LocalData::SetInt(kSavedKey, DeviceDay());
}
