#pragma once
// The ad-mediation service of this build: no network, every ad is the local full-screen overlay
// (LocalAdOverlay).
//   - Init(appKey, units): the key is only checked for its form (8 lowercase hexadecimal characters; a bad or
//     missing one is reported without its value) and never kept. Nothing is ready before Init.
//   - Rewarded videos are ready kRewardedLoadSeconds after Init and again that long after each show ends.
//   - Interstitials load only when asked: ready kInterstitialLoadSeconds after LoadInterstitial; a show uses
//   one up.
//   - A show puts the overlay on screen for kShowSeconds; every tap on it reports Clicked. When it ends the
//     service reports, by mode:
//         Fill      rewarded: Reward, then Closed        interstitial: Shown, then Closed
//         NoReward  rewarded: Closed only                interstitial: Closed only
//     NoFill never has anything ready. A show with nothing ready (or while another ad is on screen) reports
//     Failed. Reports come a frame later on the main thread (IAdMediation::Deliver), never inside the call.
//   - Banners are only remembered (position, shown or hidden); the game shows none.
// Needs a running engine for shows (the overlay is a scene object); main thread only.
#include <optional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/platform/IAdMediation.h"

namespace eng {

class LocalAdOverlay;

class LocalAdMediation final : public IAdMediation {
  public:
    enum class Mode { Fill, NoFill, NoReward };

    static constexpr float kRewardedLoadSeconds = 2;
    static constexpr float kInterstitialLoadSeconds = 1;
    static constexpr float kShowSeconds = 3;

    explicit LocalAdMediation(Mode mode = Mode::Fill);
    ~LocalAdMediation() override;

    // "fill", "nofill", "noreward" (the --ads values); nullopt for anything else.
    static std::optional<Mode> ParseMode(std::string_view text);
    static const char* ModeName(Mode mode);
    // 8 characters of 0-9 and a-f.
    static bool IsWellFormedAppKey(std::string_view key);

    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    bool IsRewardedReady() override;
    void ShowRewarded(const std::string& placement) override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    void LoadBanner(BannerPosition position) override;
    void HideBanner() override;

    bool initialised() const { return initialised_; }
    // The overlay on screen, or nullptr.
    LocalAdOverlay* overlay() const { return overlay_.get(); }
    bool IsShowing() const { return overlay() != nullptr; }
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

  private:
    static double Now();
    bool HasUnit(AdUnit unit) const;
    // An overlay destroyed by someone else (a scene host tearing down) ends its show without a report; the
    // next rewarded video then loads as after any show.
    void CatchUp();
    void Show(AdKind kind, const std::string& placement);
    void Finished(AdKind kind, const std::string& placement);

    Mode mode_;
    bool initialised_ = false;
    std::vector<AdUnit> units_;
    std::optional<double> rewardedReadyAt_;      // engine time; none: not loading
    std::optional<double> interstitialReadyAt_;  // engine time; none: not loaded nor loading
    Ref<LocalAdOverlay> overlay_;
    bool onScreen_ = false;
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace eng
