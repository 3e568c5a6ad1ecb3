#pragma once
// Engine-internal: the state and clock of one tween or sequence. Game code uses the Tween handle instead.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    // ---- settings ----
    float delay = 0;
    float duration = 0;  // one loop
    int loops = 1;       // < 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool relative = false;
    bool from = false;
    bool autoKill = true;
    const void* target = nullptr;
    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;

    void SetGuard(const Object* o);  // the target object: its destruction kills the tween
    void SetLink(const Object* o);

    // ---- state ----
    bool started = false;  // start values read
    bool killed = false;
    bool complete = false;  // played to its end (kept while !autoKill)
    bool nested = false;    // owned by a sequence
    bool updated = false;   // had an update (too late to put it in a sequence)
    bool backwards = false;
    uint64_t startSerial = 0;

    // ---- top level: driven by the manager ----
    void Advance(float dt);
    // Kills (with complete: jumps to the end and runs OnComplete first); runs OnKill.
    void Kill(bool complete);
    // Puts the values back as they were at its start (only if it started), then kills it.
    void RewindAndKill();
    // Dies without touching its target and without callbacks (its target or link is gone).
    void Die();
    void SetBackwards(bool on);

    // ---- nested: driven by its sequence, `local` in [0, Span()] of the sequence timeline ----
    void Seek(float local, bool forward);
    float Span() const;  // delay + duration * loops (loops are finite inside sequences)
    float lastLocal = -1;

  protected:
    // Reads the start values (when the tween starts).
    virtual void Capture() = 0;
    // Sets the values for `elapsed` seconds into loop number `loop`.
    virtual void Render(float elapsed, int loop) = 0;
    // Sets the values it had at its start.
    virtual void RenderStart() = 0;
    // Children of a sequence go with it.
    virtual void OnKilled() {}

    bool TargetsAlive() const;
    // False (after Die) when the tween can no longer touch its target.
    bool Live();
    void Fire(const std::function<void()>& cb, const char* what);
    void Start();

  private:
    void StepForward(float dt);
    void StepBackward(float dt);
    void ForceComplete();

    float delayElapsed_ = 0;
    float elapsed_ = 0;  // into the current loop
    int loop_ = 0;       // current loop
    int stepsFired_ = 0;
    bool atStart_ = false;  // played backwards to the start
    std::weak_ptr<ObjectLife> guard_, link_;
    bool guarded_ = false, linked_ = false;
};

}  // namespace eng
