/*
 * Plays the tutorial as a chain of saved steps. Start makes the first advance; after that, taps go
 * through TapAdvance and Advance to Step. RunStep sets the texts, ApplyType lays out the overlay
 * by the row's type, and GuideScript takes over last, on top of that layout. Delays and the
 * callbacks that carry on the dialog, finger and banner animations hold the serial_ of their step
 * and do nothing once it has changed or ended_ is set. GuideEnd is final: it unhooks the other
 * panels' buttons before destroying the root.
 */
#include "tutorial/GuideConfig.h"

#include <cmath>
#include <stdexcept>

#include "economy/ProfilePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TableReader.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "goals/MainTaskPanel.h"
#include "tutorial/Guide.h"
#include "tutorial/GuideScript.h"
#include "tutorial/PromptPlacement.h"

namespace {

constexpr float kFingerDown = 0.25f;  // world units above the target at the press
constexpr float kFingerPressSeconds = 0.75f;
constexpr float kFingerPulseSeconds = 0.5f;
constexpr float kFingerBackSeconds = 0.5f;
constexpr eng::Vec2 kCrownStart{-256, -35};

void SetShown(const eng::Ref<eng::Node>& node, bool on) {
    if (eng::Node* n = node.get()) n->SetActive(on);
}

// For component refs: switches the whole node the component sits on. A Ref<eng::Node> picks the
// non-template overload above, and an empty ref is skipped.
template <class C>
void SetShown(const eng::Ref<C>& c, bool on) {
    if (C* p = c.get()) p->node()->SetActive(on);
}

void SetShown(eng::Image* image, bool on) {
    if (image && image->node()) image->node()->SetActive(on);
}

}  // namespace

// Throws on a null root, a bad table or, further down, whatever a failed bind raises. Nothing is
// shown or advanced yet; that waits for Start.
GuideConfig::GuideConfig(eng::Node* root, eng::Canvas* sceneCanvas, Guide& overlay)
    : guide(overlay), gameObject(root), transform(root), canvas(sceneCanvas) {
    if (!root) throw std::invalid_argument("GuideConfig needs the overlay's root (got none)");
    LoadTable();

    // The stored step runs again; a stored 5 (the character card) runs the unlock before it again.
    const int g = LocalData::GetInt(kSaveKey);
    // index is the step before the one to run, since RunStep adds 1 first. A saved 7 gives 6 and
    // runs 7; a saved 5 gives 3 and runs 4; a saved 0 stays 0 and runs 1.
    index = g <= 0 ? g : (g == 5 ? 3 : g - 1);

    dialogBg = eng::BindNode(root, "dialogBg");
    desText = &eng::Bind<eng::Text>(root, "dialogBg/des");
    turnGroup = eng::BindNode(root, "dialogBg/turnGroup");
    nameText = &eng::Bind<eng::Text>(root, "dialogBg/turnGroup/nameText");
    sprImg_0 = eng::BindNode(root, "dialogBg/sprImg_0");
    sprImg_1 = eng::BindNode(root, "dialogBg/sprImg_1");
    finger_up = eng::BindNode(root, "finger_up");
    finger_down = eng::BindNode(root, "finger_down");
    jump = eng::BindNode(root, "jump");
    continueText = &eng::Bind<eng::Text>(root, "continueText");
    nullImg = &eng::Bind<eng::Image>(root, "nullImg");
    rectImg = &eng::Bind<eng::Image>(root, "rectLightImg");
    capsuleImg = &eng::Bind<eng::Image>(root, "circleLightImg");
    taskTips = eng::BindNode(root, "taskTips");
    crownImg = &eng::Bind<eng::Image>(root, "taskTips/crownImg");
    ribbonText = &eng::Bind<eng::Text>(root, "taskTips/ribbonImg/ribbonText");
    boardText = &eng::Bind<eng::Text>(root, "taskTips/boardImg/boardText");
    transformBtn = &eng::Bind<eng::Button>(root, "");

    // The skip ends the overlay and keeps the step: an interrupted first segment comes back next start.
    if (auto* label = jump->GetComponentInChildren<eng::Text>(true))
        label->text = eng::Format(kSkipFormat, kSkipWord);
    eng::Bind<eng::Button>(root, "jump").onClick.AddListener([this] { GuideEnd(); }, root);

    ShowFrames(false, false);
    SetShown(taskTips, false);
    transformBtn->onClick.AddListener([this] { OnTransformBtn(); }, root);

    // The first segment ends when the main-task panel closes after step 14.
    if (index <= 13 && View::instance && View::instance->mainTaskPanel) {
        eng::Node* panel = View::instance->mainTaskPanel->transform.get();
        if (eng::Node* close = panel ? panel->Find("closeBtn") : nullptr)
            mainTaskClose_ = close->GetComponent<eng::Button>();
        mainTaskBtn_ = View::instance->mainTaskPanel->btn;
        // The listener ids are kept so that CloseMainTask or RemoveHooks can take the hooks off
        // again; these buttons belong to another panel and can outlive the overlay.
        if (mainTaskClose_)
            mainTaskCloseHook_ = mainTaskClose_->onClick.AddListener([this] { CloseMainTask(); }, root);
        if (mainTaskBtn_)
            mainTaskBtnHook_ = mainTaskBtn_->onClick.AddListener([this] { CloseMainTask(); }, root);
    }
}

