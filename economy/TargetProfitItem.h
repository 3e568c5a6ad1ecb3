#pragma once
// One of the ten item tabs of the target page: the item's icon and level; tapping it shows that item's
// targets.
#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetProfitItem {
  public:
    // root: an instance of kTemplate; onSelect runs with the tab's profit id when it is tapped.
    TargetProfitItem(eng::Node* root, int index, std::function<void(int)> onSelect);
    TargetProfitItem(const TargetProfitItem&) = delete;
    TargetProfitItem& operator=(const TargetProfitItem&) = delete;

    // Icon "target_{index}" and the item's level.
    void UpdateShow();
    // The selected ("黄色有投影") or plain ("红底") background.
    void SetYellow(bool yellow);

    eng::Ref<eng::Node> root;
    bool isYellow = false;
    eng::Ref<eng::Image> bgImg, sprImage;
    eng::Ref<eng::Text> levelText;
    int index = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/targetPanelProfitItem";
};
