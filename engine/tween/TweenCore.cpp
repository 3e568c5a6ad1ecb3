/*
 * Moves a tween through its life: delay, start, loops, completion and death. A top-level tween
 * gets time steps through Advance, while a nested one gets absolute positions through Seek; both
 * hand the value itself to the derived class through Capture and Render. User callbacks may kill
 * the tween, so killed is checked again after them before more work is done. Kill runs OnKill,
 * whereas Die ends the tween silently.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {
uint64_t g_startSerial = 0;
}

void TweenCore::SetGuard(const Object* o) {
    if (!o) return;
    guard_ = o->Life();
    // Needed beside the weak pointer, which alone cannot tell a guard that was never set from one
    // whose object is gone.
    guarded_ = true;
}

void TweenCore::SetLink(const Object* o) {
    if (!o) return;
    link_ = o->Life();
    linked_ = true;
}

bool TweenCore::TargetsAlive() const {
    auto alive = [](const std::weak_ptr<ObjectLife>& w) {
        auto l = w.lock();
        return l && l->alive;
    };
    return (!guarded_ || alive(guard_)) && (!linked_ || alive(link_));
}

// Not a plain query: finding a target gone kills the tween on the spot.
bool TweenCore::Live() {
    if (killed) return false;
    if (!TargetsAlive()) {
        Die();
        return false;
    }
    return true;
}

void TweenCore::Fire(const std::function<void()>& cb, const char* what) {
    if (!cb) return;
    // A copy: the callback may replace itself (or drop its tween) while it runs.
    std::function<void()> copy = cb;
    Engine::Guard(what, copy);
}

void TweenCore::Start() {
    started = true;
    startSerial = ++g_startSerial;
    Capture();
}

float TweenCore::Span() const {
    return delay + duration * static_cast<float>(std::max(loops, 1));
}

// ---- top level ----

void TweenCore::Advance(float dt) {
    if (killed || nested) return;
    if (!Live()) return;
    updated = true;
    if (!started) {
        if (backwards) return;  // nothing played yet, nothing to play back
        delayElapsed_ += dt;
        if (delayElapsed_ < delay) return;
        // Time beyond the delay is played at once: with a delay of 0.25, waits of 0.2 and 0.1
        // leave 0.05 for the first step.
        dt = delayElapsed_ - delay;
        Start();
        if (!Live()) return;
    }
    if (backwards)
        StepBackward(dt);
    else if (!complete)
        StepForward(dt);
}

void TweenCore::StepForward(float dt) {
    for (;;) {
        if (!Live()) return;
        if (elapsed_ + dt < duration) {
            elapsed_ += dt;
            Render(elapsed_, loop_);
            Fire(onUpdate, "tween OnUpdate");
            return;
        }
        // The surplus goes into the next loop: at 0.4 of 0.5, a step of 0.25 leaves 0.15. It must
        // be worked out before elapsed_ is overwritten.
        dt = std::max(0.f, dt - (duration - elapsed_));
        elapsed_ = duration;
        Render(elapsed_, loop_);
        Fire(onUpdate, "tween OnUpdate");
        if (killed) return;
        Fire(onStepComplete, "tween OnStepComplete");
        if (killed) return;
        // loop_ counts from 0, so three loops end when it is 2.
        if (loops >= 0 && loop_ + 1 >= std::max(loops, 1)) {
            complete = true;
            Fire(onComplete, "tween OnComplete");
            // OnComplete may have called PlayBackwards; the tween is then kept alive to play back.
            if (autoKill && !killed && !backwards) Kill(false);
            return;
        }
        if (loop_ < INT_MAX - 1) ++loop_;
        // Endless loops keep only the parity of the count (incremental ones saturate), so it never overflows.
        if (loops < 0 && loopType != LoopType::Incremental && loop_ >= 2) loop_ -= 2;
        elapsed_ = 0;
        // A zero-length loop takes one update; a loop ending exactly with the update shows its end value
        // until the next one.
        if (duration <= 0 || dt <= 0) return;
    }
}

void TweenCore::StepBackward(float dt) {
    // Once at the start, further updates neither render nor call OnUpdate until SetBackwards
    // clears the flag.
    if (atStart_) return;
    for (;;) {
        if (!Live()) return;
        complete = false;
        if (elapsed_ - dt > 0) {
            elapsed_ -= dt;
            Render(elapsed_, loop_);
            Fire(onUpdate, "tween OnUpdate");
            return;
        }
        // What is left of the step is taken from the end of the previous loop.
        dt -= elapsed_;
        elapsed_ = 0;
        if (loop_ == 0) {
            Render(0, 0);
            atStart_ = true;
            Fire(onUpdate, "tween OnUpdate");
            return;
        }
        --loop_;
        elapsed_ = duration;
        if (duration <= 0) return;
    }
}

void TweenCore::ForceComplete() {
    if (!Live()) return;
    if (!started) {
        Start();
        if (!Live()) return;
    }
    // Jumps to the last loop, so four loops end on index 3; an endless tween ends the loop it is
    // in.
    if (loops >= 0) loop_ = std::max(loops, 1) - 1;
    elapsed_ = duration;
    backwards = false;
    atStart_ = false;
    Render(elapsed_, loop_);
    if (killed) return;
    complete = true;
    Fire(onComplete, "tween OnComplete");
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && !complete) {
        ForceComplete();
        if (killed) return;
    }
    // Set before the callbacks, so that a Kill from inside OnKill returns at once.
    killed = true;
    OnKilled();
    Fire(onKill, "tween OnKill");
}

void TweenCore::RewindAndKill() {
    if (killed) return;
    // A tween that never started has captured no start value to restore.
    if (started && Live()) RenderStart();
    Kill(false);
}

void TweenCore::SetBackwards(bool on) {
    backwards = on;
    atStart_ = false;
}

void TweenCore::Die() {
    if (killed) return;
    killed = true;
    OnKilled();
}

// ---- nested ----

void TweenCore::Seek(float local, bool forward) {
    if (!Live()) return;
    const int n = std::max(loops, 1);
    // Goto compares against this when going back, to skip children that need no change.
    lastLocal = local;
    if (local < delay) {
        // Going back into the delay shows the start value and rearms completion and step callbacks
        // for the next pass.
        if (started && !forward) {
            RenderStart();
            complete = false;
            stepsFired_ = 0;
        }
        return;
    }
    if (!started) {
        if (!forward) return;
        Start();
        if (!Live()) return;
    }
    const float t = local - delay;
    int idx = n - 1;
    float e = duration;
    int done = n;
    // With a delay of 0.5 and three loops of 0.2, local 0.85 gives t = 0.35: index 1, 0.15 into
    // it, one loop done. At or past the end, or with zero length, the values above stand for the
    // finished tween.
    if (duration > 0 && t < duration * static_cast<float>(n)) {
        idx = std::clamp(static_cast<int>(t / duration), 0, n - 1);
        e = std::clamp(t - duration * static_cast<float>(idx), 0.f, duration);
        done = idx;
    }
    Render(e, idx);
    Fire(onUpdate, "tween OnUpdate");
    if (!forward) {
        stepsFired_ = done;
        if (done < n) complete = false;
        return;
    }
    // One seek may cross several loops; each still gets its OnStepComplete, though just the final
    // position is rendered.
    while (stepsFired_ < done) {
        ++stepsFired_;
        Fire(onStepComplete, "tween OnStepComplete");
        if (killed) return;
    }
    if (done == n && !complete) {
        // A nested tween is not killed here, so the sequence can seek it back and play it again.
        complete = true;
        Fire(onComplete, "tween OnComplete");
    }
}

}  // namespace eng