GuideConfig::~GuideConfig() = default;

void GuideConfig::LoadTable() {
    // emplace leaves the first row in place when a step repeats, so the failed insert is what
    // reveals the duplicate.
    for (auto& row : TableReader::Read<GuideForm>(kTable)) {
        if (!guideDic.emplace(row.record.step, row.record).second)
            throw ConfigError(TableReader::FileName(kTable), row.line,
                              "step " + std::to_string(row.record.step) + " is given twice");
    }
}

// Throws for an unknown step. During an advance Step catches and logs it; code that runs outside
// an advance looks in guideDic directly instead.
const GuideForm& GuideConfig::Row(int step) const {
    const auto it = guideDic.find(step);
    if (it == guideDic.end())
        throw std::runtime_error(TableReader::FileName(kTable) + " has no step " + std::to_string(step));
    return it->second;
}

const std::string& GuideConfig::TextOf(int id) const {
    const Model* model = Model::instance;
    if (!model || !model->lanDic.count(id))
        throw std::runtime_error("the language table has no text " + std::to_string(id));
    return model->lanDic.at(id);
}

void GuideConfig::Start() {
    if (ended_) return;
    guide.FillScreen();
    if (finger_up && !finger_up->activeSelf()) finger_up->SetActive(true);
    Step();
}

// ---- the advance ----

void GuideConfig::Step() {
    // The catch keeps a faulty row or script entry from reaching the caller. index and the saved
    // step have already moved on by then and are not rolled back.
    if (ended_) return;
    try {
        RunStep();
    } catch (const std::exception& e) {
        eng::log::Error("GuideConfig: step " + std::to_string(index) + " stopped: " + e.what());
    }
}

void GuideConfig::RunStep() {
    // Bumped before anything else, so delays and animation callbacks still pending from the
    // previous step find a different number and drop out.
    ++serial_;
    index += 1;
    // Saved before the row is even looked up: if the game stops during this step, the next start
    // runs the same step again.
    LocalData::SetInt(kSaveKey, index);
    // Panels opened since the last step may lie above the overlay; as last sibling it is drawn
    // over the others again.
    if (eng::Node* root = transform.get()) root->SetAsLastSibling();

    const GuideForm& row = Row(index);
    if (row.desc != 0) {
        desText->text = TextOf(row.desc);
        continueText->text = TextOf(row.desc);
    } else {
        desText->text = TextOf(0);
        continueText->text = kTapToGoOn;
    }
    ApplyType(row);
    // A segment end has destroyed the overlay: nothing of it is touched any more.
    if (ended_) return;
    // Must come before the script entry, which may start a finger of its own for this step;
    // killing afterwards would remove that one too.
    KillFingers();
    GuideScript::Run(*this, index);
}

