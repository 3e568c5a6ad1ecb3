#pragma once
// The calendar day the game is on, as a day key yyyymmdd (20261226). It only moves forward: the daily reset
// stores the device's date under "nowDayTime" when it is later than the stored day, and a device clock set
// back keeps the day already reached, so a clock moved back and forth pays each calendar day once. Every
// "once a day" count reads its day here and starts again only when GameDay::Today() is later than the day it
// last counted.
#include <string>
#include <string_view>

class GameDay {
  public:
    static constexpr std::string_view kSavedKey = "nowDayTime";

    // The device's local date as a day key.
    static int DeviceDay();
    // The later of the device's date and the stored day.
    static int Today();
    // Whether a count last made on storedDay (a day key; 0, absent or an older day-of-month value: long ago)
    // starts again today.
    static bool IsNewDay(int storedDay);
    // The same for a count that keeps its day as short date text ("2026/1/5"); unreadable text is long ago.
    static bool IsNewDay(std::string_view shortDateText);
    // Today() as short date text, for such a count to store.
    static std::string TodayText();

    // The daily reset: whether the device's date is later than the stored day ...
    static bool DeviceDayIsNew();
    // ... and, once the new day's counts are reset, storing it.
    static void StoreDeviceDay();
};
