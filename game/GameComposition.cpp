#include "game/GameComposition.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battles/BattleHooks.h"
#include "battles/BossBattleLink.h"
#include "battles/DefeatPanel.h"
#include "battles/LevelBattlePanel.h"
#include "battles/LevelPanel.h"
#include "battles/RestrainPanel.h"
#include "battles/VictoryPanel.h"
#include "battles/arena/ArenaOverPanel.h"
#include "battles/arena/ArenaPanel.h"
#include "battles/arena/ArenaSignUpPanel.h"
#include "battles/arena/BuyHeartWindow.h"
#include "battles/boss/BossBattlePanel.h"
#include "battles/boss/WantedDetialPanel.h"
#include "battles/boss/WantedPanel.h"
#include "economy/AchievementBonus.h"
#include "economy/GamePanel.h"
#include "economy/GiftPanel.h"
#include "economy/MainScreenHooks.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "economy/ShopPanel.h"
#include "economy/TargetFinishWindow.h"
#include "economy/TransmigrationPanel.h"
#include "economy/rewards/FlyBox.h"
#include "economy/rewards/OfflinePanel.h"
#include "economy/rewards/PropbarPanel.h"
#include "economy/rewards/PropbarUseShowPanel.h"
#include "economy/rewards/RewardPanel.h"
#include "economy/rewards/SignInPanel.h"
#include "engine/base/Log.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/shell/WalletHooks.h"
#include "goals/AchievementPanel.h"
#include "goals/DailyTaskPanel.h"
#include "goals/GoalRewards.h"
#include "goals/LotteryPanel.h"
#include "goals/MainTaskPanel.h"
#include "goals/NewAchievementPanel.h"
#include "goals/TreasureChestPanel.h"
#include "goals/TreasureChestShowResultPanel.h"
#include "tutorial/FuncUnlockPanel.h"
#include "tutorial/Guide.h"
#include "tutorial/GuideRewardPanel.h"
#include "tutorial/StoryPanel.h"

GameComposition::GameComposition(View& view) : view_(view) {
    BuildResidentPanels();
    FillHooks();
}

GameComposition::~GameComposition() {
    ClearHooks();
    view_.offlinePanel = nullptr;
    offlinePanel_.reset();
    // The character card first, then the resident panels in reverse build order.
    view_.profilePanel = nullptr;
    profilePanel_.reset();
    view_.rewardPanel = nullptr;
    rewardPanel_.reset();
    view_.usePropShowPanel = nullptr;
    usePropShowPanel_.reset();
    view_.targetFinishWindow = nullptr;
    targetFinishWindow_.reset();
    view_.newAchievementPanel = nullptr;
    newAchievementPanel_.reset();
    view_.achievementPanel = nullptr;
    achievementPanel_.reset();
    view_.treasureChestShowResultPanel = nullptr;
    treasureChestShowResultPanel_.reset();
    view_.buyHeartWindow = nullptr;
    buyHeartWindow_.reset();
    view_.arenaOverPanel = nullptr;
    arenaOverPanel_.reset();
    view_.arenaPanel = nullptr;
    arenaPanel_.reset();
    view_.arenaSignUpPanel = nullptr;
    arenaSignUpPanel_.reset();
    view_.mainTaskPanel = nullptr;
    mainTaskPanel_.reset();
    view_.dailyTaskPanel = nullptr;
    dailyTaskPanel_.reset();
    view_.lotteryPanel = nullptr;
    lotteryPanel_.reset();
    view_.treasureChestPanel = nullptr;
    treasureChestPanel_.reset();
    view_.signInPanel = nullptr;
    signInPanel_.reset();
    view_.propbarPanel = nullptr;
    propbarPanel_.reset();
    view_.shopPanel = nullptr;
    shopPanel_.reset();
    view_.giftPanel = nullptr;
    giftPanel_.reset();
    view_.restrainPanel = nullptr;
    restrainPanel_.reset();
    view_.defeatPanel = nullptr;
    defeatPanel_.reset();
    view_.victoryPanel = nullptr;
    victoryPanel_.reset();
    view_.levelBattlePanel = nullptr;
    levelBattlePanel_.reset();
    view_.bossBattlePanel = nullptr;
    bossBattlePanel_.reset();
    view_.levelPanel = nullptr;
    levelPanel_.reset();
    view_.wantedDetialPanel = nullptr;
    wantedDetialPanel_.reset();
    view_.wantedPanel = nullptr;
    wantedPanel_.reset();
    view_.transmigrationPanel = nullptr;
    transmigrationPanel_.reset();
    view_.gamePanel = nullptr;
    gamePanel_.reset();
}

