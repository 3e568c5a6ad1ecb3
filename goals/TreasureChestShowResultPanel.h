#pragma once
// The card reveal shared by the luxury chest, the achievement card rewards and the boss victories: up to
// twelve face-down cards dealt onto the screen, turned one by one or all at once, then flown one by one into
// the card counter before the reveal closes itself.
//     reveal.OpenPanel(std::vector<int>{...});          // the chest entry: cards already owned, chest
//     animation first reveal.OpenPanel(std::vector<std::string>{...});  // the list entry: grants every card,
//     deals at once (Grant::ownedAlready: shows cards granted earlier)
// It is shown by its own scale and canvas-group alpha, never through View::OpenPanel: no dim mask, and it is
// not an open panel; while shown its full-screen background takes every tap.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TreasureChestShowResultPanelItem;

class TreasureChestShowResultPanel {
  public:
    // root: an instance of kTemplate. Binds the parts, hides the root, the counter and the open-all button.
    explicit TreasureChestShowResultPanel(eng::Node* root);
    ~TreasureChestShowResultPanel();
    TreasureChestShowResultPanel(const TreasureChestShowResultPanel&) = delete;
    TreasureChestShowResultPanel& operator=(const TreasureChestShowResultPanel&) = delete;

    // Builds the pool of kPoolSize cards and sizes the background and its glow to the screen.
    void StartUp();
    // The chest entry: the cards are owned already; the chest drops, bounces, shakes and flashes before the
    // deal.
    void OpenPanel(const std::vector<int>& props);
    enum class Grant { now, ownedAlready };
    // The list entry: every id is parsed first, then each card is granted (unless they are owned already),
    // then the deal starts at once. An id that is not a card of "Data/item" grants nothing at all (logged)
    // and the reveal ends at once.
    void OpenPanel(const std::vector<std::string>& props, Grant grant = Grant::now);
    // Fades out and hides; the stars stop and the light effects go; the boss hand-over follows.
    void ClosePanel();

    // The anchored place of card `index` of a reveal of `count` cards (1 to kPoolSize).
    static eng::Vec2 LayoutPosition(int count, int index);
    // "itemCanvas" scale for a reveal of `count` cards: four rows are drawn smaller.
    static float LayoutScale(int count) { return count >= 10 ? 0.8f : 1.f; }

    // Unfilled: nothing follows a close. Filled by the game with the boss-battle hand-over: when the boss
    // battle is open, the bounty board drops the beaten bounty and the battle closes.
    static inline std::function<void()> bossHandOver;

    eng::Ref<eng::Node> transform;
    int propCount = 0;
    int maxCount = 0;
    int showCount = 0;
    std::vector<int> showProps;
    bool canTouch = false;
    float spacingW = 300, spacingH = 425;
    eng::Vec3 propBtnPos{0, 0, 0};
    eng::Ref<eng::Node> propBtn;
    eng::Ref<eng::Text> propCountText;
    eng::Ref<eng::Node> desText;
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<eng::Node> bgImg;
    eng::Ref<eng::Node> btn;
    eng::Ref<eng::Node> itemCanvasRT;
    std::vector<std::unique_ptr<TreasureChestShowResultPanelItem>> itemsList;
    eng::Ref<eng::Node> treasureChestImg;
    eng::Ref<eng::Image> lightImg;
    eng::Ref<eng::Node> bgLightImage;
    int c = 0, t = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/treasureChestShowResultPanel";
    static constexpr int kPoolSize = 12;
    // The chest rests here (anchored y) once it has dropped in.
    static constexpr float kChestRestY = -275;

  private:
    // What both entries share; false when nothing is to be dealt (the reveal then closed at once).
    bool Open(std::vector<int> props);
    void ChestDrop();
    void ChestBounce();
    void ChestSettle();
    void ChestShake();
    void ChestFlash();
    void LayoutAndDeal();
    void OnCardTurned();
    void OpenAll();
    void OnBackground();
    void CollectNext();
    void OnCardArrived(bool last);
    void StopRoutines();
    static int OwnedCardCount();

    // Cards of this reveal that were dealt (at most kPoolSize) and cards handed in beyond the pool.
    int dealt_ = 0;
    int collected_ = 0;
    int ownedAfter_ = 0;
    eng::Tween chestTilt_;
    eng::Tween fade_;
    eng::RoutineHandle collectRoutine_{};
};
