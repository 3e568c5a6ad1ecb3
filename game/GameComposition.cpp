#include "game/GameComposition.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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
#include "battles/arena/ArenaRules.h"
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
#include "tutorial/GuideSegments.h"
#include "tutorial/StoryPanel.h"

namespace {

// Where a resident panel's template is instantiated.
enum class Under { Canvas, MainScreen, Shop };

// Rows without a start-up step.
constexpr int kNoStartUp = -1;

// One row of the resident-panel table: the panel's class (and so its template, P::kTemplate), its parent, the
// View field that points at it, its start-up step and its place in the start-up order, its shutdown step.
struct ResidentRow {
    Under under;
    int startOrder;
    // The game panel's root is also View::mainScreen, set before the panel is built.
    bool isMainScreen;
    const char* templ;
    std::function<GameComposition::Resident(View&, eng::Node* root)> build;
};

template <class P>
ResidentRow Row(P* View::*field, Under under, int startOrder = kNoStartUp, void (P::*startUp)() = nullptr,
                void (P::*shutdown)() = nullptr) {
    return {under, startOrder, false, P::kTemplate, [=](View& view, eng::Node* root) {
                std::shared_ptr<P> panel;
                // The wheel also takes the main screen it sits on.
                if constexpr (std::is_constructible_v<P, eng::Node*>)
                    panel = std::make_shared<P>(root);
                else
                    panel = std::make_shared<P>(root, view.mainScreen.get());
                view.*field = panel.get();
                GameComposition::Resident r;
                r.clearField = [&view, field] { view.*field = nullptr; };
                P* p = panel.get();
                if (startUp) r.startUp = [p, startUp] { (p->*startUp)(); };
                if (shutdown) r.shutdown = [p, shutdown] { (p->*shutdown)(); };
                r.startOrder = startOrder;
                r.panel = std::move(panel);
                return r;
            }};
}

// The resident panels, in build order: a panel later in the table is drawn above an earlier one under the same
// parent, and the panels are destroyed in the reverse order. The start-up steps run in their own order (the
// column of numbers), after the opening story, the flying box, the daily reset and the achievements' start-up;
// the shutdown steps in build order.
std::vector<ResidentRow> ResidentTable() {
    auto game = Row(&View::gamePanel, Under::Canvas, 0, &GamePanel::StartUp, &GamePanel::Shutdown);
    game.isMainScreen = true;
    return {
        game,
        Row(&View::transmigrationPanel, Under::MainScreen, 3, &TransmigrationPanel::StartUp,
            &TransmigrationPanel::Shutdown),
        Row(&View::wantedPanel, Under::MainScreen, 1, &WantedPanel::StartUp),
        Row(&View::wantedDetialPanel, Under::Canvas),
        Row(&View::levelPanel, Under::MainScreen, 2, &LevelPanel::Start),
        Row(&View::bossBattlePanel, Under::Canvas),
        Row(&View::levelBattlePanel, Under::Canvas),
        Row(&View::victoryPanel, Under::Canvas),
        Row(&View::defeatPanel, Under::Canvas),
        Row(&View::restrainPanel, Under::Canvas),
        Row(&View::giftPanel, Under::MainScreen, 5, &GiftPanel::StartUp, &GiftPanel::Shutdown),
        Row(&View::shopPanel, Under::MainScreen, 4, &ShopPanel::StartUp, &ShopPanel::Shutdown),
        // The shop's chest page, on the shop's root; the shop forwards its steps (FillHooks).
        Row(&View::treasureChestPanel, Under::Shop),
        Row(&View::propbarPanel, Under::Canvas, 6, &PropbarPanel::StartUp, &PropbarPanel::Shutdown),
        Row(&View::lotteryPanel, Under::MainScreen, 7, &LotteryPanel::StartUp),
        Row(&View::signInPanel, Under::Canvas),
        Row(&View::dailyTaskPanel, Under::Canvas, 8, &DailyTaskPanel::StartUp, &DailyTaskPanel::Shutdown),
        Row(&View::mainTaskPanel, Under::Canvas, 9, &MainTaskPanel::StartUp, &MainTaskPanel::Shutdown),
        Row(&View::arenaSignUpPanel, Under::Canvas, 10, &ArenaSignUpPanel::StartUp),
        Row(&View::arenaPanel, Under::Canvas, 11, &ArenaPanel::StartUp),
        Row(&View::arenaOverPanel, Under::Canvas, 12, &ArenaOverPanel::StartUp),
        Row(&View::buyHeartWindow, Under::Canvas),
        Row(&View::treasureChestShowResultPanel, Under::Canvas, 13, &TreasureChestShowResultPanel::StartUp),
        // The achievements' start-up runs earlier, before the other panels' (GameComposition::StartUp).
        Row(&View::achievementPanel, Under::MainScreen),
        Row(&View::newAchievementPanel, Under::Canvas, 14, &NewAchievementPanel::StartUp),
        Row(&View::targetFinishWindow, Under::MainScreen),
        Row(&View::usePropShowPanel, Under::Canvas),
        Row(&View::rewardPanel, Under::Canvas),
    };
}

}  // namespace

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
    for (auto it = residents_.rbegin(); it != residents_.rend(); ++it) {
        it->clearField();
        it->panel.reset();
    }
}

