#pragma once
// Engine-internal: the timeline behind a Sequence handle.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace eng {

class SequenceCore final : public TweenCore {
  public:
    // Places a tween at `at` seconds (it becomes nested). False when it cannot be placed (logged).
    bool Place(float at, const std::shared_ptr<TweenCore>& t, const char* what);
    void PlaceCallback(float at, std::function<void()> cb);
    void Shift(float seconds);  // PrependInterval
    float lastPlacedAt = 0;     // where Join puts the next tween

  protected:
    void Capture() override;
    void Render(float elapsed, int loop) override;
    void RenderStart() override;
    void OnKilled() override;

  private:
    struct Entry {
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool fired = false;
    };
    void Goto(float pos, bool forward);
    void ResetCallbacks();

    std::vector<Entry> entries_;
    float lastPos_ = 0;
    int lastLoop_ = 0;
};

}  // namespace eng
