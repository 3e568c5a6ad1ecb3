#pragma once
// The card inventory and the owner of the timed card buffs. One slot per owned entry (the list grows with the
// owned cards each time it opens); the selected card shows large with its name, effect and value, and "btn"
// uses it:
//   type 1 adds `param` levels at once (through ProfitItem::SetCurLv: UpLv and UpdatePower, no ProfitLevelUp,
//   cost
//          base untouched) to its item, or to every open item for the castle (target 10);
//   type 2 doubles income, type 3 halves the level-up price, for `param` seconds (AddPropBuff).
// A single-target card whose item is still locked is refused with a prompt banner and stays owned. A used
// card broadcasts UseLuxuryCard (quality 1) or UseCommonCard with 1 and shows the used-card popup.
//
// Buffs live in memory only (lost when the game ends). The same (target, type) stacks in time, not in
// strength. A tick on the Controller runs every second while any buff runs (the first one second after the
// card): each entry counts down and tells its item(s) through ProfitItem::UpdateBuffShow, which makes or
// updates the item's badge and applies or undoes the factor.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Propbar.h"

class PropbarPanelItem;

class PropbarPanel {
  public:
    // A running buff: target (profit id, or kCastle for every item), type (2 or 3), seconds left, card id.
    using BuffEntry = std::array<int, 4>;

    // root: an instance of kTemplate. Moves it one place back among its siblings, hides it, binds the parts
    // and captions, wires "closeBtn" and "btn". Throws eng::ResourceError naming a missing part.
    explicit PropbarPanel(eng::Node* root);
    ~PropbarPanel();
    PropbarPanel(const PropbarPanel&) = delete;
    PropbarPanel& operator=(const PropbarPanel&) = delete;

    // ---- View's calls ----
    // One slot per owned entry; the main screen's card count.
    void StartUp();
    // Stops the buff tick.
    void Shutdown();

    // ---- the inventory ----
    // Grows the slots to the owned entries, redraws them, opens, selects slot 0.
    void OpenPanel();
    void ClosePanel();
    // Redraws the selected card (or hides it when there is no slot).
    void ChangePanel();
    // The "btn" button: uses the selected card.
    void Use();
    // Adds `number` slots (nothing for 0 or less), each drawn as it comes.
    void AddItem(int number);
    // Removes the slot at `index` and redraws every slot.
    void RemoveItem(int index);
    void RushItems();
    // Selects the slot at `index` (a slot that shows a card).
    void Select(int index);

    // ---- buffs ----
    // Adds `prop`'s buff or extends the running one of the same target and type; starts the tick.
    void AddPropBuff(const Propbar& prop);
    // Sum of the counts of every owned entry.
    int GetPropTotalCount();
    bool TickRunning() const { return tickRunning_; }

    eng::Ref<eng::Node> root;
    std::vector<std::unique_ptr<PropbarPanelItem>> ItemList;
    std::vector<BuffEntry> propBuffDataList;
    std::vector<size_t> removeIndexList;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> cardBgImg, sprImg, typeImg, redImg;
    eng::Ref<eng::Text> infoText, redText, nameText, buffText, timeText;
    eng::Ref<eng::Node> cardRT;
    Propbar prop;
    int propIndex = 0;
    eng::RoutineHandle tick;
    int time = 0;
    int totalCount = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/propbarPanel";
    static constexpr int kCastle = 10;  // the target "every item"
    static constexpr int kTitleText = 113;
    static constexpr int kUseText = 115;
    static constexpr int kValueText = 119;
    static constexpr int kCastleName = 125;
    static constexpr int kLockedText = 343;

  private:
    // One second of every buff.
    void Tick();
    void StartTick();
    // The level card: false when it is refused (its single target is locked).
    bool ApplyLevels(const Propbar& p, int& levelBefore);

    bool tickRunning_ = false;
    eng::Liveness alive_;
};