void GameComposition::Install(bool playStory, bool playTutorial) {
    playStory_ = playStory;
    playTutorial_ = playTutorial;
    View::composer = [](View& view) -> std::unique_ptr<ViewComposition> {
        return std::make_unique<GameComposition>(view);
    };
}

// ---- construction ----

void GameComposition::BuildResidentPanels() {
    for (const ResidentRow& row : ResidentTable()) {
        eng::Node* parent = view_.transform.get();
        if (row.under == Under::MainScreen) parent = view_.mainScreen.get();
        if (row.under == Under::Shop) parent = view_.shopPanel->root.get();
        eng::Node* root = eng::Templates::Instantiate(row.templ, parent);
        if (row.isMainScreen) view_.mainScreen = root;
        residents_.push_back(row.build(view_, root));
    }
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
    // A later tutorial segment left by quitting is never shown again: it counts as passed.
    GuideSegments::SettleInterrupted();
    FlyBox::Build(view_.mainScreen.get());
    view_.DailyReset();
    if (view_.achievementPanel) view_.achievementPanel->StartUp();
    view_.BuildTouchRipple();
    RunPanelStartUps();
    view_.ScheduleGuideOverlay();
    view_.BuildCurrencyFlyIns();
    view_.InsFuncLockPanel();
    if (view_.gamePanel && std::any_of(view_.gamePanel->profitList.begin(), view_.gamePanel->profitList.end(),
                                       [](const auto& item) { return !item->isOpen; }))
        BuildProfilePanel();
}

// The panels' start-up steps, in the table's start-up order.
void GameComposition::RunPanelStartUps() {
    std::vector<const Resident*> steps;
    for (const Resident& r : residents_)
        if (r.startUp) steps.push_back(&r);
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Resident* a, const Resident* b) { return a->startOrder < b->startOrder; });
    for (const Resident* r : steps) r->startUp();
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
    if (view_.arenaPanel) view_.arenaPanel->SetNowHeart(ArenaRules::kFullHearts);
    if (view_.treasureChestPanel) {
        view_.treasureChestPanel->SetCommonTCCount(0);
        view_.treasureChestPanel->SetLuxuryTCCount(0);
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
        if (view_.gamePanel && LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0)
            view_.gamePanel->LiftFeatureLock(id);
    }
    // The gift and level tabs are unlocked by the character card, not by a row of the table.
    for (int id : {ProfilePanel::kGiftTabFeature, ProfilePanel::kLevelTabFeature})
        if (view_.gamePanel && LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0)
            view_.gamePanel->LiftFeatureLock(id);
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
    if (view_.gamePanel) view_.gamePanel->Tick();
    if (view_.bossBattlePanel) view_.bossBattlePanel->Tick();
}

