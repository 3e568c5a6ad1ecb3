#pragma once
// The full-screen "ad" the local ad service shows: a root canvas of its own under the engine's kept root,
// sorted above every game canvas, with a dark shade that takes every tap (a tap is a click on the ad) and a
// generated card with the kind of ad, its placement and a countdown of whole seconds. When the countdown ends
// the overlay runs onFinished once and destroys itself. It counts scaled frame time, so it freezes with the
// game.
//
//   LocalAdOverlay  (Canvas, CanvasScaler)
//     shade         (Image, Button)           full screen
//       card        (Image)
//         title     (Text)  texts().title
//         kind      (Text)  texts().rewarded / .interstitial / .banner
//         placement (Text)  what the placement pays, in the words Texts::placements gives ("" when none)
//         countdown (Text)  "3"
//         hint      (Text)  texts().hint
// The words on the card are the product's, in its language: the app hands them over (AppConfig); until then
// the card shows none.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/IAdMediation.h"

namespace eng {

class Text;

class LocalAdOverlay final : public Component {
  public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kNodeName = "LocalAdOverlay";

    struct Texts {
        std::string title;                           // the card's headline
        std::string rewarded, interstitial, banner;  // the kind of ad
        std::string hint;                            // under the picture
        // What each placement pays, in the player's words ("FlyBox" -> the flying box's reward); a placement
        // without words shows none (its name is the game's own and means nothing to a player).
        std::map<std::string, std::string, std::less<>> placements;
    };
    // The words of every overlay opened from now on.
    static void SetTexts(Texts texts);
    static const Texts& texts();

    // Builds the overlay under the engine's kept root. Throws std::logic_error when no engine is running.
    // A show time below 0 (or not finite) counts as 0: the overlay then ends at its first update.
    static LocalAdOverlay* Open(AdKind kind, const std::string& placement, float seconds);

    std::function<void()> onClick;     // every tap on the ad
    std::function<void()> onFinished;  // once, when the countdown has run out (the overlay is gone by then)

    AdKind kind() const { return kind_; }
    const std::string& placement() const { return placement_; }
    float remaining() const { return remaining_; }
    // The countdown as shown: whole seconds left, rounded up.
    int SecondsShown() const;

    void Update() override;
    const char* TypeName() const override { return "LocalAdOverlay"; }

  private:
    void Redraw();
    AdKind kind_ = AdKind::Rewarded;
    std::string placement_;
    float remaining_ = 0;
    bool finished_ = false;
    Text* countdown_ = nullptr;
};

}  // namespace eng
