#pragma once
// The game's resident panels and their steps: the one place that knows every subsystem's panels. Built by
// View (through View::composer, installed by BootGame) on the game canvas; owns the panels and sets View's
// fields.
//
// A new resident panel adds its row to the table in GameComposition.cpp (its class, parent, View field,
// start-up order and steps; build order = drawing order under the same parent), its field in View (a pointer to
// a forward-declared class), a per-frame call in Tick if it has one, and any hook its lower layers need filled
// (FillHooks).
#include <functional>
#include <memory>
#include <vector>

#include "framework/shell/ViewComposition.h"

class View;
class GamePanel;
class GiftPanel;
class ShopPanel;
class ProfilePanel;
class LevelPanel;
class LevelBattlePanel;
class VictoryPanel;
class DefeatPanel;
class RestrainPanel;
class LotteryPanel;
class TreasureChestPanel;
class TreasureChestShowResultPanel;
class RewardPanel;
class TargetFinishWindow;
class TransmigrationPanel;
class PropbarPanel;
class OfflinePanel;
class SignInPanel;
class PropbarUseShowPanel;
class DailyTaskPanel;
class MainTaskPanel;
class AchievementPanel;
class NewAchievementPanel;
class WantedPanel;
class WantedDetialPanel;
class BossBattlePanel;
class ArenaSignUpPanel;
class ArenaPanel;
class ArenaOverPanel;
class BuyHeartWindow;

class GameComposition final : public ViewComposition {
  public:
    explicit GameComposition(View& view);
    ~GameComposition() override;
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // A built resident panel: owned here, with its View field's reset and its steps.
    struct Resident {
        std::shared_ptr<void> panel;
        std::function<void()> clearField, startUp, shutdown;
        int startOrder = 0;
    };

    void StartUp() override;
    void Tick() override;
    void Shutdown() override;
    void NewDay() override;
    void InsGuidePanel() override;
    void InsFuncLockPanel() override;
    void ShowGuideEndRewardPanel() override;
    void ShowOfflineIncome(int offlineSeconds) override;

    // Installs View::composer and the hooks of every layer; BootGame calls it before the game scene loads.
    // playStory false: the opening story is never built (it is saved as seen instead). playTutorial false:
    // no tutorial overlay is ever built (the segments' starters still store their steps).
    static void Install(bool playStory = true, bool playTutorial = true);

  private:
    void BuildResidentPanels();
    void RunPanelStartUps();
    void RunPanelShutdowns();
    void BuildProfilePanel();
    void FillHooks();
    static void ClearHooks();

    View& view_;
    static inline bool playStory_ = true;
    static inline bool playTutorial_ = true;
    std::vector<Resident> residents_;
    std::unique_ptr<ProfilePanel> profilePanel_;
    std::unique_ptr<OfflinePanel> offlinePanel_;
};
