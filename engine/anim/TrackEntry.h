#pragma once
// One animation playing on a figure's track, as returned by SkeletonFigure::SetAnimation. Callers keep it to
// hear when the animation completes. An entry that was replaced or cleared stays a valid object but never
// fires again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class TrackEntry {
  public:
    TrackEntry(std::string animationName, float duration, bool loop)
        : animationName_(std::move(animationName)), duration_(duration), loop_(loop) {}

    const std::string& animationName() const { return animationName_; }
    float duration() const { return duration_; }
    bool loop() const { return loop_; }
    // Seconds into the current loop (looping) or into the animation (held at the end once complete).
    float trackTime() const { return trackTime_; }
    // False once the figure plays something else, clears the track or is destroyed.
    bool active() const { return active_; }

    // Runs at the end of each loop of a looping animation, once at the end of one that does not loop.
    // Listeners run in the order added, inside the figure's update, each guarded (an exception is logged, the
    // rest run).
    void OnComplete(std::function<void()> listener) { complete_.push_back(std::move(listener)); }

  private:
    friend class SkeletonFigure;
    std::string animationName_;
    float duration_ = 0;
    bool loop_ = false;
    float trackTime_ = 0;
    bool active_ = true;
    bool completed_ = false;  // a non-looping entry fires once
    std::vector<std::function<void()>> complete_;
};
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

}  // namespace eng
