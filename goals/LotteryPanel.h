#pragma once
// The prize wheel: six prize slots from "Data/draw" (gold as seconds of income, or diamonds). A spin draws a
// slot by weight, turns the plate onto it over 3 s and pays through the reward popup; a cool-down of "drawCD"
// seconds follows. The first spin of the day is free ("lotteryFree", set by the daily reset), later ones cost
// a video. While the wheel is ready the main screen's wheel button plays an attract animation every 15 s.
// Saved: "incomeCoolingTime" (seconds left, 0 to "drawCD"; older saves may hold a negative value),
// "lotteryFree".
#include <array>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/IncomeRate.h"

class LotteryPanel {
  public:
    // root: an instance of kTemplate under the main screen; mainScreen: the main screen's root (its wheel
    // button).
    LotteryPanel(eng::Node* root, eng::Node* mainScreen);
    ~LotteryPanel();
    LotteryPanel(const LotteryPanel&) = delete;
    LotteryPanel& operator=(const LotteryPanel&) = delete;

    // Starts the attract routine and the saved cool-down; listens to OffLineTime.
    void StartUp();
    void OpenPanel();
    // The main screen's tabs close the wheel: the band stops, a turning plate ends its turn hidden and pays.
    void ClosePanel();
    // The reward of the spin's video.
    void AdReward();
    // Seconds away lower the cool-down (no floor); a clock set back (negative seconds) changes nothing.
    void CalculateCoolingTime(int offlineTime);

    int CoolingTime() const;
    void SetCoolingTime(int value);

    // The slot whose window (weights before it, that + its own] holds a; the last key when none does.
    static int PickSlot(const std::map<int, IncomeRate>& rates, int a);
    // The plate's turn that brings `slot` under the pointer.
    static float TurnFor(int slot, int slotCount, int circles) {
        return static_cast<float>(circles * 360 + (slotCount > 0 ? 360 / slotCount : 0) * slot);
    }

    eng::Ref<eng::Node> transform;
    int hour = 0, min = 0, sec = 0;
    int rewardIndex = 0;
    bool isRunning = false;
    float angle = 0;
    int circle = 2;
    int drawCD = 0;
    eng::Ref<eng::Text> coolingTimeText, btnText;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Node> adImg;
    eng::Ref<eng::Image> btnLightImg;
    eng::Ref<eng::Node> plate, gearImg, bandImg;
    std::array<eng::Ref<eng::Image>, 6> rewardImgs;
    std::array<eng::Ref<eng::Text>, 6> rewardTexts;
    eng::Ref<eng::Node> gamePanelLotteryImg, gamePanelPlateImg;

    static constexpr const char* kTemplate = "Prefab/Submodule/lotteryPanel";
    static constexpr int kSlots = 6;

  private:
    void OnSpinBtn();
    void OnCloseBtn();
    void RunPlate();
    void OnPlateStopped();
    void Reward();
    void ChangeReward();
    void ChangeView();
    void StartCountdown(int seconds);
    void StopCountdown();
    void OnCountdownTick();
    void PlayGameLotteryBtnAnim();

    eng::RoutineHandle countdown_{};
    eng::RoutineHandle attract_{};
};
