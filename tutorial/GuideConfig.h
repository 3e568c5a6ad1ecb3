#pragma once
// The tutorial's step machine, owned by the overlay (Guide) on the root of "Prefab/guide". It reads its own
// copy of "Data/guide", resumes at the saved step "guide" and runs one step per advance: it saves the step,
// shows the row's text (a prompt, or a dialog line typed out by one of two speakers), applies the row's
// presentation type and then the step's script entry (GuideScript), which lights one control of another
// panel and says how the step goes on.
//
// Everything the machine starts (delays, tweens, the banner's ticks, the finger loop, the hooks on other
// panels' buttons) is tied to the overlay's root, so nothing of it acts once the overlay is gone. One tap
// gives at most one advance, whichever of the overlay button and the pass-through sees it first, and a
// delayed advance runs only when no advance came between its scheduling and its time.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/GuideForm.h"

class Guide;

class GuideConfig {
  public:
    // root: the overlay's root; canvas: the scene canvas (kept, not otherwise used); guide: the overlay.
    // Reads "Data/guide" (a step given twice is an error naming the line) and binds the template's parts.
    GuideConfig(eng::Node* root, eng::Canvas* canvas, Guide& guide);
    ~GuideConfig();
    GuideConfig(const GuideConfig&) = delete;
    GuideConfig& operator=(const GuideConfig&) = delete;

    // Before the overlay's first frame: the screen filled, the raised finger shown, the first advance.
    void Start();
    // One advance: index + 1 saved as "guide", the row's texts and presentation, then the script entry. A
    // missing row, text or target logs an error and stops this advance ("guide" already holds the step).
    void Step();
    // Ends the overlay: the hooks on other panels removed, the root destroyed. Later calls do nothing.
    void GuideEnd();

    // The click of the overlay button, by the present row's type: 0 and 8 advance (at step 501 0.75 s
    // later), 1 and 2 advance once the line is shown in full and otherwise complete it.
    void OnTransformBtn();
    // Hooked on the main-task panel's "closeBtn" and "btn" while the first segment runs.
    void CloseMainTask();
    // Hooked on the character card's button by step 5: advances once the card's hint is fully shown.
    void ProfilePanelClick();
    // The crown flies from the banner to `target` (step 13).
    void MoveToTarget(eng::Node* target);

    // ---- what the script uses ----
    // An advance caused by a tap, at once or `delay` seconds later: refused when this tap already advanced
    // (or scheduled an advance); a delayed one runs only if no advance came in between. With `ready`, the
    // advance goes ahead only when it holds, and the same step runs again otherwise.
    void TapAdvance(float delay = 0, std::function<bool()> ready = {});
    // Runs `action` `seconds` from now while the overlay lives and the step has not moved on.
    void AfterInStep(float seconds, std::function<void()> action);
    // The finger on `target`: at once, or after `waitTime` seconds; offset in world units.
    void StartFingerAnim(eng::Node* target, float waitTime, eng::Vec3 offset);
    // The task-tips banner opens and grows; at its end the overlay button is enabled (step 12).
    void StartTpisAnim();
    void ShowFrames(bool rect, bool circle);
    void SetButton(bool enabled);
    void ShowContinueText(bool on);
    void SetContinueY(float y);
    // Keeps the prompt off the lit panel's content (PromptPlacement): now, and again once an opening panel has
    // settled.
    void FitContinueText();
    // Adds the hooks of step 5 to the character card's button.
    void HookProfilePanel();
    // The overlay's root deactivated (step 14): it neither draws nor takes taps, but still counts as there.
    void HideOverlay();
    bool Ended() const { return ended_; }
    int Serial() const { return serial_; }

    // ---- fields ----
    std::map<int, GuideForm> guideDic;
    eng::Ref<eng::Node> dialogBg;
    eng::Ref<eng::Node> finger_up, finger_down;
    eng::Ref<eng::Text> desText;
    Guide& guide;
    eng::Ref<eng::Node> jump;
    eng::Ref<eng::Node> gameObject;
    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Text> continueText;
    eng::Ref<eng::Image> nullImg;
    eng::Ref<eng::Button> transformBtn;
    eng::Ref<eng::Node> turnGroup;
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Node> sprImg_0, sprImg_1;
    // The frames that Guide::FocusOn places and sizes (children of the root: they live as long as this).
    eng::Image* rectImg = nullptr;     // "rectLightImg"
    eng::Image* capsuleImg = nullptr;  // "circleLightImg"
    eng::Ref<eng::Node> taskTips;
    eng::Ref<eng::Image> crownImg;
    eng::Ref<eng::Text> ribbonText, boardText;
    bool showTextOver = false;
    int index = 0;
    eng::Ref<eng::Image> target;
    eng::Vec3 initUp{}, initDown{};
    eng::Ref<eng::Canvas> canvas;

    static constexpr const char* kTable = "Data/guide";
    static constexpr const char* kSaveKey = "guide";
    static constexpr const char* kSkipFormat = "{0} >> ";
    static constexpr const char* kSkipWord = "跳过";
    static constexpr const char* kTapToGoOn = "点击继续";
    // Seconds per typed character (16-bit units), of the dialog slide, of the finger's phases.
    static constexpr float kTypeSeconds = 0.05f;
    static constexpr float kSlideSeconds = 0.5f;
    // The wheel step waits this long after the overlay button's tap.
    static constexpr int kWheelStep = 501;
    static constexpr float kWheelDelay = 0.75f;
    // Each banner tick widens the banner this much (canvas units), 1/60 s apart.
    static constexpr float kBannerStep = 35;
    static constexpr float kPromptY = 410;
    // An opening panel's animation is over by then.
    static constexpr float kPanelSettle = 0.4f;

  private:
    void LoadTable();
    void RunStep();
    void ApplyType(const GuideForm& row);
    void StartDiglogBGAnim(int type);
    void CompleteDiglogBGAnim();
    void FingerAnim(int phase);
    void KillFingers();
    void Move(eng::Node* target);
    void RemoveHooks();
    const GuideForm& Row(int step) const;
    const std::string& TextOf(int id) const;
    // True when this frame's tap has already advanced the machine (or scheduled its advance); otherwise
    // marks it taken.
    bool TapTaken();
    void Advance(const std::function<bool()>& ready);

    bool ended_ = false;
    // The prompt's row as its step gave it, before any move off the lit panel's content.
    float continueY_ = kPromptY;
    // Counts advances: a delayed advance carries the count it was scheduled at.
    int serial_ = 0;
    int64_t tapFrame_ = -1;
    eng::Ref<eng::Node> fingerTarget_;
    eng::Ref<eng::Button> mainTaskClose_, mainTaskBtn_, profileBtn_;
    eng::ListenerId mainTaskCloseHook_ = 0, mainTaskBtnHook_ = 0, profileHook_ = 0;
    eng::Tween typing_, slide_;
    eng::RoutineHandle bannerTicks_{};
};
