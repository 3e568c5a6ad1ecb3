#pragma once
// The help pop-up on the attribute ring, opened by the restraint buttons of both battle screens.
// Resident: built once from kTemplate, reached as View::instance->restrainPanel.
#include "engine/core/Node.h"

class RestrainPanel {
  public:
    explicit RestrainPanel(eng::Node* root);
    void OpenPanel();
    void ClosePanel();

    eng::Ref<eng::Node> transform;
    static constexpr const char* kTemplate = "Prefab/restrainPanel";
};
