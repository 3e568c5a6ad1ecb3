#pragma once
// The bounty board: the bosses of "Data/wanted" as posters grouped by level. The active level (the lowest
// with a live boss) is colourful and pinned with a nail per poster; dead bosses carry a stamp, later levels
// are grey, and grey posters take no taps. When the last boss of the active level dies its posters fall and
// the next level lights up. Resident: built once from kTemplate under the main screen, reached as
// View::instance->wantedPanel; the posters are built once, at start-up.
#include <memory>
#include <vector>

#include "battles/boss/WantedItem.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Wanted.h"

class WantedPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit WantedPanel(eng::Node* root);
    ~WantedPanel();
    WantedPanel(const WantedPanel&) = delete;
    WantedPanel& operator=(const WantedPanel&) = delete;

    // Builds the posters and redraws the counter.
    void StartUp();
    // Clears the counter on a new date, opens, pins the active level and swings its posters.
    void OpenPanel();
    void ClosePanel();
    // After a kill: the poster's stamp; when its level is cleared, the level falls and the next lights up.
    void DropDown(const Wanted& wanted);

    // Challenges started today ("wantedCount"); the setter also redraws "{count}/{limit}".
    int WantedCount() const;
    void SetWantedCount(int value);

    eng::Ref<eng::Node> transform;
    std::vector<std::unique_ptr<WantedItem>> wantedItemList;  // highest id first
    std::vector<eng::Ref<eng::Node>> nailList;                // the template's "nail" first
    eng::Ref<eng::Text> count;
    eng::Ref<eng::Node> content;

    static constexpr const char* kTemplate = "Prefab/wantedPanel";
    static constexpr int kTitleTextId = 140;

  private:
    void Pin(WantedItem& poster, size_t nail, float popFrom);
    eng::Node* Nail(size_t index);
    void DropSpareNails(size_t used);
    void LightLevel(int level);
    // Runs `step` after `seconds` on the scene host (the board's own node without one).
    void RunLater(float seconds, std::function<void()> step);

    // Posters that fell off the board: they stay where they fell.
    std::vector<std::unique_ptr<WantedItem>> fallen_;
    bool built_ = false;
    eng::Liveness alive_;
};
