#pragma once
// One slot of the card inventory: the owned entry at its index (picture, frame, type icon, caption and a
// count badge above 1), or the empty-slot image. A tap selects it in the inventory. Built by
// PropbarPanel::AddItem on an instance of kTemplate under the list; the inventory owns it.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Propbar.h"

class PropbarPanelItem {
  public:
    // root: an instance of kTemplate; onSelect: told this slot when it is tapped. Throws eng::ResourceError
    // naming a missing part.
    PropbarPanelItem(eng::Node* root, std::function<void(PropbarPanelItem&)> onSelect);
    ~PropbarPanelItem();
    PropbarPanelItem(const PropbarPanelItem&) = delete;
    PropbarPanelItem& operator=(const PropbarPanelItem&) = delete;

    // Shows owned entry `index`, or an empty slot when the list has no such entry.
    void RushItemValue(int index);
    // True while the slot shows a card.
    bool HasCard() const { return hasCard_; }
    // The tap: stops the slot's tweens and punches it to 1.05 and back.
    void Punch();

    eng::Ref<eng::Node> root;
    Propbar prop;
    int index = -1;
    eng::Ref<eng::Image> bgImg, sprImg, redImg, typeImg, slotImg;
    eng::Ref<eng::Text> infoText, redText;
    eng::Ref<eng::Node> cardRT;
    eng::Ref<eng::Button> btn;

    static constexpr const char* kTemplate = "Prefab/Submodule/propbarPanelItem";
    // The slot caption of a card type (1 levels, 2 income, 3 discount) in the device's script; "" for any other.
    static std::string TypeCaption(int type);

  private:
    bool hasCard_ = false;
};