void GuideConfig::ApplyType(const GuideForm& row) {
    // The serial check only guards the completion callbacks. A typing tween left running would
    // keep writing the old line into desText, so both tweens are stopped here.
    slide_.Kill();
    typing_.Kill();
    switch (row.type) {
        case 0:
            SetShown(dialogBg, false);
            ShowContinueText(true);
            SetContinueY(kPromptY);
            ShowFrames(false, false);
            SetButton(false);
            break;
        case 1:
        case 2: {
            const bool first = row.type == 1;
            SetShown(dialogBg, true);
            ShowContinueText(false);
            ShowFrames(false, false);
            SetButton(false);
            const Model* model = Model::instance;
            // Row type 1 is speaker 0 and type 2 is speaker 1 in profitDic. With no such entry the
            // label keeps its former name.
            const int speaker = first ? 0 : 1;
            if (model && model->profitDic.count(speaker))
                nameText->text = TextOf(model->profitDic.at(speaker).name);
            SetShown(sprImg_0, first);
            SetShown(sprImg_1, !first);
            // The mirrored group moves the name to the other side; the mirrored label reads the right way.
            const eng::Vec3 scale = first ? eng::Vec3{1, 1, 1} : eng::Vec3{-1, 1, 1};
            turnGroup->localScale = scale;
            nameText->node()->localScale = scale;
            StartDiglogBGAnim(row.type);
            break;
        }
        case 3:
            SetShown(dialogBg, false);
            ShowContinueText(false);
            ShowFrames(false, false);
            SetButton(true);
            break;
        case 8:
            SetShown(dialogBg, true);
            // A slide killed on the way would leave the dialog off centre. The overlay button is
            // not touched here and stays as the previous step left it.
            if (dialogBg) dialogBg->anchoredPosition.x = 0;
            ShowContinueText(true);
            continueText->text = kTapToGoOn;
            ShowFrames(false, false);
            break;
        case 9: {
            // Worked out before GuideEnd so that the save needs no member afterwards. A segment
            // ending at step 20 saves 21; the next overlay then starts with index 20 and runs 21.
            const int next = index + 1;
            GuideEnd();
            LocalData::SetInt(kSaveKey, next);
            break;
        }
        default:
            SetShown(dialogBg, false);
            ShowContinueText(true);
            break;
    }
}

// ---- taps and delays ----

bool GuideConfig::TapTaken() {
    // Marks a tap by its frame. Of two calls in frame 120 the first gets false and the second
    // true; a call in frame 121 gets false again.
    const int64_t frame = eng::Engine::HasCurrent() ? eng::Time::frameCount() : -2;
    if (frame == tapFrame_) return true;
    tapFrame_ = frame;
    return false;
}

void GuideConfig::TapAdvance(float delay, std::function<bool()> ready) {
    // ended_ is tested first, so a finished overlay does not mark the frame. The mark is set even
    // when the advance is delayed or ready later refuses it.
    if (ended_ || TapTaken()) return;
    if (delay <= 0)
        Advance(ready);
    else
        AfterInStep(delay, [this, ready = std::move(ready)] { Advance(ready); });
}

void GuideConfig::Advance(const std::function<bool()>& ready) {
    // The next step could not take its tap: this step is focused again.
    if (ready && !ready()) index -= 1;
    Step();
}

void GuideConfig::AfterInStep(float seconds, std::function<void()> action) {
    if (ended_) return;
    // Copied now and compared when the time is up; comparing index instead would miss a step that
    // was run again under the same number.
    const int serial = serial_;
    Tool::instance().Delay(
        seconds,
        [this, serial, action = std::move(action)] {
            if (ended_ || serial != serial_) return;
            action();
        },
        transform.get());
}

void GuideConfig::OnTransformBtn() {
    if (ended_) return;
    // A missing row is ignored here, not thrown, because a button click does not run inside Step's
    // catch.
    const auto it = guideDic.find(index);
    if (it == guideDic.end()) return;
    switch (it->second.type) {
        case 0:
        case 8:
            if (index == kWheelStep)
                TapAdvance(kWheelDelay);
            else
                TapAdvance();
            break;
        case 1:
        case 2:
            // The first tap on a line still being typed only completes it; the next one advances.
            // TapTaken uses up the completing tap, so a second handler in the same frame cannot
            // advance with it.
            if (showTextOver)
                TapAdvance();
            else if (!TapTaken())
                CompleteDiglogBGAnim();
            break;
        default:
            break;
    }
}

