#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween (tw::NewSequence()).
// Build it before its first update; a tween put in a sequence belongs to it (its own handle can no longer
// kill or steer it) and starts, reading its start value, when the sequence reaches it. A tween's delay counts
// as part of its place in the timeline. An endless tween inside a sequence plays its loops once (1 loop). A
// sequence without its own SetTarget takes the target of the first tween put in it (so tw::KillAll and
// tw::Rewind of that target reach it). Callbacks in it run when the timeline passes them playing forward.
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class SequenceCore;

class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

    // At the end of the timeline.
    Sequence Append(Tween t);
    // At the same time as the tween appended, joined or inserted last.
    Sequence Join(Tween t);
    // At `atSeconds` from the start of the timeline.
    Sequence Insert(float atSeconds, Tween t);
    // Empty time at the end / at the start (everything already in moves later).
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> cb);
    Sequence InsertCallback(float atSeconds, std::function<void()> cb);

    // Length of one loop of the timeline, in seconds (0 for an empty handle).
    float Duration() const;

  private:
    std::shared_ptr<SequenceCore> Build(const char* what) const;
};

}  // namespace eng