// ---- shutdown ----

// The panels' shutdown steps, in build order.
void GameComposition::Shutdown() {
    RunPanelShutdowns();
}

void GameComposition::RunPanelShutdowns() {
    for (const Resident& r : residents_)
        if (r.shutdown) r.shutdown();
}

// ---- hooks ----

// The hooks lower layers own, filled while these panels exist.
void GameComposition::FillHooks() {
    GamePanel* game = view_.gamePanel;
    // framework: the pause step's figures go through the wallet, the interstitial's diamonds through the
    // reward popup (which pays them into the wallet as it opens).
    WalletHooks::gold = [game] { return game->Gold(); };
    WalletHooks::diamond = [game] { return game->Diamond(); };
    WalletHooks::power = [game] { return game->Power(); };
    RewardPanel* reward = view_.rewardPanel;
    WalletHooks::payInterstitialDiamonds = [reward](int gems) { reward->OpenPanel(gems); };
    // economy: the main screen's wheel button opens the wheel, and a tab that opens closes it.
    LotteryPanel* lottery = view_.lotteryPanel;
    MainScreenHooks::lotteryBtn = [lottery] { lottery->OpenPanel(); };
    MainScreenHooks::closeLottery = [lottery] {
        if (lottery->transform && lottery->transform->localScale.x == 1) lottery->ClosePanel();
    };
    // economy: the level tab opens and closes the chapter map.
    LevelPanel* map = view_.levelPanel;
    MainScreenHooks::levelTab = [map](bool on) { on ? map->OpenPanel() : map->ClosePanel(); };
    // economy: the bounty board and the arena buttons.
    WantedPanel* board = view_.wantedPanel;
    MainScreenHooks::wantedBtn = [board] { board->OpenPanel(); };
    ArenaPanel* arena = view_.arenaPanel;
    MainScreenHooks::arenaBtn = [arena] { arena->OpenPanel(); };
    // battles: a victory's four or more cards (owned since the victory) go to the card reveal, whose close
    // hands over to the boss battle.
    TreasureChestShowResultPanel* reveal = view_.treasureChestShowResultPanel;
    BattleHooks::cardReveal = [reveal](const std::vector<std::string>& ids) {
        reveal->OpenPanel(ids, TreasureChestShowResultPanel::Grant::ownedAlready);
    };
    TreasureChestShowResultPanel::bossHandOver = [] {
        if (BossBattleLink::instance && BossBattleLink::instance->IsOpen())
            BossBattleLink::instance->AfterReward();
    };
    // economy: the shop forwards its chest page's steps.
    TreasureChestPanel* chests = view_.treasureChestPanel;
    view_.shopPanel->treasureChestPage = {[chests] { chests->StartUp(); }, [chests] { chests->OpenPanel(); },
                                          [chests] { chests->ClosePanel(); }};
    // goals: the chests, the wheel and the achievements pay through the reward popup and the card reveal.
    GoalRewards::diamonds = [reward](int diamonds) { reward->OpenPanel(diamonds); };
    GoalRewards::gold = [reward](const BigNum::Value& gold) { reward->OpenPanel(gold); };
    GoalRewards::cards = [reward](const std::vector<std::string>& ids) { reward->OpenPanel(ids); };
    GoalRewards::revealCards = [reveal](const std::vector<std::string>& ids) { reveal->OpenPanel(ids); };
    // economy: the achievements' bonuses and the goals' buttons and tab.
    AchievementBonus::income = &AchievementPanel::GetAchIncome;
    AchievementBonus::power = &AchievementPanel::GetAchPower;
    MainTaskPanel* mainTask = view_.mainTaskPanel;
    DailyTaskPanel* dailyTask = view_.dailyTaskPanel;
    AchievementPanel* achievements = view_.achievementPanel;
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
