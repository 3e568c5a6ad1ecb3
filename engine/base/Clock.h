#pragma once
// The wall clock the game reads: local date-time and UTC seconds since 1970. Tests and headless runs use a
// fake.
#include <cstdint>
#include <memory>

#include "engine/base/DateTime.h"

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime LocalNow() const = 0;
    virtual int64_t UtcSeconds() const = 0;

    // The clock the game uses. Defaults to the system clock.
    static Clock& Current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership and must outlive its
    // use.
    static void SetCurrent(Clock* clock);
};

class SystemClock final : public Clock {
  public:
    DateTime LocalNow() const override;
    int64_t UtcSeconds() const override;
};

// A clock that moves only when told: Advance() by game time or Jump() while paused.
// Its UTC offset is fixed (default 8 hours, the device's zone in tests).
class FakeClock final : public Clock {
  public:
    explicit FakeClock(DateTime localStart = {2026, 1, 1, 12, 0, 0}, int utcOffsetSeconds = 8 * 3600);
    DateTime LocalNow() const override;
    int64_t UtcSeconds() const override;
    // Moves the clock on by fractional seconds (accumulates the fraction).
    void Advance(double seconds);
    // Moves the clock on by whole seconds without touching the accumulated fraction (time spent away).
    void Jump(int64_t seconds);
    // Sets the local time exactly (the fraction restarts at 0).
    void Set(DateTime local);

  private:
    int64_t localSeconds_;  // DateTime::TotalSeconds of now
    double fraction_ = 0;
    int utcOffset_;
};

}  // namespace eng
