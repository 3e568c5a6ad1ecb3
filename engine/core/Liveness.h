#pragma once
// An owner's liveness, handed out as tokens to the callbacks it schedules (delays, tween ends, listeners,
// service replies): a token reads false once its owner has ended, so nothing runs on a destroyed owner even
// when the callback outlives it. An owner keeps one as a member; a destructor that tears down parts which
// could still call back ends it first (`End()`), and the member's own destruction ends it in any case.
#include <memory>

namespace eng {

// What a callback captures: true while its owner lives.
class LiveToken {
  public:
    LiveToken() = default;
    explicit operator bool() const { return flag_ && *flag_; }

  private:
    friend class Liveness;
    explicit LiveToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const bool> flag_;
};

class Liveness {
  public:
    Liveness() = default;
    ~Liveness() { End(); }
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    LiveToken Token() const { return LiveToken(flag_); }
    // Every token handed out reads false from now on.
    void End() { *flag_ = false; }
    bool Alive() const { return *flag_; }

  private:
    std::shared_ptr<bool> flag_ = std::make_shared<bool>(true);
};

}  // namespace eng
