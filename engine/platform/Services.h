#pragma once
// Where the game finds its outside services. Each accessor returns the installed implementation, or a
// do-nothing one when none is installed (no ad is ever ready, analytics and attribution calls are ignored),
// so a game started without services never crashes on them. Main thread only.
#include "engine/platform/IAdMediation.h"
#include "engine/platform/IAnalytics.h"
#include "engine/platform/IAttribution.h"

namespace eng {

class Services {
  public:
    static IAdMediation& Ads();
    static IAnalytics& Analytics();
    static IAttribution& Attribution();

    // Installs an implementation (nullptr restores the do-nothing one). The caller keeps ownership and must
    // uninstall it before destroying it.
    static void SetAds(IAdMediation* ads);
    static void SetAnalytics(IAnalytics* analytics);
    static void SetAttribution(IAttribution* attribution);
    static bool HasAds();
    static bool HasAnalytics();
    static bool HasAttribution();
    // Uninstalls all three.
    static void Reset();
};

}  // namespace eng
