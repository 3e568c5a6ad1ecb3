#include "framework/foundations/GameDay.h"

#include <algorithm>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "framework/foundations/LocalData.h"

namespace {

eng::DateTime DateOf(int dayKey) {
    // 20261226 splits into 2026, 202612 % 100 = 12 and 26.
    return {dayKey / 10000, dayKey / 100 % 100, dayKey % 100, 0, 0, 0};
}

int StoredDay() {
    return LocalData::GetInt(GameDay::kSavedKey);
}

// A day the clock may come back to: from `device` up to kClockErrorDays after it.
bool WithinReach(int day, int device) {
    return day >= device && !GameDay::FarAhead(day, device);
}

}  // namespace

bool GameDay::FarAhead(int day, int reference) {
    if (day <= reference) return false;
    const eng::DateTime a = DateOf(day), b = DateOf(reference);
    if (!a.IsValid() || !b.IsValid()) return true;
    return a.DayNumber() - b.DayNumber() > kClockErrorDays;
}

int GameDay::DeviceDay() {
    return eng::Clock::Current().LocalNow().DateKey();
}

int GameDay::Today() {
    const int device = DeviceDay(), stored = StoredDay();
    return FarAhead(stored, device) ? device : std::max(device, stored);
}

bool GameDay::IsNewDay(int storedDay) {
    const int today = Today();
    return today > storedDay || FarAhead(storedDay, today);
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

void GameDay::SettleClock() {
    const int device = DeviceDay(), stored = StoredDay();
    const int setAside = LocalData::GetInt(kSetAsideKey);
    if (FarAhead(stored, device)) {
        // Settled once per start-up, so this is said once per run.
        eng::log::Warning("the saved day " + std::to_string(stored) + " lies more than " +
                          std::to_string(kClockErrorDays) + " days after the device's date " +
                          std::to_string(device) + ": the game goes on from the device's date");
        // Back to a day this clock reached before the error, if there is one; otherwise today, unpaid.
        LocalData::SetInt(kSavedKey, WithinReach(setAside, device) ? setAside : device);
        LocalData::SetInt(kSetAsideKey, stored);
    } else if (device > stored && setAside != 0 && WithinReach(setAside, device)) {
        // The clock is back on the dates of the set-aside day, which was paid already.
        LocalData::SetInt(kSavedKey, setAside);
        LocalData::SetInt(kSetAsideKey, stored);
    }
}

bool GameDay::DeviceDayIsNew() {
    return DeviceDay() > StoredDay();
}

void GameDay::StoreDeviceDay() {
    // The test keeps an earlier device date from overwriting the saved day.
    if (DeviceDayIsNew()) LocalData::SetInt(kSavedKey, DeviceDay());
}
