#pragma once
// The reward of one achievement level, by award type: 1 and 2 pay nothing (the bonus counts through the
// level), 3 diamonds and 6 seconds of income through the reward popup, 4 rare cards (more than three through
// the card reveal), 5 a card bundle through the card reveal (12 by the luxury weights from the popup, 10 rare
// cards from the detail window).
#include <string>
#include <vector>

#include "framework/foundations/Achievement.h"

class AchievementReward {
  public:
    enum class From { Popup, DetailWindow };
    // Pays level `level` (1 to the top level) of `ach`: the value is awardUp entry level - 1.
    static void Pay(const Achievement& ach, int level, From from);

    // The reward line of the popup and the detail window: the format `award` with the value, shown as 1 + the
    // value for the passive bonuses.
    static std::string AwardText(const Achievement& ach, int entry);

    static constexpr int kPopupBundleCards = 12;
    static constexpr int kWindowBundleCards = 10;

  private:
    static std::vector<std::string> DrawRareCards(int count);
};