// ---- dialog ----

void GuideConfig::StartDiglogBGAnim(int type) {
    // RunStep has already put the full line in the label; it is emptied so that the text does not
    // show during the slide.
    desText->text.clear();
    showTextOver = false;
    const float w = static_cast<float>(eng::Screen::width());
    // Speaker 1 comes in from the left and speaker 2 from the right. At a screen width of 1080 the
    // dialog starts at x -1080 or 1080 and slides to 0.
    dialogBg->anchoredPosition = {type == 1 ? -w : w, 0};
    const int serial = serial_;
    slide_ = eng::tw::DOAnchorPosX(dialogBg.get(), 0.f, kSlideSeconds)
                 .SetLink(transform.get())
                 .OnComplete([this, serial] {
                     if (ended_ || serial != serial_) return;
                     // ApplyType switched the button off, so taps count only from here, once the
                     // dialog has arrived.
                     SetButton(true);
                     showTextOver = false;
                     const std::string& full = TextOf(Row(index).desc);
                     // A line of 40 units takes 40 * 0.05 = 2 s. RunStep looked up the same text
                     // id earlier in this step.
                     const float seconds = static_cast<float>(eng::utf::Utf16Length(full)) * kTypeSeconds;
                     typing_ = eng::tw::DOText(desText.get(), full, seconds, true)
                                   .SetLink(transform.get())
                                   .OnComplete([this, serial] {
                                       if (!ended_ && serial == serial_) showTextOver = true;
                                   });
                 });
}

void GuideConfig::CompleteDiglogBGAnim() {
    // Both tweens stop before the label is written, or the typing would overwrite the full text on
    // its next update.
    slide_.Kill();
    typing_.Kill();
    if (dialogBg) dialogBg->anchoredPosition.x = 0;
    const auto it = guideDic.find(index);
    desText->text = TextOf(it != guideDic.end() ? it->second.desc : 0);
    showTextOver = true;
}

// ---- finger ----

void GuideConfig::KillFingers() {
    for (const auto& f : {finger_up, finger_down}) {
        if (eng::Node* n = f.get()) {
            // The finger loop continues from tween to tween, so ending the tweens on both nodes
            // ends the loop.
            eng::tw::KillAll(n);
            n->SetActive(false);
        }
    }
}

void GuideConfig::StartFingerAnim(eng::Node* fingerTarget, float waitTime, eng::Vec3 offset) {
    if (!fingerTarget || ended_) return;
    // A second call within one step has the same serial_, so the earlier loop must be stopped
    // here.
    KillFingers();
    fingerTarget_ = fingerTarget;
    // The resting point, kept in initUp and initDown, is where phase 2 returns to. It is fixed
    // now, while the press height is read from the target on each round.
    const eng::Vec3 rest = fingerTarget->position() + offset;
    finger_up->SetPosition(rest);
    finger_down->SetPosition(rest);
    initUp = rest;
    initDown = rest;
    if (waitTime <= 0)
        FingerAnim(0);
    else
        AfterInStep(waitTime, [this] { FingerAnim(0); });
}