void GameComposition::Install(bool playStory, bool playTutorial) {
    playStory_ = playStory;
    playTutorial_ = playTutorial;
    View::composer = [](View& view) -> std::unique_ptr<ViewComposition> {
        return std::make_unique<GameComposition>(view);
    };
}

// ---- construction ----

// The resident panels, in build order: a panel later in the list is drawn above an earlier one under the same
// parent. Each row instantiates the template under its parent (the canvas, or the main screen) and builds the
// panel on the new root; the game panel's row also sets View::mainScreen. The rows, in order: gamePanel,
// transmigrationPanel, wantedPanel, wantedDetialPanel, levelPanel, bossBattlePanel, levelBattlePanel,
// victoryPanel, defeatPanel, restrainPanel, giftPanel, shopPanel, propbarPanel, lotteryPanel, signInPanel,
// dailyTaskPanel, mainTaskPanel, arenaSignUpPanel, arenaPanel, arenaOverPanel, buyHeartWindow,
// treasureChestShowResultPanel, achievementPanel, newAchievementPanel, targetFinishWindow, usePropShowPanel,
// rewardPanel. Each feature adds its row when it lands.
void GameComposition::BuildResidentPanels() {
    eng::Node* canvas = view_.transform.get();
    eng::Node* game = eng::Templates::Instantiate(GamePanel::kTemplate, canvas);
    view_.mainScreen = game;
    gamePanel_ = std::make_unique<GamePanel>(game);
    view_.gamePanel = gamePanel_.get();
    transmigrationPanel_ = std::make_unique<TransmigrationPanel>(
        eng::Templates::Instantiate(TransmigrationPanel::kTemplate, game));
    view_.transmigrationPanel = transmigrationPanel_.get();
    wantedPanel_ = std::make_unique<WantedPanel>(eng::Templates::Instantiate(WantedPanel::kTemplate, game));
    view_.wantedPanel = wantedPanel_.get();
    wantedDetialPanel_ = std::make_unique<WantedDetialPanel>(
        eng::Templates::Instantiate(WantedDetialPanel::kTemplate, canvas));
    view_.wantedDetialPanel = wantedDetialPanel_.get();
    levelPanel_ = std::make_unique<LevelPanel>(eng::Templates::Instantiate(LevelPanel::kTemplate, game));
    view_.levelPanel = levelPanel_.get();
    bossBattlePanel_ =
        std::make_unique<BossBattlePanel>(eng::Templates::Instantiate(BossBattlePanel::kTemplate, canvas));
    view_.bossBattlePanel = bossBattlePanel_.get();
    levelBattlePanel_ =
        std::make_unique<LevelBattlePanel>(eng::Templates::Instantiate(LevelBattlePanel::kTemplate, canvas));
    view_.levelBattlePanel = levelBattlePanel_.get();
    victoryPanel_ =
        std::make_unique<VictoryPanel>(eng::Templates::Instantiate(VictoryPanel::kTemplate, canvas));
    view_.victoryPanel = victoryPanel_.get();
    defeatPanel_ = std::make_unique<DefeatPanel>(eng::Templates::Instantiate(DefeatPanel::kTemplate, canvas));
    view_.defeatPanel = defeatPanel_.get();
    restrainPanel_ =
        std::make_unique<RestrainPanel>(eng::Templates::Instantiate(RestrainPanel::kTemplate, canvas));
    view_.restrainPanel = restrainPanel_.get();
    giftPanel_ = std::make_unique<GiftPanel>(eng::Templates::Instantiate(GiftPanel::kTemplate, game));
    view_.giftPanel = giftPanel_.get();
    shopPanel_ = std::make_unique<ShopPanel>(eng::Templates::Instantiate(ShopPanel::kTemplate, game));
    view_.shopPanel = shopPanel_.get();
    // The shop's chest page, on the shop's root; the shop forwards its steps.
    treasureChestPanel_ = std::make_unique<TreasureChestPanel>(
        eng::Templates::Instantiate(TreasureChestPanel::kTemplate, shopPanel_->root.get()));
    view_.treasureChestPanel = treasureChestPanel_.get();
    TreasureChestPanel* chests = treasureChestPanel_.get();
    shopPanel_->treasureChestPage = {[chests] { chests->StartUp(); }, [chests] { chests->OpenPanel(); },
                                     [chests] { chests->ClosePanel(); }};
    propbarPanel_ =
        std::make_unique<PropbarPanel>(eng::Templates::Instantiate(PropbarPanel::kTemplate, canvas));
    view_.propbarPanel = propbarPanel_.get();
    lotteryPanel_ =
        std::make_unique<LotteryPanel>(eng::Templates::Instantiate(LotteryPanel::kTemplate, game), game);
    view_.lotteryPanel = lotteryPanel_.get();
    signInPanel_ = std::make_unique<SignInPanel>(eng::Templates::Instantiate(SignInPanel::kTemplate, canvas));
    view_.signInPanel = signInPanel_.get();
    dailyTaskPanel_ =
        std::make_unique<DailyTaskPanel>(eng::Templates::Instantiate(DailyTaskPanel::kTemplate, canvas));
    view_.dailyTaskPanel = dailyTaskPanel_.get();
    mainTaskPanel_ =
        std::make_unique<MainTaskPanel>(eng::Templates::Instantiate(MainTaskPanel::kTemplate, canvas));
    view_.mainTaskPanel = mainTaskPanel_.get();
    arenaSignUpPanel_ =
        std::make_unique<ArenaSignUpPanel>(eng::Templates::Instantiate(ArenaSignUpPanel::kTemplate, canvas));
    view_.arenaSignUpPanel = arenaSignUpPanel_.get();
    arenaPanel_ = std::make_unique<ArenaPanel>(eng::Templates::Instantiate(ArenaPanel::kTemplate, canvas));
    view_.arenaPanel = arenaPanel_.get();
    arenaOverPanel_ =
        std::make_unique<ArenaOverPanel>(eng::Templates::Instantiate(ArenaOverPanel::kTemplate, canvas));
    view_.arenaOverPanel = arenaOverPanel_.get();
    buyHeartWindow_ =
        std::make_unique<BuyHeartWindow>(eng::Templates::Instantiate(BuyHeartWindow::kTemplate, canvas));
    view_.buyHeartWindow = buyHeartWindow_.get();
    treasureChestShowResultPanel_ = std::make_unique<TreasureChestShowResultPanel>(
        eng::Templates::Instantiate(TreasureChestShowResultPanel::kTemplate, canvas));
    view_.treasureChestShowResultPanel = treasureChestShowResultPanel_.get();
    achievementPanel_ =
        std::make_unique<AchievementPanel>(eng::Templates::Instantiate(AchievementPanel::kTemplate, game));
    view_.achievementPanel = achievementPanel_.get();
    newAchievementPanel_ = std::make_unique<NewAchievementPanel>(
        eng::Templates::Instantiate(NewAchievementPanel::kTemplate, canvas));
    view_.newAchievementPanel = newAchievementPanel_.get();
    targetFinishWindow_ = std::make_unique<TargetFinishWindow>(
        eng::Templates::Instantiate(TargetFinishWindow::kTemplate, game));
    view_.targetFinishWindow = targetFinishWindow_.get();
    usePropShowPanel_ = std::make_unique<PropbarUseShowPanel>(
        eng::Templates::Instantiate(PropbarUseShowPanel::kTemplate, canvas));
    view_.usePropShowPanel = usePropShowPanel_.get();
    rewardPanel_ = std::make_unique<RewardPanel>(eng::Templates::Instantiate(RewardPanel::kTemplate, canvas));
    view_.rewardPanel = rewardPanel_.get();
}

