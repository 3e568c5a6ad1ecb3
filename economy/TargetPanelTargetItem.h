#pragma once
// One of the ten row slots of the target page: the level to reach, the bonus, the icon and a check mark once
// reached.
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetPanelTargetItem {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit TargetPanelTargetItem(eng::Node* root);
    TargetPanelTargetItem(const TargetPanelTargetItem&) = delete;
    TargetPanelTargetItem& operator=(const TargetPanelTargetItem&) = delete;

    // A reached slot: yellow background, brown description, check mark; else red and grey with no mark.
    void SetReached(bool reached);
    // The icon "target_{iconId}" at its native size.
    void SetIcon(int iconId);

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Text> countText, docText;
    eng::Ref<eng::Image> bgImg, icon;
    eng::Ref<eng::Node> checkImage;

    static constexpr const char* kTemplate = "Prefab/Submodule/targetPanelTargetItem";
};
