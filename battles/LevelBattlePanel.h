#pragma once
// The five-against-five battle screen of the chapters (level mode) and of the arena (arena mode: arenaEnemy
// set, opened without a chapter). The player arranges the team by dragging cards or lets the automatic
// placement do it, challenges, watches the fight (or skips it) and gets the result window. Resident: built
// once from kTemplate under the canvas and reached as View::instance->levelBattlePanel.
//
// The rules live in LevelBattleCore; this panel binds them to the cards and stages them. Every delayed step
// of a fight checks the battle serial, which every opening and closing bumps: a closed battle never shows a
// late result, and a reopened one never receives the old one's steps.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battles/ArenaEnemy.h"
#include "battles/BattleSerial.h"
#include "battles/LevelBattleCore.h"
#include "battles/LevelBattleRole.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/res/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "framework/foundations/Chapter.h"

class GridDrag;
class RoleItem;

class LevelBattlePanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit LevelBattlePanel(eng::Node* root);
    ~LevelBattlePanel();
    LevelBattlePanel(const LevelBattlePanel&) = delete;
    LevelBattlePanel& operator=(const LevelBattlePanel&) = delete;

    // Level mode with the chapter's record; none: arena mode (arenaEnemy must be set first).
    void OpenPanel(const Chapter* chapterRecord);
    // Abandons or ends the battle: no result, no event; resets the screen and shows the main screen again.
    void ClosePanel();
    bool IsOpen() const;

    void UpdateTeamShow();
    void UpdateRestrainShow();
    void UpdateRestrainShow(RoleItem* playerCard, RoleItem* enemyCard);
    // 0 the player restrains, 1 the enemy restrains, 2 neither (a missing record logs an error: neither).
    int CheckRestrain(const LevelBattleRole& playerRole, const LevelBattleRole& enemyRole) const;
    // The team card nearest the drop point (world), or none when it is too far.
    RoleItem* MoveToTarget(eng::Vec3 endPos, int id);
    // A role's large figure in its slot; a player figure already showing that skeleton is left alone.
    void MatchSpine(bool isPlayer, int index, const std::string& skeleton);

    // ---- buttons ----
    void OnChallengeClick();
    void OnAutoClick();
    void OnSkipClick();

    // ---- the fight ----
    void StartBattle();
    void Battle(RoleItem* p, RoleItem* e, const LevelBattleCore::Fight& fight);
    void StartBattleData();
    void End(bool victory);

    // ---- staging ----
    void OpenAnim();
    void MoveToBattle();
    void PlayFullSkill(eng::SpritePtr sprite);

    int Serial() const { return serial_.Value(); }
    // The card is one of this opening's cards.
    bool HasCard(const RoleItem* card) const;

    // ---- state ----
    eng::Ref<eng::Node> transform;
    bool isBattle = false;
    std::optional<Chapter> chapter;
    std::optional<ArenaEnemy> arenaEnemy;
    std::vector<RoleItem*> player;
    std::vector<RoleItem*> enemy;
    std::vector<eng::Vec3> initPos_player, initPos_enemy;
    std::vector<GridDrag*> grids;
    std::vector<GridDrag*> roleItemGrids;
    std::vector<std::shared_ptr<LevelBattleRole>> lbrList;
    // Rounds, death lists and alive counts (battleIndex, death_player, ... live there).
    LevelBattleCore core;
    bool skip = false;
    // The random source of the parries (a uniform draw from [0, 1]); tests replace it.
    LevelBattleRole::Draw draw;

    // ---- staging parts and values ----
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Text> level;
    eng::Ref<eng::Node> challengeBtn, autoBtn, restrainBtn, spikBtn;
    eng::Ref<eng::VerticalLayout> player_vlg, enemy_vlg;
    float gap = 0;
    float xgap = 6.4f;
    eng::Ref<eng::Node> fullSkill, skillRole;
    eng::Ref<eng::Image> skillRoleIcon;
    eng::Ref<eng::Node> attackAnim, skillFrame, skillAnim;
    eng::Ref<eng::Node> atkEff, skillEff;
    eng::Ref<eng::Image> white;
    eng::Ref<eng::Node> centerBg, battling, bottom;
    eng::Vec3 bottomPos, centerPos;
    eng::Ref<eng::Node> playerContent, enemyContent;
    eng::Ref<eng::Node> challengeBtnRect;
    eng::Ref<eng::Node> v, s, teamName;
    std::array<eng::Ref<eng::SkeletonFigure>, 5> playerSkeleton, enemySkeleton;
    std::array<eng::Vec2, 5> playerSkeletonInitPos{}, enemySkeletonInitPos{};
    eng::Ref<eng::Node> smog;
    eng::Ref<eng::Node> vsLight;
    float down_up_time = 0.2f;
    eng::Vec3 offset{0, 0.3f, 0};
    std::array<eng::Vec2, 5> bossLevelPos{eng::Vec2{-240, 280}, eng::Vec2{-100, 170}, eng::Vec2{-240, 130},
                                          eng::Vec2{-240, 230}, eng::Vec2{-240, 180}};

    static constexpr const char* kTemplate = "Prefab/levelBattlePanel";
    static constexpr float kDropDistance = 100.002f;
    static constexpr int kTeamSize = 5;

  private:
    void ResetStaging();
    void ClosingReset();
    void CloseRanks(const LevelBattleCore::RoundEnd& end);
    void HitEffects(RoleItem* p, const LevelBattleCore::Fight& fight);
    void StartTutorial();
    void BeginFight();
    void AfterFight(RoleItem* p, RoleItem* e);
    float Block(bool attackerIsPlayer) const;
    RoleItem* PlayerCard(int card) const;
    RoleItem* EnemyCard(int card) const;
    // A delay that runs only while this opening is the current one.
    void Later(float seconds, std::function<void()> step);

    std::vector<std::unique_ptr<RoleItem>> playerCards_, enemyCards_;
    BattleSerial serial_;
    bool challenged_ = false;
    eng::Liveness alive_;
};
