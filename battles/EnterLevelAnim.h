#pragma once
// The sword strike on the current level's node that opens the level battle. Inactive except while it plays.
#include <memory>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

class EnterLevelAnim {
  public:
    explicit EnterLevelAnim(eng::Node* root);
    ~EnterLevelAnim();

    void EnterAnim();
    bool IsPlaying() const { return transform && transform->activeSelf(); }

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Image> circle;
    eng::Ref<eng::Node> sword;
    eng::Ref<eng::Node> hitEffect;
    eng::Ref<eng::Node> sword_hit;

    static constexpr const char* kTemplate = "Prefab/enterLevelAnim";

  private:
    void Strike(eng::Vec3 at);
    void Land();
    void OpenBattle();
    eng::Liveness alive_;
};
