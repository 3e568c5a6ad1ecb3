#pragma once
// Weak handle to one running tween (or sequence). Game code keeps these; the tween itself belongs to the
// TweenManager. A handle reads inactive once its tween is killed or has completed (unless SetAutoKill(false)),
// and every call on an inactive or empty handle does nothing.
//
// Timing rules:
//   - a tween first updates at the next tween update (frame phase 5); nothing runs inside the call that makes it,
//     so a delay of 0 completes at the next tween update;
//   - it reads its start value when it starts, i.e. at its first update after its delay, not when it is made;
//   - a tween made during the tween update (in a callback) starts at the following update;
//   - a tween whose target object or linked node is destroyed is killed without touching it and without callbacks.
// Setters return a copy of the handle so that calls chain: tw::DOScale(node, 1.1f, 0.15f).SetEase(Ease::InQuad).
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

class Node;
class TweenCore;

enum class LoopType {
    Restart,      // every loop plays from the start
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended (sequences restart)
};

// How a z rotation reaches its end angle (tw::DORotate).
enum class RotateMode {
    Fast,           // the shortest way (at most 180 degrees)
    FastBeyond360,  // the whole way from the current angle to the given one (a -360 end turns a full circle)
    LocalAxisAdd,   // the given angle is added to the current one
};

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(core) {}

    // True while the tween lives: not killed, not auto-killed after completing.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // True once it has played to its end (a tween kept with SetAutoKill(false) stays active after that).
    bool IsComplete() const;
    // The object recorded as its target (the node or component a helper was given), or nullptr.
    const void* target() const;

    // ---- settings (meant for before the first update) ----
    Tween SetEase(Ease ease);
    Tween SetDelay(float seconds);  // negative counts as 0
    // Plays `loops` times in all (0 counts as 1; any negative value loops endlessly).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is taken as an offset from the start value.
    Tween SetRelative(bool relative = true);
    // Plays from the given end value to the current value (both read when the tween starts).
    Tween From();
    // With false the tween is kept after completing (it can then be played backwards) until killed.
    Tween SetAutoKill(bool autoKill);
    // The tween dies (killed without completing, no callbacks) when this node is destroyed.
    Tween SetLink(Node* node);
    // The identity used by tw::KillAll and tw::Rewind.
    Tween SetTarget(const void* target);

    // ---- callbacks (never run inside the call that sets them; exceptions are caught and logged) ----
    Tween OnUpdate(std::function<void()> cb);        // after every update that changed the value
    Tween OnStepComplete(std::function<void()> cb);  // at the end of each loop, the last one included
    Tween OnComplete(std::function<void()> cb);      // once, when the last loop ends (or on Kill(true))
    Tween OnKill(std::function<void()> cb);          // when it ends: completed, killed or rewound

    // ---- control (ignored on a tween inside a sequence: the sequence owns it) ----
    // Kills the tween. With complete = true it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Plays backwards towards its start (from its end once completed; see SetAutoKill). It stops at the
    // start.
    void PlayBackwards();
    void PlayForward();

  protected:
    std::shared_ptr<TweenCore> Lock() const { return core_.lock(); }
    static std::shared_ptr<TweenCore> CoreOf(const Tween& t) { return t.core_.lock(); }

  private:
    std::weak_ptr<TweenCore> core_;
};

}  // namespace eng
