/*
 * Runs the loading screen from service start-up to the hand-over to the game scene. Start launches
 * attribution, ads and analytics, binds the bar and begins loading the scene with its activation
 * held back. Update then fills the bar by elapsed time, not by real load progress, and uses its
 * position to time the Model build and the activation. The Model and language helpers are static,
 * so Controller can call BuildModel when there was no loading screen.
 */
#include "framework/shell/LoadingPanel.h"

#include <charconv>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsBoot.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/tools/Tool.h"

namespace {

const char* LanguageTag(eng::SystemLanguage l) {
    switch (l) {
        case eng::SystemLanguage::ChineseSimplified:
            return "zh-Hans";
        case eng::SystemLanguage::ChineseTraditional:
            return "zh-Hant";
        case eng::SystemLanguage::English:
            return "en";
        case eng::SystemLanguage::Other:
            break;
    }
    return "und";
}

}  // namespace

const char* LoadingPanel::ChannelName(Channel channel) {
    switch (channel) {
        case Channel::TapTap:
            return "TapTap";
        case Channel::Google:
            return "Google";
        case Channel::AppStore:
            return "AppStore";
    }
    // Reached only by a value outside the enumeration; it gets the same default as a missing
    // setting.
    return "TapTap";
}

LoadingPanel::Channel LoadingPanel::ChannelFromSettings() {
    const std::optional<std::string> value = eng::Settings::Get(kChannelKey);
    // A missing or empty setting is normal and gives the default without a warning.
    if (!value || value->empty()) return Channel::TapTap;
    for (Channel c : {Channel::TapTap, Channel::Google, Channel::AppStore}) {
        if (*value == ChannelName(c)) return c;
        int n = -1;
        const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
        // The number must fill the whole text: "1" gives Google, while "1x" stops early and "3"
        // matches no channel, so both end in the warning below.
        if (ec == std::errc() && end == value->data() + value->size() && n == static_cast<int>(c)) return c;
    }
    eng::log::Warning("setting \"channel\" = \"" + *value +
                      "\" names no channel (TapTap, Google, AppStore); using TapTap");
    return Channel::TapTap;
}

void LoadingPanel::BuildModel() {
    Model::BuildOptions options;
    options.systemLanguage = DeviceLanguageTag();
    Model::Build(options);
}

const char* LoadingPanel::DeviceLanguageTag() {
    return LanguageTag(eng::Device::systemLanguage());
}

void LoadingPanel::UseDeviceCaptions() {
    eng::Captions::Use(Model::LanguageName(DeviceLanguageTag()));
}

void LoadingPanel::Awake() {
    // Read before Start, because StartAnalytics reports this channel.
    channel = ChannelFromSettings();
    if (auto* scaler = node()->GetComponentInParent<eng::CanvasScaler>())
        Tool::instance().MatchScreen(scaler);
}

void LoadingPanel::Start() {
    StartAttribution();
    StartAds();
    StartAnalytics();
    ChooseLogo();
    async = &eng::Engine::Current().LoadSceneAsync(kGameScene);
    // Without this the scene could activate as soon as it is loaded, before the bar is full and
    // the Model built.
    async->allowSceneActivation = false;
    // Runs once the game scene is active, after its host was created: the first resume (login time, time
    // away). Nothing here touches the loading screen, which is gone by then. Unused resources need no
    // release: the engine frees what nothing references.
    async->OnCompleted([] {
        if (Controller::instance) Controller::instance->StartResume(false);
    });
    loadModelPoint = eng::Random::Range(kModelPointMin, kModelPointMax);
}

void LoadingPanel::Update() {
    // The bar is bound by ChooseLogo in Start; without it there is nothing to time the steps by.
    if (!progress) return;
    // Filling and activating are separate branches, so activation waits for the Update after the
    // one that reaches 0.98. A long frame of 0.5 s at fill 0.85 adds 0.15 and jumps past both
    // marks: the Model is built below in that same call, and the scene is let in only on the next
    // one.
    if (progress->fillAmount < kActivateAt)
        progress->SetFillAmount(progress->fillAmount + eng::Time::deltaTime() * kFillPerSecond);
    else if (async)
        async->allowSceneActivation = true;
    if (!isLoadModel && progress->fillAmount >= loadModelPoint) {
        // Set before the call, so the build is started only once even if it throws.
        isLoadModel = true;
        BuildModel();
    }
}

// Install attribution starts here (the attribution wrapper is created first).
void LoadingPanel::StartAttribution() {
    AdsBoot::StartAttribution();
}

// The ad adapter is created here with the app key (setting "ads.appKey", never logged) and the ad units
// "DefaultInterstitial" and "DefaultBanner", and handed to the ads controller.
void LoadingPanel::StartAds() {
    AdsBoot::StartAds();
}

void LoadingPanel::StartAnalytics() {
    eng::IAnalytics& analytics = eng::Services::Analytics();
    analytics.EnableAutoTrack();
    analytics.SetUserPropertyOnce("RegisterTime", eng::Clock::Current().LocalNow().ToText());
    analytics.SetUserPropertyOnce("Channel", ChannelName(channel));
}

void LoadingPanel::ChooseLogo() {
    eng::Node* root = node();
    // Update does nothing until this reference is set.
    progress = &eng::Bind<eng::Image>(root, "progress");
    eng::Image& logo = eng::Bind<eng::Image>(root, "logo");
    const char* sprite = "Logo/Chinese";
    switch (eng::Device::systemLanguage()) {
        case eng::SystemLanguage::ChineseSimplified:
            break;
        case eng::SystemLanguage::ChineseTraditional:
            sprite = "Logo/ChineseTraditional";
            break;
        default:
            sprite = "Logo/English";
            break;
    }
    // The child "des" stays only beside the simplified Chinese logo. The string_view compares the
    // text; comparing the two pointers would not be reliable.
    if (std::string_view(sprite) != "Logo/Chinese") eng::Destroy(eng::BindNode(root, "des"));
    logo.sprite = eng::SpriteCatalog::LoadSprite(sprite);
    // Has to follow the assignment, since the size is taken from the sprite.
    logo.SetNativeSize();
}
