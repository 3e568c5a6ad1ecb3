#pragma once
// The ad-mediation service client the game talks to: rewarded videos and interstitials by placement name.
//
// Events (reward, shown, closed, failed, clicked) reach the handlers the client has set in `callbacks`. They
// always arrive asynchronously on the main thread, through eng::Engine::Post (phase 1 of a later frame),
// never inside the show call that caused them. The handler that runs is the one set when the event is
// delivered, so replacing or clearing a handler before then is how a client unsubscribes. With no engine
// running an event is dropped with a warning.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
enum class AdKind { Rewarded, Interstitial, Banner };
enum class AdEventType { Reward, Shown, Closed, Failed, Clicked };
enum class BannerPosition { Top, Bottom };

struct AdEvent {
    AdEventType type = AdEventType::Shown;
    AdKind kind = AdKind::Rewarded;
    std::string placement;  // as given to the show call ("" when none was given)
    std::string error;      // for Failed: why
};

using AdCallback = std::function<void(const AdEvent&)>;

struct AdCallbacks {
    AdCallback onReward;   // a rewarded video earned its reward
    AdCallback onShown;    // an ad was shown to its end (an interstitial's "shown")
    AdCallback onClosed;   // an ad was closed (after onReward / onShown when it was watched)
    AdCallback onFailed;   // an ad could not be shown
    AdCallback onClicked;  // the player clicked an ad (kind tells which)
};

class IAdMediation {
  public:
    IAdMediation();
    virtual ~IAdMediation();
    IAdMediation(const IAdMediation&) = delete;
    IAdMediation& operator=(const IAdMediation&) = delete;

    // Set by the client; read when each event is delivered.
    AdCallbacks callbacks;

    // The app key is a secret: implementations never log it or write it anywhere.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    virtual bool IsRewardedReady() = 0;
    // Shows a rewarded video for the placement ("" = without a placement name).
    virtual void ShowRewarded(const std::string& placement) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    // A banner of the standard size.
    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;

    static const char* EventName(AdEventType type);

  protected:
    // Queues an event for the main thread (see above). Call from the main thread.
    void Deliver(AdEvent event);

  private:
    std::shared_ptr<int> alive_;  // queued events of a destroyed client are dropped
};

}  // namespace eng
