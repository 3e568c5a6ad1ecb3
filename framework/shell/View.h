#pragma once
// The panel manager of the game scene and the registry of its resident panels, reached as View::instance.
// The Controller builds it on the game canvas, runs its start-up step at start, its per-frame step every
// frame and its shutdown step when the game ends, and starts its resume routine on every resume.
//
// Panels are shown and hidden through View:
//     View::instance->OpenPanel(root, PanelAnim::OpenType::Type_1);    // mask behind it, "OpenPanel"
//     reported View::instance->ClosePanel(root, PanelAnim::CloseType::Type_1);  // mask re-seated, ClosePanel
//     broadcast View::instance->ShowPromptBanner(Model::instance->GetLanguage(344), 0.2f);
// A panel counts as open while it is in openPanelList (several features pause while any panel is open).
//
// View builds no panel itself: the game's composition (a ViewComposition made by View::composer, installed at
// boot by game/) builds the resident panels in their order, sets the panel fields below and runs their
// start-up, per-frame and shutdown steps. A field is a plain pointer to a forward-declared class, read only
// by code of that panel's subsystem or above; it is null while the panel does not exist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/res/Material.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "framework/shell/ICommand.h"
#include "framework/shell/PanelAnim.h"
#include "framework/shell/ViewComposition.h"

class AchievementPanel;
class ArenaOverPanel;
class ArenaPanel;
class ArenaSignUpPanel;
class BossBattlePanel;
class BuyHeartWindow;
class CurrencyAnim;
class DailyTaskPanel;
class DefeatPanel;
class GamePanel;
class Guide;
class GiftPanel;
class LevelBattlePanel;
class LevelPanel;
class LotteryPanel;
class MainTaskPanel;
class NewAchievementPanel;
class ProfilePanel;
class PromptBanner;
class RestrainPanel;
class RewardPanel;
class PropbarPanel;
class OfflinePanel;
class SignInPanel;
class PropbarUseShowPanel;
class ShopPanel;
class TreasureChestPanel;
class TreasureChestShowResultPanel;
class VictoryPanel;
class WantedDetialPanel;
class WantedPanel;
class TargetFinishWindow;
class TransmigrationPanel;

class View final : public PanelAnim, public ICommand {
  public:
    static View* instance;
    // Makes the game's composition for a new View (set at boot; unset, View builds no panel).
    static inline std::function<std::unique_ptr<ViewComposition>(View&)> composer;

    // Builds the dim mask, registers with Controller::instance for OpenPanel and ClosePanel (when a host
    // exists), loads the grey material and builds the resident panels. canvas: the game canvas (the View
    // root).
    explicit View(eng::Node* canvas);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- the scene host's calls ----
    // The game's opening, run by the composition: story, flying box, daily reset, panel start-ups, tutorial
    // starter, currency fly-ins, feature locks, character card.
    void StartUp();
    // Per frame: the composition's steps (the main screen and the boss battle advance); a press plays the
    // touch ripple.
    void Tick();
    // Lets the panels release what they hold (event listeners) before the game ends.
    void Shutdown();
    // The resume routine: at the end of the frame, when `pause` is false, stores the login time and, once the
    // tutorial has passed step 18, pays the time away (offline window, OffLineTime broadcast). An absence is
    // credited once: a second resume with no pause between them pays and broadcasts nothing. Started with
    // true (the pause), it only opens the next absence.
    eng::RoutineStep ResumeRoutine(bool pause);

    // ---- panels ----
    void OpenPanel(eng::Node* panel, OpenType type);
    void ClosePanel(eng::Node* panel, CloseType type);
    bool IsOpen(const eng::Node* panel) const;
    bool AnyPanelOpen() const { return !openPanelList.empty(); }
    // Shows `des` on a pooled banner after `delay` seconds.
    void ShowPromptBanner(std::string des, float delay);

    // Commands from the scene host: OpenPanel opens with Type_1, ClosePanel closes with Type_1.
    void Excute(const Notifier& notifier) override;
    const char* TypeName() const override { return "View"; }

    // Builds the tutorial overlay if it does not exist.
    void InsGuidePanel();
    // Builds the unlock announcement while a feature is locked and lifts the main screen's locks of the
    // others.
    void InsFuncLockPanel();
    // Builds the tutorial reward panel (it runs itself).
    void ShowGuideEndRewardPanel();
    // Opens the offline-income window for `offlineSeconds` away.
    void ShowOfflineIncome(int offlineSeconds);

    // ---- the pieces of the opening the composition runs in its order ----
    // Once per start-up, before the panels' start-up steps: a new local date (yyyymmdd) runs the
    // composition's NewDay writes, then stores the day.
    void DailyReset();
    void BuildTouchRipple();
    // The coin and diamond fly-ins onto the main screen's counters (needs mainScreen).
    void BuildCurrencyFlyIns();
    // Schedules the tutorial overlay 0.1 s from now while the saved step is at most kGuideOverlayLast.
    void ScheduleGuideOverlay();

    // ---- fields read by every feature ----
    eng::Ref<eng::Node> transform;                   // the game canvas
    eng::Ref<eng::Node> mask;                        // the shared dim mask
    std::vector<eng::Ref<eng::Node>> openPanelList;  // oldest first, each at most once
    eng::MaterialPtr gray;                           // "Material/UIGray": locked or spent items
    // The scene object of the main screen (gamePanel): parent of the panels that live on the main screen.
    eng::Ref<eng::Node> mainScreen;