// ---- start-up ----

// The game's opening, in order.
void GameComposition::StartUp() {
    // The opening story, while it has not been played to its end or skipped.
    if (LocalData::GetInt("story") == 0) {
        if (playStory_)
            StoryPanel::Create(view_.transform.get());
        else
            LocalData::SetInt("story", 1);
    }
    FlyBox::Build(view_.mainScreen.get());
    view_.DailyReset();
    if (achievementPanel_) achievementPanel_->StartUp();
    view_.BuildTouchRipple();
    RunPanelStartUps();
    view_.ScheduleGuideOverlay();
    view_.BuildCurrencyFlyIns();
    view_.InsFuncLockPanel();
    if (gamePanel_ && std::any_of(gamePanel_->profitList.begin(), gamePanel_->profitList.end(),
                                  [](const auto& item) { return !item->isOpen; }))
        BuildProfilePanel();
}

// Start-up steps of the panels, in this order: gamePanel, wantedPanel, levelPanel, transmigrationPanel,
// shopPanel, giftPanel, propbarPanel, lotteryPanel, signInPanel, dailyTaskPanel, mainTaskPanel,
// arenaSignUpPanel, arenaPanel, arenaOverPanel, treasureChestShowResultPanel, newAchievementPanel.
void GameComposition::RunPanelStartUps() {
    if (gamePanel_) gamePanel_->StartUp();
    if (wantedPanel_) wantedPanel_->StartUp();
    if (levelPanel_) levelPanel_->Start();
    if (transmigrationPanel_) transmigrationPanel_->StartUp();
    if (shopPanel_) shopPanel_->StartUp();
    if (giftPanel_) giftPanel_->StartUp();
    if (propbarPanel_) propbarPanel_->StartUp();
    if (lotteryPanel_) lotteryPanel_->StartUp();
    if (dailyTaskPanel_) dailyTaskPanel_->StartUp();
    if (mainTaskPanel_) mainTaskPanel_->StartUp();
    if (arenaSignUpPanel_) arenaSignUpPanel_->StartUp();
    if (arenaPanel_) arenaPanel_->StartUp();
    if (arenaOverPanel_) arenaOverPanel_->StartUp();
    if (treasureChestShowResultPanel_) treasureChestShowResultPanel_->StartUp();
    if (newAchievementPanel_) newAchievementPanel_->StartUp();
}

