#pragma once
// The prestige step. Once the lifetime gold ("totalGold") reaches "transmigrationGold" the player may
// transmigrate: every profit item's income multiplier is multiplied by a rate worked out from the honour on
// offer and the honour held, the honour on offer is added to the honour held, the threshold moves up and a
// cool-down starts. Nothing is reset. A rewarded video multiplies the rate by "reincarnatedADs"; the
// cool-down ends early for diamonds, or by a video while the day's count is 1.
//
// A resident panel on the main screen, opened and closed by the main screen's transmigration tab.
// Saved: "honor", "transmigrationGold", "transmigrationTotalRate", "transmigrationCount",
// "transmigrationTime", "transmigrationCountDay", "transmigrationAdAccelTime".
#include <array>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"

class TransmigrationPanel {
  public:
    // root: an instance of kTemplate under the main screen. Throws eng::ResourceError naming a missing part.
    explicit TransmigrationPanel(eng::Node* root);
    ~TransmigrationPanel();
    TransmigrationPanel(const TransmigrationPanel&) = delete;
    TransmigrationPanel& operator=(const TransmigrationPanel&) = delete;

    // Restores the cool-down and sizes the effect area (after the daily reset).
    void StartUp();
    // Removes the gold listener (the offline-time listener stays while the panel lives).
    void Shutdown();
    // The main screen's tab: works out the offer and plays the entry animation.
    void OpenPanel();
    void ClosePanel();

    static int TransmigrationCount();
    static void SetTransmigrationCount(int value);
    const BigNum::Value& Honor() const { return honor; }
    // Stores the honour held and shows it.
    void SetHonor(const BigNum::Value& value);

    // A transmigration: type 0 ordinary, 1 paid by a rewarded video.
    void TsgReward(int type);
    void AdReward();
    void AdRewardRemoveCooling();
    // UpdateGold: the main button's state, the red dots and (while open) the texts.
    void UpdateGoldHandler(const BigNum::Value& gold);
    // OffLineTime: the cool-down is worked out again from the time of the transmigration.
    void CalculateCoolingTime(int seconds);
    // Restores or starts the cool-down from "transmigrationTime" (only while the count is not 0).
    void CoolingTime();
    void RemoveCooling();
    // The diamond price of ending the cool-down now.
    int CoolingPrice() const;
    // The removal button: diamonds (count other than 1) or a video (count 1).
    void OnCoolingBtn();
    bool CoolingShown() const;
    bool IsPanelOpen() const;

    // transPower = transmigrationTotalRate ^ 0.03, finite for any saved rate.
    static float TransPowerOf(const BigNum::Value& totalRate);
    // The count after a transmigration from count c with n price entries: min(c + 1, n - 1) + 1.
    static int NextCount(int count, int n);

    // Read by every profit item's power and by the main screen's tabs.
    static inline float transPower = 1;
    static inline bool isInTransmigrationAnim = false;

    BigNum::Value getHonor{0, 0};
    BigNum::Value honor{0, 0};
    std::vector<float> spendCount;
    BigNum::Value incomeRate{0, 0};
    int coolingTimer = 0;
    eng::RoutineHandle countdown{};
    bool countdownRunning = false;
    int hour = 0, min = 0, sec = 0;

    // ---- parts ----
    eng::Ref<eng::Node> root, view, up, center, down, scrollView;
    eng::Ref<eng::CanvasGroup> downCanvasGroup, centerCanvasGroup;
    eng::Ref<eng::Node> canTransmigrationgGroup, goldShortageGroup;
    eng::Ref<eng::Text> curHonorText, incomeTotalText, needGoldText, incomeAddText, getHonorText;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> btnLightImg;
    eng::Ref<eng::Node> chooseWindow;
    eng::Ref<eng::Node> coolingGroup;
    eng::Ref<eng::Text> coolingTimeText, adBtnText;
    eng::Ref<eng::Node> adImg, diamondImg;
    eng::Ref<eng::Node> princeGroup;
    eng::Ref<eng::CanvasGroup> original, white;
    std::array<eng::Ref<eng::Image>, 6> figureImgs;  // prince, right wing, left wing; then their white copies
    eng::Ref<eng::Image> maskImg, lightImg, downLightImg;
    std::array<eng::Ref<eng::Image>, 6> streamers;
    std::array<eng::Ref<eng::Image>, 3> feathers;

    static constexpr const char* kTemplate = "Prefab/transmigrationPanel";

  private:
    void WorkOutOffer();
    void ShowRate();
    void StopCountdown();
    void Tick();
    void EntryAnim();
    void ResetFigure();
    void PlayTransmigrationAnim();
    void AnimStep8();
    void AnimStep9();
    void AnimStep10();
    void Streamer(size_t i);
    void KillPanelTweens();

    eng::Tween btnLight_;
    bool streamersOn_ = false;
    eng::Liveness alive_;
};
