#pragma once
// The device clock of a run. Headless it is a game clock: it starts at --clock (or the system's local time)
// and moves only with game time, so a run is repeatable. In a window it follows the system clock, shifted so
// that it read --clock at start when that was given. Either way `away` jumps it on.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/Clock.h"

class AppClock final : public eng::Clock {
  public:
    static std::unique_ptr<AppClock> Game(std::optional<eng::DateTime> start);
    static std::unique_ptr<AppClock> System(std::optional<eng::DateTime> start);

    eng::DateTime LocalNow() const override;
    int64_t UtcSeconds() const override;
    // Game time passed (a game clock moves; a system clock already did).
    void Advance(double seconds);
    // Time spent away: both kinds jump.
    void Jump(int64_t seconds);
    // The system's offset of local time from UTC now, in seconds.
    static int LocalUtcOffset();

  private:
    AppClock() = default;
    std::unique_ptr<eng::FakeClock> game_;  // null: follow the system clock
    eng::SystemClock system_;
    int64_t shift_ = 0;
};