// The character card, kept while a profit item is locked; it retires itself once every item is open.
void GameComposition::BuildProfilePanel() {
    profilePanel_ = std::make_unique<ProfilePanel>(
        eng::Templates::Instantiate(View::kProfilePanel, view_.transform.get()));
    view_.profilePanel = profilePanel_.get();
    profilePanel_->onRetired = [this] {
        view_.profilePanel = nullptr;
        profilePanel_.reset();
    };
}

// A new day's writes, each until its owner's property exists.
void GameComposition::NewDay() {
    if (arenaPanel_) arenaPanel_->SetNowHeart(View::kFullHearts);
    if (treasureChestPanel_) {
        treasureChestPanel_->SetCommonTCCount(0);
        treasureChestPanel_->SetLuxuryTCCount(0);
    }
    TransmigrationPanel::SetTransmigrationCount(0);
    DailyTaskPanel::NewDay();
    LocalData::SetBool("lotteryFree", true);
}

// ---- entry points ----

void GameComposition::InsFuncLockPanel() {
    const Model* model = Model::instance;
    if (!model) return;
    bool anyLocked = false;
    for (const auto& [id, row] : model->funcUnlockDic) {
        (void)row;
        if (LocalData::GetInt("funcUnlock_" + std::to_string(id)) == 0) anyLocked = true;
    }
    // The unlock announcement, owned by its root: built while a feature of the table is locked.
    if (anyLocked) FuncUnlockPanel::Create(view_.transform.get());
    for (const auto& [id, row] : model->funcUnlockDic) {
        (void)row;
        if (gamePanel_ && LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0)
            gamePanel_->LiftFeatureLock(id);
    }
    // The gift and level tabs are unlocked by the character card, not by a row of the table.
    for (int id : {ProfilePanel::kGiftTabFeature, ProfilePanel::kLevelTabFeature})
        if (gamePanel_ && LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0)
            gamePanel_->LiftFeatureLock(id);
}

// The tutorial overlay, under the View root, while none exists (one hidden at step 14 counts): a segment
// started meanwhile is not shown. The overlay runs itself and ends by destroying its root, which empties
// guidePanel.
void GameComposition::InsGuidePanel() {
    if (!playTutorial_ || view_.guidePanel) return;
    eng::Node* root = eng::Templates::Instantiate(Guide::kTemplate, view_.transform.get());
    view_.guidePanel = root->GetComponent<Guide>();
    if (!view_.guidePanel) {
        eng::log::Error(std::string("GameComposition: ") + Guide::kTemplate + " carries no Guide");
        eng::Destroy(root);
    }
}

// The tutorial reward under the canvas: it runs itself and removes itself after the claim.
void GameComposition::ShowGuideEndRewardPanel() {
    GuideRewardPanel::Create(view_.transform.get());
}

// The offline-income window: built under the canvas if it does not exist, then shown with the seconds away.
// It releases itself when it closes.
void GameComposition::ShowOfflineIncome(int offlineSeconds) {
    if (!offlinePanel_) {
        offlinePanel_ = std::make_unique<OfflinePanel>(
            eng::Templates::Instantiate(View::kOfflinePanel, view_.transform.get()));
        view_.offlinePanel = offlinePanel_.get();
        offlinePanel_->onClosed = [this] {
            view_.offlinePanel = nullptr;
            offlinePanel_.reset();
        };
    }
    offlinePanel_->UpdateShow(offlineSeconds);
}

// ---- per frame ----

// The main screen advances every profit item, then the boss battle its fight.
void GameComposition::Tick() {
    if (gamePanel_) gamePanel_->Tick();
    if (bossBattlePanel_) bossBattlePanel_->Tick();
}

// ---- shutdown ----

