#pragma once
// The boss detail window of the bounty board: the boss's figure, name, stars and description, its reward,
// the damage dealt so far, and the challenge that opens the boss battle. Resident: built once from kTemplate
// under the canvas, reached as View::instance->wantedDetialPanel.
//
// A bounty's saved hit points and death are kept here, by bounty id (Hp / SetHp), for the boss battle too:
// "wanted_{id}_hp" (0 = never hit), "wantedDeath_{id}" and the kill count "wantedCompleteCount".
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Wanted.h"

class WantedDetialPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit WantedDetialPanel(eng::Node* root);
    WantedDetialPanel(const WantedDetialPanel&) = delete;
    WantedDetialPanel& operator=(const WantedDetialPanel&) = delete;

    void OpenPanel(const Wanted& record);
    void ClosePanel();
    // The challenge button: the boss battle opens unless today's challenges are used up (a prompt says so).
    void OnChallengeClick();

    // The boss's hit points: the stored remainder, 0 once dead, else the table's full hit points.
    static int Hp(int wantedId);
    // Stores the remainder; 0 or less also marks the boss dead and counts the kill.
    static void SetHp(int wantedId, int value);
    static bool IsDead(int wantedId);
    // The card ids of a "#"-separated list that are cards of "Data/item" (empty entries dropped).
    static std::vector<std::string> CardIds(const std::string& list);
    // Shows the first of the cards on the picture, or hides it when there is none.
    static void ShowCard(eng::Image& picture, const std::vector<std::string>& ids);
    // Today's challenges have reached "wantedDailyTimes".
    static bool LimitReached();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Image> slider;
    eng::Ref<eng::SkeletonFigure> boss;
    eng::Ref<eng::Text> name, des, diamond, normal, advance, rate, damaged;
    eng::Ref<eng::Node> gray;
    // The pictures of the first advanced and normal card the bounty pays, inside their frames.
    eng::Ref<eng::Image> advancePicture, normalPicture;
    std::array<eng::Ref<eng::Node>, 5> stars;
    std::optional<Wanted> wanted;

    static constexpr const char* kTemplate = "Prefab/wantedDetialPanel";
    static constexpr int kChallengeTextId = 129;
    static constexpr int kRateTextId = 141;
    static constexpr int kRewardTextId = 142;
    static constexpr int kLimitTextId = 351;
};