    // Resident panels, in build order (set by the composition, which owns them).
    GamePanel* gamePanel = nullptr;
    TransmigrationPanel* transmigrationPanel = nullptr;
    WantedPanel* wantedPanel = nullptr;
    WantedDetialPanel* wantedDetialPanel = nullptr;
    LevelPanel* levelPanel = nullptr;
    BossBattlePanel* bossBattlePanel = nullptr;
    LevelBattlePanel* levelBattlePanel = nullptr;
    VictoryPanel* victoryPanel = nullptr;
    DefeatPanel* defeatPanel = nullptr;
    RestrainPanel* restrainPanel = nullptr;
    GiftPanel* giftPanel = nullptr;
    ShopPanel* shopPanel = nullptr;
    LotteryPanel* lotteryPanel = nullptr;
    DailyTaskPanel* dailyTaskPanel = nullptr;
    MainTaskPanel* mainTaskPanel = nullptr;
    ArenaSignUpPanel* arenaSignUpPanel = nullptr;
    ArenaPanel* arenaPanel = nullptr;
    ArenaOverPanel* arenaOverPanel = nullptr;
    BuyHeartWindow* buyHeartWindow = nullptr;
    TreasureChestShowResultPanel* treasureChestShowResultPanel = nullptr;
    AchievementPanel* achievementPanel = nullptr;
    NewAchievementPanel* newAchievementPanel = nullptr;
    // The shop's chest page (built by the composition on the shop's root).
    TreasureChestPanel* treasureChestPanel = nullptr;
    TargetFinishWindow* targetFinishWindow = nullptr;
    PropbarPanel* propbarPanel = nullptr;
    SignInPanel* signInPanel = nullptr;
    PropbarUseShowPanel* usePropShowPanel = nullptr;
    RewardPanel* rewardPanel = nullptr;

    // Pop-ups built later. The character card: built by the start-up step while a profit item is locked, gone
    // once every item is open (its owner clears the field).
    ProfilePanel* profilePanel = nullptr;
    // The offline-income window while it shows (it clears the field when it closes).
    OfflinePanel* offlinePanel = nullptr;
    // The tutorial overlay while it exists (hidden at step 14 too); reads empty once its root is destroyed.
    eng::Ref<Guide> guidePanel;

    std::unique_ptr<CurrencyAnim> goldAnim;
    std::unique_ptr<CurrencyAnim> diamondAnim;

    // Touch ripple.
    eng::Ref<eng::ParticleEffect> click;
    eng::Ref<eng::Node> clickPtc;
    eng::Ref<eng::Image> clickEff_1;
    eng::Ref<eng::Image> clickEff_2;
    eng::Ref<eng::Camera> mainCamera;

    // Idle prompt banners, first idle first (every banner ever built is owned by View).
    std::vector<PromptBanner*> promptBannerList;

    // ---- templates ----
    static constexpr const char* kMask = "Prefab/mask";
    static constexpr const char* kGray = "Material/UIGray";
    static constexpr const char* kClick = "Effect/click";
    static constexpr const char* kClickPtc = "Effect/clickPtc";
    static constexpr const char* kStoryPanel = "Prefab/storyPanel";
    static constexpr const char* kFlyBox = "Prefab/Submodule/flyBox";
    static constexpr const char* kProfilePanel = "Prefab/profilePanel";
    static constexpr const char* kFuncUnlockPanel = "Prefab/Submodule/funcUnlockPanel";
    static constexpr const char* kGuide = "Prefab/guide";
    static constexpr const char* kGuideRewardPanel = "Prefab/Submodule/guideRewardPanel";
    static constexpr const char* kOfflinePanel = "Prefab/offlinePanel";

    // Tutorial steps: the overlay is built at start-up up to this step; offline income is paid above
    // kGuidePaid.
    static constexpr int kGuideOverlayLast = 14;
    static constexpr int kGuidePaid = 18;

    // The day key of the daily reset: the day the game is on as yyyymmdd (GameDay::Today).
    static int TodayKey();
    // The moment last seen ("offlineTime") and the online time are brought up to date this often during play,
    // so a killed game loses at most this much online time and is never paid for its own play as time away.
    static constexpr int64_t kSessionCheckpointSeconds = 10;

  private:
    void BuildMask();
    void PlayTouchRipple(eng::Vec2 screenPoint);
    void HandleResume();
    void CheckpointSession();
    PromptBanner* TakeBanner();

    std::unique_ptr<ViewComposition> composition_;

    std::vector<std::unique_ptr<PromptBanner>> banners_;
    // An absence not yet credited: the one since the last game (at construction) or since the latest pause. A
    // resume credits it and closes it, so a second resume without a pause between pays nothing.
    bool absenceOpen_ = true;
    // Between a resume that stored the login time and the next pause; the UTC second of the last checkpoint.
    bool sessionOpen_ = false;
    int64_t lastCheckpoint_ = 0;
    // Read by delayed callbacks: false once this View is gone.
    eng::Liveness alive_;
};
