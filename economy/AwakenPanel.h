#pragma once
// The awaken page of the shop: one row per "Data/awaken" record; each level multiplies that item's income.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"

class AwakenPanelItem;

class AwakenPanel {
  public:
    explicit AwakenPanel(eng::Node* root);
    ~AwakenPanel();
    AwakenPanel(const AwakenPanel&) = delete;
    AwakenPanel& operator=(const AwakenPanel&) = delete;

    void StartUp();
    void Shutdown();
    void OpenPanel();
    void ClosePanel();

    eng::Ref<eng::Node> root;
    std::vector<std::unique_ptr<AwakenPanelItem>> itemList;
    eng::Ref<eng::ScrollRect> scrollRect;

    static constexpr const char* kTemplate = "Prefab/Submodule/awakenPanel";
};
