/*
 * Turns loop time into eased progress for the plug; odd yoyo loops run it backwards, and a zero
 * duration counts as finished.
 */
#include "engine/tween/Tweener.h"

namespace eng {

void Tweener::Capture() {
    plug_->Capture(relative, from);
}

void Tweener::Render(float elapsed, int loop) {
    float t = duration > 0 ? elapsed / duration : 1.f;
    if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    plug_->Apply(EaseValue(ease, t), loopType == LoopType::Incremental ? loop : 0);
}

void Tweener::RenderStart() {
    plug_->Apply(EaseValue(ease, 0), 0);
}

}  // namespace eng
