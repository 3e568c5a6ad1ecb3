/*
 * Builds the shared objects of the game scene and passes engine events on to View while it exists.
 * Awake finds the canvas, makes sure a Model and an ad provider are there, then creates Music and
 * View on top of them; OnDestroy takes them down again. A pause saves the session times and
 * reports the player's figures before View's resume routine starts. Commands go to the handlers
 * listed in commandDic, and coroutines run on the host's own node.
 */
#include "framework/shell/Controller.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/ads/AdsController.h"
#include "framework/ads/NoAds.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/LoadingPanel.h"
#include "framework/shell/SessionTime.h"
#include "framework/shell/View.h"
#include "framework/shell/WalletHooks.h"
#include "framework/tools/Music.h"
#include "framework/tools/Tool.h"

Controller* Controller::instance = nullptr;

namespace {

// The first canvas of the active scene, in scene order.
eng::Node* FirstCanvas() {
    // Gives nullptr both without an active scene and without a canvas; Awake turns either into an
    // exception, because View has nothing to stand on.
    eng::Engine& engine = eng::Engine::Current();
    if (!engine.HasActiveScene()) return nullptr;
    std::vector<eng::Canvas*> canvases;
    engine.activeScene().root().GetComponentsInChildren<eng::Canvas>(canvases, true);
    return canvases.empty() ? nullptr : canvases.front()->node();
}

// The wallet and progress figures sent on pause come through the wallet hooks (the saved keys when the main
// screen is not built: a pause can arrive before it is built or after it is gone). The level comes from its
// saved key.
BigNum::Value WalletGold() {
    return WalletHooks::Gold();
}
int WalletDiamond() {
    return WalletHooks::Diamond();
}
int TotalPower() {
    return WalletHooks::Power();
}
int LevelId() {
    return Model::ClearedLevels();
}

}  // namespace

Controller::Controller() = default;

Controller::~Controller() {
    // Awake overwrites instance without asking, so a newer host may hold it by now; only the
    // host's own entry is cleared.
    if (instance == this) instance = nullptr;
}

void Controller::Awake() {
    eng::Engine& engine = eng::Engine::Current();
    if (!instance) engine.DontDestroyOnLoad(node());
    eng::Device::SetKeepAwake(true);
    instance = this;
    // Must come before View is built: View registers itself for both commands, and clearing later
    // would drop it.
    commandDic.clear();
    root = FirstCanvas();
    if (!root) throw std::logic_error("Controller: the game scene has no canvas to build the panels on");
    if (auto* scaler = root->GetComponent<eng::CanvasScaler>()) Tool::instance().MatchScreen(scaler);
    // The loading screen has normally built the Model by now; this covers a game scene started
    // directly.
    if (!Model::instance) LoadingPanel::BuildModel();
    // Started without the loading screen, the game has no ad provider: requests take the no-ad path.
    if (!AdsController::instance().AdsInstance()) AdsController::instance().Init(std::make_unique<NoAds>());
    music_ = std::make_unique<Music>(node());
    view_ = std::make_unique<View>(root.get());
}

void Controller::Start() {
    if (View::instance) View::instance->StartUp();
}

void Controller::Update() {
    if (View::instance) View::instance->Tick();
}

void Controller::OnDestroy() {
    // Shutdown runs while Music, the command table and instance are still in place. View is then
    // freed before Music, the reverse of the order in which Awake built them.
    if (View::instance) View::instance->Shutdown();
    view_.reset();
    music_.reset();
    commandDic.clear();
    if (instance == this) instance = nullptr;
}

void Controller::OnApplicationPause(bool paused) {
    // Saving comes first and only on the way out: the offlineTime stamped here is the start of the
    // absence that OfflineIncome::AtResume measures. Both the pause and the return reach View's
    // routine, which gets the flag to tell them apart.
    if (paused) SavePauseTimes();
    StartResume(paused);
}

void Controller::StartResume(bool pause) {
    if (!View::instance) return;
    StartCoroutine(View::instance->ResumeRoutine(pause));
}

void Controller::SavePauseTimes() {
    // Pause stores the times and returns the total seconds played, so the figure reported as
    // OnlineTime is the one just saved.
    SendUserProperties(SessionTime::Pause(eng::Clock::Current().LocalNow()));
}

void Controller::SendUserProperties(int onlineTime) {
    eng::IAnalytics& a = eng::Services::Analytics();
    a.SetUserProperty("Version", eng::Device::appVersion());
    a.SetUserProperty("Gold", BigNum::Show(WalletGold()));
    a.SetUserProperty("Diamond", WalletDiamond());
    a.SetUserProperty("TotalGold", BigNum::Show(LocalData::GetBigNum("totalGold", {0, 0}, {0, 0})));
    a.SetUserProperty("TotalDiamond", LocalData::GetInt("totalDiamond", 0, LocalData::kCountLimit));
    a.SetUserProperty("TotalPower", TotalPower());
    a.SetUserProperty("Transmigration", LocalData::GetInt("transmigrationCount", 0, LocalData::kCountLimit));
    a.SetUserProperty("FinishTarget", LocalData::GetInt("finishTargets", 0, LocalData::kCountLimit));
    a.SetUserProperty("LevelID", LevelId());
    a.SetUserProperty("Ads", LocalData::GetInt("ads", 0, LocalData::kCountLimit));
    a.SetUserProperty("OnlineTime", onlineTime);
}

// ---- commands ----

void Controller::RegisterCommand(Command cmd, ICommand* command) {
    if (!command) {
        eng::log::Error(std::string("Controller::RegisterCommand: no handler given for ") + CommandName(cmd));
        return;
    }
    // The first registration for a command creates its list. The list keeps plain pointers and
    // owns nothing, so a handler has to stay alive while it is listed.
    std::vector<ICommand*>& list = commandDic[cmd];
    // Compared by address: two objects of one class may both register, but one object listed twice
    // would run twice for each message.
    if (std::find(list.begin(), list.end(), command) != list.end()) {
        eng::log::Error(std::string("Repeat Register : ") + CommandName(cmd) +
                        "\nObject :" + command->TypeName());
        return;
    }
    list.push_back(command);
}

void Controller::ExcuteCommand(const Notifier& notifier) {
    auto it = commandDic.find(notifier.cmd);
    if (it == commandDic.end()) return;
    // A copy: a handler may register or leave while the command runs.
    const std::vector<ICommand*> handlers = it->second;
    // A handler registered during this loop is not in the copy and first hears the next message of
    // this command.
    for (ICommand* h : handlers) h->Excute(notifier);
}

// ---- routines ----

eng::RoutineHandle Controller::StartCoroutine(eng::RoutineStep step) {
    // The empty handle returned here can be passed to StopCoroutine as it is, so callers need no
    // check of their own.
    if (!IsAlive() || !node()) return {};
    return node()->StartRoutine(std::move(step));
}

void Controller::StopCoroutine(eng::RoutineHandle handle) {
    if (node()) node()->StopRoutine(handle);
}

bool Controller::IsCoroutineRunning(eng::RoutineHandle handle) const {
    return node() && node()->IsRoutineRunning(handle);
}
