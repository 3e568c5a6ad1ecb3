#pragma once
// The game's resident panels and their steps: the one place that knows every subsystem's panels. Built by
// View (through View::composer, installed by BootGame) on the game canvas; owns the panels and sets View's
// fields.
//
// A new resident panel adds: its row in the build table (GameComposition.cpp, build order = drawing order
// under the same parent), its start-up / per-frame / shutdown calls in the lists beside it, its field in View
// (a pointer to a forward-declared class), and any hook its lower layers need filled (FillHooks).
#include <memory>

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
    std::unique_ptr<GamePanel> gamePanel_;
    std::unique_ptr<TransmigrationPanel> transmigrationPanel_;
    std::unique_ptr<WantedPanel> wantedPanel_;
    std::unique_ptr<WantedDetialPanel> wantedDetialPanel_;
    std::unique_ptr<LevelPanel> levelPanel_;
    std::unique_ptr<BossBattlePanel> bossBattlePanel_;
    std::unique_ptr<LevelBattlePanel> levelBattlePanel_;
    std::unique_ptr<VictoryPanel> victoryPanel_;
    std::unique_ptr<DefeatPanel> defeatPanel_;
    std::unique_ptr<RestrainPanel> restrainPanel_;
    std::unique_ptr<GiftPanel> giftPanel_;
    std::unique_ptr<ShopPanel> shopPanel_;
    std::unique_ptr<TreasureChestPanel> treasureChestPanel_;
    std::unique_ptr<LotteryPanel> lotteryPanel_;
    std::unique_ptr<DailyTaskPanel> dailyTaskPanel_;
    std::unique_ptr<MainTaskPanel> mainTaskPanel_;
    std::unique_ptr<ArenaSignUpPanel> arenaSignUpPanel_;
    std::unique_ptr<ArenaPanel> arenaPanel_;
    std::unique_ptr<ArenaOverPanel> arenaOverPanel_;
    std::unique_ptr<BuyHeartWindow> buyHeartWindow_;
    std::unique_ptr<TreasureChestShowResultPanel> treasureChestShowResultPanel_;
    std::unique_ptr<AchievementPanel> achievementPanel_;
    std::unique_ptr<NewAchievementPanel> newAchievementPanel_;
    std::unique_ptr<TargetFinishWindow> targetFinishWindow_;
    std::unique_ptr<PropbarPanel> propbarPanel_;
    std::unique_ptr<SignInPanel> signInPanel_;
    std::unique_ptr<PropbarUseShowPanel> usePropShowPanel_;
    std::unique_ptr<RewardPanel> rewardPanel_;
    std::unique_ptr<ProfilePanel> profilePanel_;
    std::unique_ptr<OfflinePanel> offlinePanel_;
};
