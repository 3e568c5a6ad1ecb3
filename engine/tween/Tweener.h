#pragma once
// Engine-internal: a tween of one thing over time (see TweenPlug), with easing and loops.
#include <memory>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPlug.h"

namespace eng {

class Tweener final : public TweenCore {
  public:
    explicit Tweener(std::unique_ptr<TweenPlug> plug) : plug_(std::move(plug)) {}

  protected:
    void Capture() override;
    void Render(float elapsed, int loop) override;
    void RenderStart() override;

  private:
    std::unique_ptr<TweenPlug> plug_;
};

}  // namespace eng
