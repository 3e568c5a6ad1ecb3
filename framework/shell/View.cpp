#include "framework/shell/View.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/platform/Services.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/GameDay.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/OfflineIncome.h"
#include "framework/shell/PromptBanner.h"
#include "framework/shell/SessionTime.h"
#include "framework/tools/CurrencyAnim.h"
#include "framework/tools/Tool.h"

View* View::instance = nullptr;

namespace {

// The template's name: the instance name without any "(Clone)".
std::string TemplateName(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
    return name;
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
    if (composer) composition_ = composer(*this);
}

View::~View() {
    alive_.End();
    if (Controller::instance)
        for (auto& [cmd, handlers] : Controller::instance->commandDic)
            std::erase(handlers, static_cast<ICommand*>(this));
    EventCenter::RemoveAllOf(this);
    if (instance == this) instance = nullptr;
}

int View::TodayKey() {
    return GameDay::Today();
}

// ---- construction ----

void View::BuildMask() {
    eng::Node* m = eng::Templates::Instantiate(kMask, transform.get());
    m->sizeDelta = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    // Shown only behind an open panel: until then it is out of the canvas and at scale 0.
    m->SetParent(nullptr);
    m->localScale = {0, 0, 0};
    mask = m;
}

// ---- start-up ----

void View::StartUp() {
    if (composition_) composition_->StartUp();
}

void View::ScheduleGuideOverlay() {
    auto alive = alive_.Token();
    Tool::instance().Delay(
        0.1f,
        [this, alive] {
            if (alive && LocalData::GetInt("guide") <= kGuideOverlayLast) InsGuidePanel();
        },
        transform.get());
}

// Once per start-up, before the panels' start-up steps so that they see the new day's values. The day is the
// whole local date (yyyymmdd): a start on the same day of the month in another month is a new day too, and an
// older stored day-of-month number (1..31) lies before every date. The day only moves forward: a start on a
// date before the stored one resets nothing and keeps the stored day, so a clock moved back and forth pays
// each day once; a stored day far ahead of the device's date is a clock error and moves back (GameDay).
void View::DailyReset() {
    GameDay::SettleClock();
    if (!GameDay::DeviceDayIsNew()) return;
    if (composition_) composition_->NewDay();
    GameDay::StoreDeviceDay();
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
    goldAnim =
        std::make_unique<CurrencyAnim>(eng::BindNode(top, "top/gold"), CurrencyAnim::Currency::goldAnim);
    diamondAnim = std::make_unique<CurrencyAnim>(eng::BindNode(top, "top/diamond"),
                                                 CurrencyAnim::Currency::diamondAnim);
}

void View::InsFuncLockPanel() {
    if (composition_) composition_->InsFuncLockPanel();
}

void View::InsGuidePanel() {
    if (composition_) composition_->InsGuidePanel();
}

void View::ShowGuideEndRewardPanel() {
    if (composition_) composition_->ShowGuideEndRewardPanel();
}

void View::ShowOfflineIncome(int offlineSeconds) {
    if (composition_) composition_->ShowOfflineIncome(offlineSeconds);
}

// ---- per frame ----

void View::Tick() {
    CheckpointSession();
    if (composition_) composition_->Tick();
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
    if (pause) {
        absenceOpen_ = true;
        sessionOpen_ = false;  // the pause stored both times
    }
    auto alive = alive_.Token();
    bool waited = false;
    return [this, alive, pause, waited]() mutable -> eng::Wait {
        if (!waited) {
            waited = true;
            return eng::Wait::EndOfFrame();
        }
        if (alive && !pause) HandleResume();
        return eng::Wait::Done();
    };
}

void View::HandleResume() {
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    SessionTime::Begin(now);
    // The first checkpoint comes with the next frame, once this resume has read the time away.
    sessionOpen_ = true;
    lastCheckpoint_ = eng::Clock::Current().UtcSeconds() - kSessionCheckpointSeconds;
    const OfflineIncome::Settings settings = OfflineIncome::Current();
    if (!OfflineIncome::TutorialAllows(LocalData::GetInt("guide"), settings)) return;
    if (!absenceOpen_) return;  // this absence was paid already
    absenceOpen_ = false;
    if (!Model::instance)
        throw std::logic_error("View resume: the Model must be built before the game resumes");
    // The cool-downs hear only this absence, even when an offer left open comes back with it added.
    const OfflineIncome::Resume resume = OfflineIncome::AtResume(now, settings);
    if (resume.show) ShowOfflineIncome(resume.offer);
    EventCenter::Broadcast(EventName::OffLineTime, resume.away);
}

// Within the frame's store commit: online time += the seconds since the login time, which moves on to now,
// and the moment last seen is now. A pause then adds only the rest, as it always did.
void View::CheckpointSession() {
    if (!sessionOpen_) return;
    const int64_t utc = eng::Clock::Current().UtcSeconds();
    if (utc >= lastCheckpoint_ && utc - lastCheckpoint_ < kSessionCheckpointSeconds) return;
    lastCheckpoint_ = utc;
    SessionTime::Checkpoint(eng::Clock::Current().LocalNow());
}

// ---- shutdown ----

void View::Shutdown() {
    if (composition_) composition_->Shutdown();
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
        case Command::ClosePanel:
            ClosePanel(notifier.PanelNode(), CloseType::Type_1);
            break;
        case Command::OpenPanel:
            OpenPanel(notifier.PanelNode(), OpenType::Type_1);
            break;
    }
}

// ---- prompt banners ----

void View::ShowPromptBanner(std::string des, float delay) {
    auto alive = alive_.Token();
    Tool::instance().Delay(
        delay,
        [this, alive, des = std::move(des)] {
            if (!alive) return;
            PromptBanner* banner = TakeBanner();
            banner->UpdateShow(des, [this, alive, banner] {
                if (alive) promptBannerList.push_back(banner);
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
