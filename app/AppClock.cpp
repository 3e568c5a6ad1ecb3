/*
 * Serves the time from one of two sources. When game_ is set, readings come from it; otherwise
 * they are the system time plus shift_. Advance moves only the game clock, while Jump moves
 * whichever source is in use.
 */
#include "app/AppClock.h"

#include <ctime>

int AppClock::LocalUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

std::unique_ptr<AppClock> AppClock::Game(std::optional<eng::DateTime> start) {
    std::unique_ptr<AppClock> c(new AppClock());
    c->game_ =
        std::make_unique<eng::FakeClock>(start ? *start : eng::SystemClock().LocalNow(), LocalUtcOffset());
    return c;
}

std::unique_ptr<AppClock> AppClock::System(std::optional<eng::DateTime> start) {
    std::unique_ptr<AppClock> c(new AppClock());
    // Starting at 12:00:00 while the system reads 10:00:00 gives a shift of 7200, which both
    // readings then add.
    if (start) c->shift_ = eng::SecondsBetween(c->system_.LocalNow(), *start);
    return c;
}

eng::DateTime AppClock::LocalNow() const {
    return game_ ? game_->LocalNow() : system_.LocalNow().AddSeconds(shift_);
}

int64_t AppClock::UtcSeconds() const {
    return game_ ? game_->UtcSeconds() : system_.UtcSeconds() + shift_;
}

void AppClock::Advance(double seconds) {
    if (game_) game_->Advance(seconds);
}

void AppClock::Jump(int64_t seconds) {
    if (game_)
        game_->Jump(seconds);
    else
        shift_ += seconds;
}
