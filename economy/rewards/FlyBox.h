#pragma once
// The flying box: while at least five profit items are open it crosses the main screen from right to left on
// a wave. A tap on a normal box pays a minute of the current income; an ad box (drawn at random, never after
// three normal ones in a run) asks for a rewarded video that pays five minutes. After each flight or tap it
// waits 60 s.
//
// Built by the start-up step under the main screen (FlyBox::Build); nothing keeps a reference: the box
// belongs to its root and lives through its listener and its timers. Its start timer is single: arming it
// cancels the one pending. Written for nothing to read: "flyBoxTime", "AdFlyBox", "flyBoxReceiveCount".
#include "engine/anim/SkeletonFigure.h"
#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/foundations/BigNum.h"

class FlyBox {
  public:
    // root: an instance of kTemplate under the main screen (a button and a figure on the root). Puts it at
    // child position 5, parks it at the right edge, listens to UserShowFlyBox and arms the first start for 5
    // s.
    explicit FlyBox(eng::Node* root);
    ~FlyBox();
    FlyBox(const FlyBox&) = delete;
    FlyBox& operator=(const FlyBox&) = delete;

    // Instantiates kTemplate under `mainScreen` and builds a box owned by its root; returns it (valid until
    // the root is destroyed).
    static FlyBox* Build(eng::Node* mainScreen);
    // The box built on that root, or null.
    static FlyBox* Of(eng::Node* root);

    // The start timer's target: flies when five items are open (else stays parked until the next broadcast).
    void Play();
    // UserShowFlyBox: a level-up button has just become unaffordable.
    void ShowFlyBox();
    // The tap.
    void OnClick();
    // The video of an ad box paid.
    void AdReward();

    eng::Ref<eng::Node> root;
    eng::Vec2 initPos{0, 0};
    BigNum::Value income{0, 0};
    bool isShowing = false;
    bool isCooling = false;
    eng::Ref<eng::SkeletonFigure> sg;
    eng::RoutineHandle flight;
    eng::Tween coolingTween;
    int commonBoxCount = 0;
    bool isAd = false;
    float speedX = kSpeedX;
    float speedY = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/flyBox";
    static constexpr const char* kNormalSkeleton = "SkeletonData/normalReward";
    static constexpr const char* kAdSkeleton = "SkeletonData/adReward";
    static constexpr int kChildPosition = 5;
    static constexpr int kItemsNeeded = 5;
    static constexpr float kFirstStart = 5;
    static constexpr float kWait = 60;
    static constexpr int kIncomeSeconds = 60;
    static constexpr float kAdFactor = 5;
    static constexpr float kSpeedX = 4.5f;
    static constexpr float kTick = 0.02f;
    static constexpr float kWave = 150;

  private:
    void Arm(float seconds);
    void Step();
    void StopFlight();
    void Park();
    static int OpenItems();
};