// One round lasts 1.75 s: phase 0 lowers the raised finger for 0.75 s, phase 1 shows the pressed
// one for 0.5 s, and any other value lifts it back for 0.5 s and starts over. The loop ends by
// itself when a finger or the target is gone.
void GuideConfig::FingerAnim(int phase) {
    eng::Node* up = finger_up.get();
    eng::Node* down = finger_down.get();
    eng::Node* aim = fingerTarget_.get();
    if (ended_ || !up || !down || !aim) return;
    const int serial = serial_;
    auto next = [this, serial](int p) {
        return [this, serial, p] {
            if (!ended_ && serial == serial_) FingerAnim(p);
        };
    };
    eng::Node* root = transform.get();
    switch (phase) {
        case 0: {
            up->SetActive(true);
            down->SetActive(false);
            const float y = aim->position().y + kFingerDown;
            eng::tw::DOMoveY(up, y, kFingerPressSeconds).SetEase(eng::Ease::Linear).SetLink(root);
            // The hidden finger makes the same move, so the swap in phase 1 happens on the spot.
            // It also carries the callback to the next phase.
            eng::tw::DOMoveY(down, y, kFingerPressSeconds)
                .SetEase(eng::Ease::Linear)
                .SetLink(root)
                .OnComplete(next(1));
            break;
        }
        case 1:
            up->SetActive(false);
            down->SetActive(true);
            // The previous round left the scale at 1.01; without the reset the pulse would have
            // nothing to grow.
            down->localScale = {1, 1, 1};
            eng::tw::DOScale(down, 1.01f, kFingerPulseSeconds).SetLink(root).OnComplete(next(2));
            break;
        default:
            up->SetActive(true);
            down->SetActive(false);
            eng::tw::DOMoveY(up, initUp.y, kFingerBackSeconds).SetEase(eng::Ease::Linear).SetLink(root);
            eng::tw::DOMoveY(down, initDown.y, kFingerBackSeconds)
                .SetEase(eng::Ease::Linear)
                .SetLink(root)
                .OnComplete(next(0));
            break;
    }
}

// ---- banner and crown ----

void GuideConfig::StartTpisAnim() {
    eng::Node* tips = taskTips.get();
    eng::Node* root = transform.get();
    if (!tips || ended_) return;
    tips->SetActive(true);
    tips->localScale = {1, 0, 1};
    eng::tw::DOScaleY(tips, 1.f, 0.1f).SetDelay(0.1f).SetLink(root);
    // The banner's contents start at scale 0 and pop up only in the end callback, when the width
    // has finished growing.
    for (eng::Node* n : {ribbonText->node(), boardText->node(), crownImg->node()}) n->localScale = {0, 0, 0};
    tips->sizeDelta.x = 0;

    const int serial = serial_;
    auto end = [this, serial] {
        if (ended_ || serial != serial_) return;
        for (eng::Node* n : {ribbonText->node(), boardText->node(), crownImg->node()})
            eng::tw::DOScale(n, 1.f, 0.15f).SetEase(eng::Ease::OutBack).SetLink(transform.get());
        SetButton(true);
        ShowContinueText(true);
    };
    // A width of 1080 gives floor(1080 / 35) = 30 ticks: the banner ends 1050 wide after about
    // half a second.
    const int ticks = static_cast<int>(std::floor(static_cast<float>(eng::Screen::width()) / kBannerStep));
    // A screen narrower than one tick still ends the banner, or the step could never go on.
    if (ticks <= 0 || !Controller::instance) {
        end();
        return;
    }
    eng::Ref<eng::Node> banner(tips);
    bannerTicks_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        ticks, 1.f / 60.f,
        [banner] {
            if (eng::Node* b = banner.get()) b->sizeDelta.x += kBannerStep;
        },
        end, root));
}

void GuideConfig::MoveToTarget(eng::Node* flightTarget) {
    eng::Node* crown = crownImg ? crownImg->node() : nullptr;
    if (!crown || !flightTarget || ended_) return;
    // The banner sets this scale to 0 and a landing shrinks it to 0 again, so it is restored
    // before each flight.
    crown->localScale = {1, 1, 1};
    crown->anchoredPosition = kCrownStart;
    crown->SetActive(true);
    Move(flightTarget);
}

void GuideConfig::Move(eng::Node* flightTarget) {
    eng::Node* crown = crownImg->node();
    crown->SetAsLastSibling();
    crownImg->SetNativeSize();
    eng::Ref<eng::Node> aim(flightTarget);
    eng::Ref<eng::Node> crownRef(crown);
    // The goal is the target's position at take-off; a target that moves meanwhile is not
    // followed. Both ends are held as refs because either may be destroyed during the flight.
    eng::tw::DOMove(crown, flightTarget->position(), 0.5f)
        .SetLink(transform.get())
        .OnComplete([this, aim, crownRef] {
            if (ended_) return;
            if (eng::Node* c = crownRef.get()) eng::tw::DOScale(c, 0.f, 0.05f).SetLink(transform.get());
            if (eng::Node* a = aim.get()) Tool::instance().ScaleWarn(a, 1.15f, 0.15f);
        });
}

