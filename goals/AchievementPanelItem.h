#pragma once
// One row of the achievement list: counts its event, holds the saved level and counter, works out how far the
// current target is reached (schedule, at least 1 = reached) and draws itself (grey and nameless at level 0).
// Saved: "achievement_level_{id}" (levels reached) and "achievement_value_{id}" (the counter, never reset).
#include <array>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Achievement.h"
#include "framework/foundations/BigNum.h"

class AchievementPanel;

class AchievementPanelItem {
  public:
    // root: an instance of kTemplate. Binds the parts, wires the row click (the detail window) and subscribes
    // to the row's event. Throws eng::ResourceError naming a missing part.
    AchievementPanelItem(eng::Node* root, const Achievement& record, int index, AchievementPanel& owner);
    ~AchievementPanelItem();
    AchievementPanelItem(const AchievementPanelItem&) = delete;
    AchievementPanelItem& operator=(const AchievementPanelItem&) = delete;

    // Works out schedule as a fraction from the saved state, then redraws.
    void RushItemData();
    void RushItemShow();

    int Ach_value() const;
    void SetAch_value(int value);
    // 0 to the number of targets: a larger stored level reads as the top level.
    int Ach_level() const;
    // Saves, renews goldConditon of a gold achievement and runs RushItemData.
    void SetAch_level(int level);
    // The target of the next level (the last target at the top level).
    int Ach_target() const;
    int TopLevel() const { return static_cast<int>(achievement.goalUp.size()); }

    // ---- counting (each may finish the row) ----
    void ProfitLevelUpHandler(int profitId, int upLevel);
    void CheckAchievement(int value);
    void FinishLevelHandler(int value);
    void UpdateGoldHandler(const BigNum::Value& gold);
    void UpdatePowerHandler();
    void FinishAchievement();

    // The level id that ends the chapters up to the target: the id of the first chapter numbered above the
    // target, -1 when there is none.
    int GoalLevelId() const;
    // Lifetime gold against {1, target}: the mantissa of the quotient, capped at 1.
    float GoldRatio() const;

    // Shows the stars of `level` at their places (hidden ones go to (0, 0); at level 0 nothing moves).
    static void LayStars(const std::array<eng::Ref<eng::Image>, 5>& stars, int level);

    Achievement achievement;
    eng::Ref<eng::Node> transform;
    BigNum::Value goldConditon{1, 0};
    std::array<eng::Ref<eng::Image>, 5> starImgArr;
    eng::Ref<eng::Image> bgImg, nameImg, sprImg;
    eng::Ref<eng::Node> newImg;
    eng::Ref<eng::Text> nameText;
    int index = 0;
    float schedule = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/achievementPanelItem";
    static constexpr const char* kUnknownSprite = "achiv_unknow";

  private:
    // schedule in whole numbers: value / divisor, 0 for a divisor of 0.
    static float WholeRatio(int value, int divisor);

    AchievementPanel& owner_;
    std::string levelKey_, valueKey_;
    int profitParam_ = -1;
};
