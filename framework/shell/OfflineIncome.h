#pragma once
// Offline income as one rule. An absence is the time since the moment last seen ("offlineTime", stamped by the
// session checkpoints, SessionTime). It is offered once the tutorial is past its paid step and when it lasts at
// least "offlineIncomeMin" seconds; an offer still open when the game closed ("offlinePendingTime") comes back
// at the next start with that absence added, until it is collected. The gold is the income of at most
// "offlineIncomeMax" seconds, and a clock set back pays none. Reads and writes the saved keys and takes the
// settings as arguments, so its tests run on a store of their own.
#include <string_view>

#include "engine/base/DateTime.h"

class OfflineIncome {
  public:
    struct Settings {
        int minSeconds = 0;      // the shortest absence offered ("offlineIncomeMin")
        int maxSeconds = 0;      // the most seconds paid ("offlineIncomeMax")
        int guidePaidAfter = 0;  // offers come once the saved tutorial step is above this
    };
    // The settings of the built Model (and the tutorial step of the View); zeros without a Model.
    static Settings Current();

    // Offers wait until the tutorial is past its paid step.
    static bool TutorialAllows(int guideStep, const Settings& settings);

    struct Resume {
        int away = 0;       // this absence's seconds (negative after a clock set back)
        bool show = false;  // a window is offered
        int offer = 0;      // the seconds it offers
    };
    // At a resume: this absence, and the offer with any pending one added; a shown offer is saved as pending.
    static Resume AtResume(const eng::DateTime& now, const Settings& settings);
    // The seconds of income an offer of `seconds` pays: 0 to maxSeconds.
    static int PaidSeconds(int seconds, const Settings& settings);
    // The offer was paid: it does not come back.
    static void Collected();

    static constexpr std::string_view kPendingKey = "offlinePendingTime";
};
