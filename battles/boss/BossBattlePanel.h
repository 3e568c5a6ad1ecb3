#pragma once
// The real-time fight against one bounty boss. The team is built from the open profit items (strength = item
// power), the boss from its remaining hit points; every team role strikes on its own timer, the boss wipes
// out one random live role every 3 s, and taps fill a boost bar that adds up to each role's whole strength to
// its strikes. Resident: built once from kTemplate under the canvas, reached as
// View::instance->bossBattlePanel; its per-frame step (Tick) is the only per-frame work of the battles.
//
// The fight's clock is a BossFight; this panel binds it to the cards and stages it. Every delayed step (the
// opening chain, shakes, hits, the result 0.5 s after the decision) checks the battle serial, which every
// opening and closing bumps: a closed fight shows no late result and stores nothing.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battles/BattleSerial.h"
#include "battles/BossBattleLink.h"
#include "battles/BossBattleRole.h"
#include "battles/boss/BossFight.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayout.h"
#include "framework/foundations/Wanted.h"

class GridDrag;
class RoleItem;

class BossBattlePanel final : public BossBattleLink {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit BossBattlePanel(eng::Node* root);
    ~BossBattlePanel() override;
    BossBattlePanel(const BossBattlePanel&) = delete;
    BossBattlePanel& operator=(const BossBattlePanel&) = delete;

    // Builds both sides for `wanted` (set it first) and opens.
    void OpenPanel();
    // Closes in any state; a fight under way is abandoned (nothing stored).
    void ClosePanel() override;
    bool IsOpen() const override;

    // Per frame (from the composition's per-frame step): the fight's clock while it is on.
    void Tick();
    void Tick(float dt);
    // A tap anywhere on the panel: a boost while the fight is on.
    void OnClick();
    // Redraws the bar, the roles' values and the markers after the fill changed.
    void SliderChanged();

    void PowerSort();
    void UpdateTeamShow();
    void UpdateRestrainShow() override;
    // 0 when the role restrains the boss, otherwise 2.
    int CheckRestrain(const BossBattleRole& role) const;
    RoleItem* MoveToTarget(eng::Vec3 dropPoint, int id) override;
    void MatchSpine(bool isPlayer, int index, const std::string& skeleton) override;
    // After the victory's cards: the poster drops, then the panel closes.
    void AfterReward() override;
    bool HasCard(const RoleItem* card) const override;
    int Serial() const override { return serial_.Value(); }

    void OnChallengeClick();
    void OnAutoClick();
    void BattleEnd(bool isVictory);

    // ---- state ----
    eng::Ref<eng::Node> transform;
    std::optional<Wanted> wanted;
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Node> challengeBtn, autoBtn, restrainBtn;
    eng::Ref<eng::Node> point_1, point_2, point_3;
    eng::Ref<eng::Node> sliderGroup;
    eng::Ref<eng::VerticalLayout> player_vlg, enemy_vlg;
    eng::Ref<eng::Image> slider;
    std::vector<RoleItem*> player;
    std::vector<std::shared_ptr<BossBattleRole>> bbrList;
    RoleItem* boss = nullptr;
    std::vector<GridDrag*> grids;
    std::vector<GridDrag*> roleItemGrids;
    eng::Ref<eng::Node> bossRect;
    float stopClickGap = BossFight::kStopClickGap;
    eng::Ref<eng::Node> centerBg;
    eng::Ref<eng::Node> playerContent, enemyContent;
    eng::Ref<eng::Node> leftName, rightName, vs;
    eng::Ref<eng::Node> challengeBtnRect;
    std::array<eng::Ref<eng::SkeletonFigure>, 5> playerSkeleton;
    eng::Ref<eng::SkeletonFigure> bossSkeleton;
    std::array<eng::Vec2, 5> playerSkeletonInitPos{};
    eng::Vec2 bossSkeletonInitPos;
    eng::Ref<eng::Node> smog;
    eng::Ref<eng::Image> vsImg;
    eng::Ref<eng::Node> vsLight;
    eng::Vec3 offset{0, 0.3f, 0};
    // The fight: live roles, timers, the bar's fill (isBattle is fight.on).
    BossFight fight;
    // Random sources: the boss's pick among n live roles, and a role's strike gap; tests replace them.
    BossFight::Pick pick;
    std::function<float()> gapDraw;

    bool isBattle() const { return fight.on; }

    static constexpr const char* kTemplate = "Prefab/bossBattlePanel";
    static constexpr const char* kBackground = "ChapterMap/map1";
    static constexpr float kDropDistance = 100.002f;
    static constexpr int kTeamSize = 5;
    static constexpr float kResultDelay = 0.5f;

  private:
    void OpenAnim();
    void MoveToBattle();
    void StartLunge(const std::shared_ptr<BossBattleRole>& role);
    void LandHit(const std::shared_ptr<BossBattleRole>& role);
    void Wiped(int index);
    void ShowMarkers(const BossFight::Markers& markers);
    RoleItem* CardOf(const std::shared_ptr<BossBattleRole>& role) const;
    // A delay that runs only while this opening is the current one.
    void Later(float seconds, std::function<void()> step);
    // The bounty's reward as the victory window reads it: "diamonds,advanced,normal,ids#ids,ids#ids".
    std::string RewardText() const;

    std::vector<std::unique_ptr<RoleItem>> playerCards_;
    std::unique_ptr<RoleItem> bossCard_;
    BattleSerial serial_;
    bool challenged_ = false;
    eng::Liveness alive_;
};