// Shutdown steps, in this order: gamePanel, transmigrationPanel, giftPanel, shopPanel, propbarPanel,
// lotteryPanel, signInPanel, dailyTaskPanel, mainTaskPanel.
void GameComposition::Shutdown() {
    RunPanelShutdowns();
}

void GameComposition::RunPanelShutdowns() {
    if (gamePanel_) gamePanel_->Shutdown();
    if (transmigrationPanel_) transmigrationPanel_->Shutdown();
    if (giftPanel_) giftPanel_->Shutdown();
    if (shopPanel_) shopPanel_->Shutdown();
    if (propbarPanel_) propbarPanel_->Shutdown();
    if (dailyTaskPanel_) dailyTaskPanel_->Shutdown();
    if (mainTaskPanel_) mainTaskPanel_->Shutdown();
}

// ---- hooks ----

// The hooks lower layers own, filled while these panels exist.
void GameComposition::FillHooks() {
    GamePanel* game = gamePanel_.get();
    // framework: the pause step's figures go through the wallet, the interstitial's diamonds through the
    // reward popup (which pays them into the wallet as it opens).
    WalletHooks::gold = [game] { return game->Gold(); };
    WalletHooks::diamond = [game] { return game->Diamond(); };
    WalletHooks::power = [game] { return game->Power(); };
    RewardPanel* reward = rewardPanel_.get();
    WalletHooks::payInterstitialDiamonds = [reward](int gems) { reward->OpenPanel(gems); };
    // economy: the main screen's wheel button opens the wheel, and a tab that opens closes it.
    LotteryPanel* lottery = lotteryPanel_.get();
    MainScreenHooks::lotteryBtn = [lottery] { lottery->OpenPanel(); };
    MainScreenHooks::closeLottery = [lottery] {
        if (lottery->transform && lottery->transform->localScale.x == 1) lottery->ClosePanel();
    };
    // economy: the level tab opens and closes the chapter map.
    LevelPanel* map = levelPanel_.get();
    MainScreenHooks::levelTab = [map](bool on) { on ? map->OpenPanel() : map->ClosePanel(); };
    // economy: the bounty board and the arena buttons.
    WantedPanel* board = wantedPanel_.get();
    MainScreenHooks::wantedBtn = [board] { board->OpenPanel(); };
    ArenaPanel* arena = arenaPanel_.get();
    MainScreenHooks::arenaBtn = [arena] { arena->OpenPanel(); };
    // battles: a victory's four or more cards go to the card reveal, whose close hands over to the boss
    // battle.
    TreasureChestShowResultPanel* reveal = treasureChestShowResultPanel_.get();
    BattleHooks::cardReveal = [reveal](const std::vector<std::string>& ids) { reveal->OpenPanel(ids); };
    TreasureChestShowResultPanel::bossHandOver = [] {
        if (BossBattleLink::instance && BossBattleLink::instance->IsOpen())
            BossBattleLink::instance->AfterReward();
    };
    // goals: the chests, the wheel and the achievements pay through the reward popup and the card reveal.
    GoalRewards::diamonds = [reward](int diamonds) { reward->OpenPanel(diamonds); };
    GoalRewards::gold = [reward](const BigNum::Value& gold) { reward->OpenPanel(gold); };
    GoalRewards::cards = [reward](const std::vector<std::string>& ids) { reward->OpenPanel(ids); };
    GoalRewards::revealCards = [reveal](const std::vector<std::string>& ids) { reveal->OpenPanel(ids); };
    // economy: the achievements' bonuses and the goals' buttons and tab.
    AchievementBonus::income = &AchievementPanel::GetAchIncome;
    AchievementBonus::power = &AchievementPanel::GetAchPower;
    MainTaskPanel* mainTask = mainTaskPanel_.get();
    DailyTaskPanel* dailyTask = dailyTaskPanel_.get();
    AchievementPanel* achievements = achievementPanel_.get();
    MainScreenHooks::mainTaskBtn = [mainTask] { mainTask->OpenPanel(); };
    MainScreenHooks::dailyTaskBtn = [dailyTask] { dailyTask->OpenPanel(); };
    MainScreenHooks::achievementTab = [achievements](bool on) {
        on ? achievements->OpenPanel() : achievements->ClosePanel();
    };
}

void GameComposition::ClearHooks() {
    WalletHooks::Clear();
    MainScreenHooks::Clear();
    TreasureChestShowResultPanel::bossHandOver = nullptr;
    BattleHooks::Clear();
    AchievementBonus::income = nullptr;
    AchievementBonus::power = nullptr;
    GoalRewards::Clear();
}