// ---- hooks ----

void GuideConfig::CloseMainTask() {
    if (ended_) return;
    // Either button may fire, so both hooks go at once and one closing gives one advance. An id of
    // 0 means no hook.
    if (mainTaskClose_) mainTaskClose_->onClick.RemoveListener(mainTaskCloseHook_);
    if (mainTaskBtn_) mainTaskBtn_->onClick.RemoveListener(mainTaskBtnHook_);
    mainTaskCloseHook_ = mainTaskBtnHook_ = 0;
    TapAdvance();
}

void GuideConfig::HookProfilePanel() {
    if (ended_) return;
    // Step 5 can run more than once on the same overlay; dropping the former hook first keeps one
    // click from calling the handler twice.
    if (profileBtn_) profileBtn_->onClick.RemoveListener(profileHook_);
    profileHook_ = 0;
    profileBtn_ = nullptr;
    ProfilePanel* card = View::instance ? View::instance->profilePanel : nullptr;
    eng::Node* root = card ? card->root.get() : nullptr;
    auto* button = root ? root->GetComponent<eng::Button>() : nullptr;
    if (!button) throw std::runtime_error("the character card has no button");
    profileBtn_ = button;
    profileHook_ = button->onClick.AddListener([this] { ProfilePanelClick(); }, transform.get());
}

void GuideConfig::ProfilePanelClick() {
    if (ended_) return;
    SetButton(true);
    ProfilePanel* card = View::instance ? View::instance->profilePanel : nullptr;
    // Until the alpha reaches 1 the click is ignored and the hook stays, so a later click can
    // still advance.
    if (!card || !card->ct || card->ct->color.a < 1) return;
    if (profileBtn_) profileBtn_->onClick.RemoveListener(profileHook_);
    profileHook_ = 0;
    TapAdvance();
}

void GuideConfig::RemoveHooks() {
    if (mainTaskClose_) mainTaskClose_->onClick.RemoveListener(mainTaskCloseHook_);
    if (mainTaskBtn_) mainTaskBtn_->onClick.RemoveListener(mainTaskBtnHook_);
    if (profileBtn_) profileBtn_->onClick.RemoveListener(profileHook_);
    mainTaskCloseHook_ = mainTaskBtnHook_ = profileHook_ = 0;
}

// ---- small parts ----

void GuideConfig::ShowFrames(bool rect, bool circle) {
    SetShown(rectImg, rect);
    SetShown(capsuleImg, circle);
}

void GuideConfig::SetButton(bool enabled) {
    if (transformBtn) transformBtn->interactable = enabled;
}

void GuideConfig::ShowContinueText(bool on) {
    SetShown(continueText, on);
}

void GuideConfig::SetContinueY(float y) {
    // Remembered apart from the label's own position, which FitContinueText may change.
    continueY_ = y;
    if (continueText) continueText->node()->anchoredPosition = {0, y};
}

void GuideConfig::FitContinueText() {
    auto fit = [this] {
        eng::Node* overlay = transform.get();
        eng::Image* lit = target.get();
        if (!overlay || !lit || !continueText) return;
        // Measured from continueY_, not from the label's present place, so the second pass does
        // not add its shift to the first.
        continueText->node()->anchoredPosition.y =
            PromptPlacement::FreeY(*overlay, *continueText, lit->node(), continueY_);
    };
    fit();
    AfterInStep(kPanelSettle, fit);
}

void GuideConfig::HideOverlay() {
    // Only deactivated: the machine lives on, so the main-task hooks can still bring the next
    // advance.
    if (eng::Node* root = transform.get()) root->SetActive(false);
}

void GuideConfig::GuideEnd() {
    if (ended_) return;
    // Set before the clean-up, so that callbacks set off by it, or a second call, return at once.
    ended_ = true;
    RemoveHooks();
    if (Controller::instance) Controller::instance->StopCoroutine(bannerTicks_);
    // Last: every tween, delay and tick of the overlay is tied to its root and dies with it.
    if (eng::Node* root = gameObject.get()) eng::Destroy(root);
}
