#pragma once
// Owns and updates every tween of the engine; a service updated in frame phase 5 (Phase::Tweens).
// Game code reaches it through the tw:: helpers (engine/tween/Tweens.h).
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenManager final : public EngineService {
  public:
    TweenManager() = default;
    ~TweenManager() override;

    void OnPhase(Phase phase, float dt) override;
    // Advances every tween by dt seconds (what phase 5 runs). Tweens added during this call wait for the next
    // one.
    void Update(float dt);

    // Takes a new tween; it first updates at the next Update.
    Tween Add(std::shared_ptr<TweenCore> core);

    // Kills every tween whose target is `target` (with complete = true each first jumps to its end and runs
    // OnComplete). Tweens inside sequences count by their sequence. Returns how many were killed.
    int KillAll(const void* target, bool complete = false);
    // Puts every tween of `target` back to its start value (the latest started first, so the earliest start
    // value stands) and kills it; a tween still in its delay is killed without touching anything. Returns the
    // count.
    int Rewind(const void* target);
    // Live top-level tweens (waiting, running or kept).
    int ActiveCount() const;

  private:
    std::vector<std::shared_ptr<TweenCore>> Collect(const void* target) const;

    std::vector<std::shared_ptr<TweenCore>> active_;
    std::vector<std::shared_ptr<TweenCore>> pending_;
    bool updating_ = false;
};

}  // namespace eng
