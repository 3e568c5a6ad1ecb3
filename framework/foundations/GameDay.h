#pragma once
// The calendar day the game is on, as a day key yyyymmdd (20261226). It only moves forward: the daily reset
// stores the device's date under "nowDayTime" when it is later than the stored day, and a device clock set
// back a few days keeps the day already reached, so a clock moved back and forth pays each calendar day once.
// Every "once a day" count reads its day here and starts again only when GameDay::Today() is later than the
// day it last counted.
//
// A stored day more than kClockErrorDays ahead of the device's date is a clock error (one start with the
// clock at 2100 must not end daily play until 2100): the start-up moves the day to the device's date without
// a reset and sets the dropped day aside under "setAsideDayTime". A later start whose date is that day or up
// to kClockErrorDays before it takes the set-aside day back the same way, so flipping the clock between two
// dates pays each of them once.
#include <string>
#include <string_view>

class GameDay {
  public:
    static constexpr std::string_view kSavedKey = "nowDayTime";
    static constexpr std::string_view kSetAsideKey = "setAsideDayTime";
    static constexpr int kClockErrorDays = 7;

    // The device's local date as a day key.
    static int DeviceDay();
    // The later of the device's date and the stored day (the device's date when the stored day is a clock
    // error).
    static int Today();
    // Whether a count last made on storedDay (a day key; 0, absent or an older day-of-month value: long ago)
    // starts again today. A count dated more than kClockErrorDays after today was dated by a wrong clock and
    // starts again too.
    static bool IsNewDay(int storedDay);
    // The same for a count that keeps its day as short date text ("2026/1/5"); unreadable text is long ago.
    static bool IsNewDay(std::string_view shortDateText);
    // Today() as short date text, for such a count to store.
    static std::string TodayText();

    // The daily reset, at start-up: first the stored day is settled against the device's clock (a clock
    // error, or a return to the set-aside day; neither resets anything) ...
    static void SettleClock();
    // ... then whether the device's date is later than the stored day ...
    static bool DeviceDayIsNew();
    // ... and, once the new day's counts are reset, storing it.
    static void StoreDeviceDay();

    // Whether day key `day` lies more than kClockErrorDays after `reference` (a key that is no date counts
    // as far ahead when it is larger).
    static bool FarAhead(int day, int reference);
};
