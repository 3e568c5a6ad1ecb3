/*
 * Forwards handle calls to a tween core that the handle does not own. Settings pass through Edit,
 * which skips a dead core and returns a copy of the handle for chaining. Control calls also refuse
 * a nested core, because its sequence decides where it stands.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/tween/TweenCore.h"

namespace eng {

bool Tween::IsActive() const {
    auto c = core_.lock();
    // A killed core can still be locked while something holds it, so the flag must be checked as
    // well.
    return c && !c->killed;
}

bool Tween::IsComplete() const {
    auto c = core_.lock();
    return c && c->complete;
}

const void* Tween::target() const {
    auto c = core_.lock();
    return c ? c->target : nullptr;
}

namespace {
// Runs the edit at once, which is why the setters may capture their arguments by reference. Nested
// tweens are still edited.
template <class F>
Tween Edit(const Tween& self, const std::shared_ptr<TweenCore>& c, F&& f) {
    if (c && !c->killed) f(*c);
    return self;
}
}  // namespace

Tween Tween::SetEase(Ease ease) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.ease = ease; });
}

Tween Tween::SetDelay(float seconds) {
    // NaN and infinity become 0 too; an infinite delay would never run out.
    return Edit(*this, Lock(),
                [&](TweenCore& c) { c.delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0; });
}

Tween Tween::SetLoops(int loops, LoopType type) {
    return Edit(*this, Lock(), [&](TweenCore& c) {
        // Normalised here so that -5 is stored as -1 and 0 as 1.
        c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        // A sequence needs children of finite length, so an endless count set after placing is cut
        // to one loop.
        if (c.nested && c.loops < 0) c.loops = 1;
        c.loopType = type;
    });
}

Tween Tween::SetRelative(bool relative) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.relative = relative; });
}

Tween Tween::From() {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.from = true; });
}

Tween Tween::SetAutoKill(bool autoKill) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.autoKill = autoKill; });
}

Tween Tween::SetLink(Node* node) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.SetLink(node); });
}

Tween Tween::SetTarget(const void* target) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.target = target; });
}

Tween Tween::OnUpdate(std::function<void()> cb) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.onUpdate = std::move(cb); });
}

Tween Tween::OnStepComplete(std::function<void()> cb) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.onStepComplete = std::move(cb); });
}

Tween Tween::OnComplete(std::function<void()> cb) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.onComplete = std::move(cb); });
}

Tween Tween::OnKill(std::function<void()> cb) {
    return Edit(*this, Lock(), [&](TweenCore& c) { c.onKill = std::move(cb); });
}

void Tween::Kill(bool complete) {
    auto c = Lock();
    if (c && !c->nested) c->Kill(complete);
}

void Tween::PlayBackwards() {
    auto c = Lock();
    // Changes just the direction; the movement comes with the next update.
    if (c && !c->nested && !c->killed) c->SetBackwards(true);
}

void Tween::PlayForward() {
    auto c = Lock();
    if (c && !c->nested && !c->killed) c->SetBackwards(false);
}

}  // namespace eng
