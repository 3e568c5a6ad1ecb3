#include "framework/View.h"

#include "economy/GamePanel.h"
#include "economy/GiftPanel.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "economy/ShopPanel.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Services.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/Controller.h"
#include "framework/CurrencyAnim.h"
#include "framework/EventCenter.h"
#include "framework/LocalData.h"
#include "framework/Model.h"
#include "framework/PromptBanner.h"
#include "framework/Tool.h"

View* View::instance = nullptr;

namespace {

// The template's name: the instance name without any "(Clone)".
std::string TemplateName(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
    return name;
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

View::View(eng::Node* canvas) {
    if (!canvas) throw std::invalid_argument("View needs the game canvas to build on (got none)");
    instance = this;
    transform = canvas;
    BuildMask();
    if (Controller::instance) {
        Controller::instance->RegisterCommand(Command::OpenPanel, this);
        Controller::instance->RegisterCommand(Command::ClosePanel, this);
    }
    gray = eng::MaterialCatalog::Load(kGray);
    BuildResidentPanels();
}

View::~View() {
    *alive_ = false;
    if (Controller::instance)
        for (auto& [cmd, handlers] : Controller::instance->commandDic) std::erase(handlers, static_cast<ICommand*>(this));
    EventCenter::RemoveAllOf(this);
    if (instance == this) instance = nullptr;
}

int View::TodayKey() { return eng::Clock::Current().LocalNow().DateKey(); }

// ---- construction ----

void View::BuildMask() {
    eng::Node* m = eng::Templates::Instantiate(kMask, transform.get());
    m->sizeDelta = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    // Shown only behind an open panel: until then it is out of the canvas and at scale 0.
    m->SetParent(nullptr);
    m->localScale = {0, 0, 0};
    mask = m;
}

// The resident panels, in build order: a panel later in the list is drawn above an earlier one under the same
// parent. Each row instantiates the template under its parent (the canvas, or the main screen) and builds the panel
// on the new root; the game panel's row also sets `mainScreen`. The rows, in order: gamePanel, transmigrationPanel,
// wantedPanel, wantedDetialPanel, levelPanel, bossBattlePanel, levelBattlePanel, victoryPanel, defeatPanel,
// restrainPanel, giftPanel, shopPanel, propbarPanel, lotteryPanel, signInPanel, dailyTaskPanel, mainTaskPanel,
// arenaSignUpPanel, arenaPanel, arenaOverPanel, buyHeartWindow, treasureChestShowResultPanel, achievementPanel,
// newAchievementPanel, targetFinishWindow, usePropShowPanel, rewardPanel. Each feature adds its row when it lands.
void View::BuildResidentPanels() {
    eng::Node* game = eng::Templates::Instantiate(GamePanel::kTemplate, transform.get());
    mainScreen = game;
    gamePanel = std::make_unique<GamePanel>(game);
    giftPanel = std::make_unique<GiftPanel>(eng::Templates::Instantiate(GiftPanel::kTemplate, game));
    shopPanel = std::make_unique<ShopPanel>(eng::Templates::Instantiate(ShopPanel::kTemplate, game));
}

// ---- start-up ----

void View::StartUp() {
    // The opening story and the flying box join here, before the daily reset.
    DailyReset();
    // The achievements' start-up step joins here (before the touch ripple and the other panels).
    BuildTouchRipple();
    RunPanelStartUps();
    auto alive = alive_;
    Tool::instance().Delay(
        0.1f,
        [this, alive] {
            if (*alive && LocalData::GetInt("guide") <= kGuideOverlayLast) InsGuidePanel();
        },
        transform.get());
    BuildCurrencyFlyIns();
    InsFuncLockPanel();
    if (gamePanel && std::any_of(gamePanel->profitList.begin(), gamePanel->profitList.end(),
                                 [](const auto& item) { return !item->isOpen; }))
        profilePanel = std::make_unique<ProfilePanel>(eng::Templates::Instantiate(kProfilePanel, transform.get()));
}

// Start-up steps of the panels, in this order: gamePanel, wantedPanel, levelPanel, transmigrationPanel, shopPanel,
// giftPanel, propbarPanel, lotteryPanel, signInPanel, dailyTaskPanel, mainTaskPanel, arenaSignUpPanel, arenaPanel,
// arenaOverPanel, treasureChestShowResultPanel, newAchievementPanel.
void View::RunPanelStartUps() {
    if (gamePanel) gamePanel->StartUp();
    if (shopPanel) shopPanel->StartUp();
    if (giftPanel) giftPanel->StartUp();
}

// Once per start-up, before the panels' start-up steps so that they see the new day's values. The day is the whole
// local date (yyyymmdd): a start on the same day of the month in another month is a new day too. An older stored
// day-of-month number (1..31) never equals a date key, so it simply counts as another day.
void View::DailyReset() {
    const int today = TodayKey();
    if (LocalData::GetInt("nowDayTime") == today) return;
    // Each counter is written here until its owner's property exists.
    LocalData::SetInt("arenaHeart", kFullHearts);
    LocalData::SetInt("commonTCCount", 0);
    LocalData::SetInt("luxuryTCCount", 0);
    LocalData::SetInt("transmigrationCount", 0);
    LocalData::SetBool("isInitDailyTask", false);
    LocalData::SetBool("lotteryFree", true);
    LocalData::SetInt("nowDayTime", today);
}

void View::BuildTouchRipple() {
    eng::Node* clickNode = eng::Templates::Instantiate(kClick, transform.get());
    click = clickNode->GetComponent<eng::ParticleEffect>();
    if (!click) eng::log::Error(std::string(kClick) + " has no particle effect on its root");
    eng::Node* ptc = eng::Templates::Instantiate(kClickPtc, transform.get());
    clickPtc = ptc;
    clickEff_1 = &eng::Bind<eng::Image>(ptc, "img_1");
    clickEff_2 = &eng::Bind<eng::Image>(ptc, "img_2");
    // Parked far off-screen until the first press.
    const float h = static_cast<float>(eng::Screen::height());
    ptc->SetPosition({h, h, 0});
    mainCamera = eng::Camera::main();
}

void View::BuildCurrencyFlyIns() {
    eng::Node* top = mainScreen.get();
    if (!top) return;  // the wallet counters live on the main screen
    goldAnim = std::make_unique<CurrencyAnim>(eng::BindNode(top, "top/gold"), CurrencyAnim::Currency::goldAnim);
    diamondAnim =
        std::make_unique<CurrencyAnim>(eng::BindNode(top, "top/diamond"), CurrencyAnim::Currency::diamondAnim);
}

void View::InsFuncLockPanel() {
    const Model* model = Model::instance;
    if (!model) return;
    bool anyLocked = false;
    for (const auto& [id, row] : model->funcUnlockDic) {
        (void)row;
        if (LocalData::GetInt("funcUnlock_" + std::to_string(id)) == 0) anyLocked = true;
    }
    // The unlock announcement joins here: it is built while anyLocked.
    (void)anyLocked;
    for (const auto& [id, row] : model->funcUnlockDic) {
        (void)row;
        if (LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0) LiftFeatureLock(id);
    }
    // The gift and level tabs are unlocked by the character card, not by a row of the table.
    for (int id : {ProfilePanel::kGiftTabFeature, ProfilePanel::kLevelTabFeature})
        if (LocalData::GetInt("funcUnlock_" + std::to_string(id)) != 0) LiftFeatureLock(id);
}

// The main screen's lock covers: id 0 the transmigration, 3 the shop (and the card button), 4 the prize wheel,
// 100 the gift tab, 101 the level tab. Other ids change nothing.
void View::LiftFeatureLock(int featureId) {
    GamePanel* game = gamePanel.get();
    if (!game) return;
    auto lift = [](eng::Ref<eng::Node>& cover) {
        if (eng::Node* n = cover.get()) eng::Destroy(n);
    };
    switch (featureId) {
        case 0: lift(game->btnLock_transmigration); break;
        case 3:
            lift(game->btnLock_shop);
            if (game->propBtnRT) game->propBtnRT->localScale = {1, 1, 1};
            break;
        case 4:
            if (game->lotteryBtn) game->lotteryBtn->localScale = {1, 1, 1};
            break;
        case ProfilePanel::kGiftTabFeature: lift(game->btnLock_gift); break;
        case ProfilePanel::kLevelTabFeature: lift(game->btnLock_level); break;
        default: break;
    }
}

// The tutorial overlay joins here ("Prefab/guide", kept as guidePanel).
void View::InsGuidePanel() {}

// The tutorial reward joins here ("Prefab/Submodule/guideRewardPanel", it runs itself).
void View::ShowGuideEndRewardPanel() {}

// ---- per frame ----

void View::Tick() {
    if (gamePanel) gamePanel->Tick();
    // The boss battle's per-frame step joins here.
    eng::EventSystem& input = eng::EventSystem::Current();
    if (input.WasPressedThisFrame(0)) PlayTouchRipple(input.PointerPosition(0));
}

void View::PlayTouchRipple(eng::Vec2 screenPoint) {
    if (!clickEff_1 || !clickEff_2 || !clickPtc) return;
    eng::Image* ring1 = clickEff_1.get();
    eng::Image* ring2 = clickEff_2.get();
    eng::tw::Rewind(ring1);
    eng::tw::Rewind(ring2);
    eng::tw::Rewind(ring1->node());
    eng::tw::Rewind(ring2->node());
    const eng::Camera* cam = mainCamera ? mainCamera.get() : eng::Camera::main();
    eng::Vec3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    world.z = 0;
    clickPtc->SetPosition(world);
    if (click) click->node()->SetPosition(world);
    ring1->node()->localScale = {0.5f, 0.5f, 0};
    ring1->color = {1, 1, 1, 0.5f};
    ring2->node()->localScale = {0, 0, 0};
    ring2->color = {1, 1, 1, 1};
    eng::tw::DOScale(ring1->node(), 1.f, 0.7f);
    eng::tw::DOScale(ring2->node(), 0.7f, 0.7f);
    eng::tw::DOFade(ring1, 0.f, 0.3f).SetDelay(0.4f);
    eng::tw::DOFade(ring2, 0.f, 0.3f).SetDelay(0.4f);
    if (click) {
        if (click->isPlaying()) click->Clear();
        click->Play();
    }
}

// ---- resume ----

eng::RoutineStep View::ResumeRoutine(bool pause) {
    if (pause) absenceOpen_ = true;
    auto alive = alive_;
    bool waited = false;
    return [this, alive, pause, waited]() mutable -> eng::Wait {
        if (!waited) {
            waited = true;
            return eng::Wait::EndOfFrame();
        }
        if (*alive && !pause) HandleResume();
        return eng::Wait::Done();
    };
}

void View::HandleResume() {
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    LocalData::SetTime("loginTime", now);
    if (LocalData::GetInt("guide") <= kGuidePaid) return;
    if (!absenceOpen_) return;  // this absence was paid already
    absenceOpen_ = false;
    const int offlineSeconds = ClampToInt(LocalData::SecondsSince("offlineTime", now));
    if (!Model::instance) throw std::logic_error("View resume: the Model must be built before the game resumes");
    if (offlineSeconds >= Model::instance->GlobalInt("offlineIncomeMin")) ShowOfflineIncome(offlineSeconds);
    EventCenter::Broadcast(EventName::OffLineTime, offlineSeconds);
}

// The offline-income window joins here: built under the canvas if it does not exist ("Prefab/offlinePanel"), then
// shown with the seconds away.
void View::ShowOfflineIncome(int /*offlineSeconds*/) {}

// ---- shutdown ----

void View::Shutdown() { RunPanelShutdowns(); }

// Shutdown steps, in this order: gamePanel, transmigrationPanel, giftPanel, shopPanel, propbarPanel, lotteryPanel,
// signInPanel, dailyTaskPanel, mainTaskPanel.
void View::RunPanelShutdowns() {
    if (gamePanel) gamePanel->Shutdown();
    if (giftPanel) giftPanel->Shutdown();
    if (shopPanel) shopPanel->Shutdown();
}

// ---- panels ----

void View::OpenPanel(eng::Node* panel, OpenType type) {
    if (!panel || !panel->IsAlive()) {
        eng::log::Error("View::OpenPanel: no panel given (or it was destroyed)");
        return;
    }
    if (mask) {
        eng::Node* m = mask.get();
        // Detach first, so that the panel's index is read among its siblings without the mask.
        m->SetParent(nullptr);
        m->SetParent(panel->parent());
        m->SetSiblingIndex(panel->GetSiblingIndex());
        if (!(m->localScale == eng::Vec3{1, 1, 1})) m->localScale = {1, 1, 1};
    }
    OpenAnim(panel, type);
    if (!IsOpen(panel)) openPanelList.emplace_back(panel);
    eng::Services::Analytics().Track("OpenPanel", {{"name", TemplateName(panel->name)}});
}

void View::ClosePanel(eng::Node* panel, CloseType type) {
    if (!panel || !panel->IsAlive()) {
        eng::log::Error("View::ClosePanel: no panel given (or it was destroyed)");
        return;
    }
    CloseAnim(panel, type);
    // Destroyed panels leave the list too: they can never be closed again.
    std::erase_if(openPanelList, [panel](const eng::Ref<eng::Node>& r) { return !r || r.get() == panel; });
    if (mask) {
        eng::Node* m = mask.get();
        m->SetParent(nullptr);
        if (!openPanelList.empty()) {
            eng::Node* top = openPanelList.back().get();
            m->SetParent(top->parent());
            m->SetSiblingIndex(top->GetSiblingIndex());
            m->anchoredPosition = {0, 0};
            m->localScale = {1, 1, 1};
        } else {
            m->localScale = {0, 0, 0};
        }
    }
    EventCenter::Broadcast(EventName::ClosePanel);
}

bool View::IsOpen(const eng::Node* panel) const {
    return panel && std::any_of(openPanelList.begin(), openPanelList.end(),
                                [panel](const eng::Ref<eng::Node>& r) { return r.get() == panel; });
}

void View::Excute(const Notifier& notifier) {
    switch (notifier.cmd) {
        case Command::ClosePanel: ClosePanel(notifier.PanelNode(), CloseType::Type_1); break;
        case Command::OpenPanel: OpenPanel(notifier.PanelNode(), OpenType::Type_1); break;
    }
}

// ---- prompt banners ----

void View::ShowPromptBanner(std::string des, float delay) {
    auto alive = alive_;
    Tool::instance().Delay(
        delay,
        [this, alive, des = std::move(des)] {
            if (!*alive) return;
            PromptBanner* banner = TakeBanner();
            banner->UpdateShow(des, [this, alive, banner] {
                if (*alive) promptBannerList.push_back(banner);
            });
        },
        transform.get());
}

PromptBanner* View::TakeBanner() {
    // Banners whose object went with its canvas are dropped from the pool.
    std::erase_if(promptBannerList, [](PromptBanner* b) { return !b->root; });
    if (!promptBannerList.empty()) {
        PromptBanner* b = promptBannerList.front();
        promptBannerList.erase(promptBannerList.begin());
        return b;
    }
    eng::Node* root = eng::Templates::Instantiate(PromptBanner::kTemplate, transform.get());
    banners_.push_back(std::make_unique<PromptBanner>(root));
    return banners_.back().get();
}
