#pragma once
// The defeat window of the level, arena and boss battles: a crying mascot and three advice lines. Tapped once
// its lower group is fully shown, it closes whichever battle is open; the level map stays as it was.
// Resident: built once from kTemplate, reached as View::instance->defeatPanel.
#include <memory>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class DefeatPanel {
  public:
    explicit DefeatPanel(eng::Node* root);
    ~DefeatPanel();
    DefeatPanel(const DefeatPanel&) = delete;
    DefeatPanel& operator=(const DefeatPanel&) = delete;

    void OpenPanel();
    // A tap: ignored until the lower group is fully shown.
    void ClosePanel();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Text> des;
    eng::Ref<eng::SkeletonFigure> spine;
    eng::Ref<eng::Node> happy, cry;
    eng::Ref<eng::Node> role;
    eng::Ref<eng::Node> left, right;
    eng::Ref<eng::CanvasGroup> upCg, bottomCg;

    static constexpr const char* kTemplate = "Prefab/defeatPanel";

  private:
    void Entrance();
    void Cry();
    eng::Liveness alive_;
};
