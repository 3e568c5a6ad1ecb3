#pragma once
// The loading screen of scene 0: a component on the root of its template ("Prefab/loadingPanel": the images
// "progress" and "logo" and the child "des"). It starts the outside services, loads the game scene in the
// background, fills its bar at 0.3 per second, builds the Model at a random point between 0.9 and 0.97 and
// lets the game scene activate from 0.98. Once the game scene has loaded, View's resume routine runs on the
// scene host.
//
// Settings (eng::Settings): "channel" (TapTap, Google or AppStore; default TapTap), "ads.appKey" (the
// ad-mediation app key; a secret, never logged).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

class LoadingPanel final : public eng::Component {
  public:
    enum class Channel { TapTap = 0, Google = 1, AppStore = 2 };
    static const char* ChannelName(Channel channel);
    // The "channel" setting: a name above or its number; anything else logs a warning and gives TapTap.
    static Channel ChannelFromSettings();

    Channel channel = Channel::TapTap;
    eng::SceneLoad* async = nullptr;
    eng::Ref<eng::Image> progress;
    float loadModelPoint = 0;
    bool isLoadModel = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "LoadingPanel"; }

    static constexpr const char* kTemplate = "Prefab/loadingPanel";
    static constexpr int kGameScene = 1;
    static constexpr float kFillPerSecond = 0.3f;
    static constexpr float kActivateAt = 0.98f;
    static constexpr float kModelPointMin = 0.9f;
    static constexpr float kModelPointMax = 0.97f;
    static constexpr const char* kChannelKey = "channel";

    // Builds the Model for the device's language (the loading screen and a game scene started directly).
    static void BuildModel();
    // The device's language as a tag: "zh-Hans", "zh-Hant", "en" or "und".
    static const char* DeviceLanguageTag();
    // Template captions in the script the language table is read in: traditional on a traditional device,
    // as written elsewhere (English devices read the simplified table too). Before any template is built.
    static void UseDeviceCaptions();

  private:
    // Service start-up, in order: attribution, ads, analytics.
    void StartAttribution();
    void StartAds();
    void StartAnalytics();
    void ChooseLogo();
};
