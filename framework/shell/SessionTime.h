#pragma once
// The play time as one rule: the saved "onlineTime" (whole seconds played before the present session part)
// plus the seconds since "loginTime" (when this part began), never less than what was saved, however the clock
// moved. A checkpoint (the pause, and every few seconds of play) folds the part into "onlineTime" and starts
// a new part at now; the moment last seen ("offlineTime") is stamped with it, for offline income. A missing or
// unreadable "loginTime" counts 0 seconds and is saved as now.
#include "engine/base/DateTime.h"

class SessionTime {
  public:
    // The play time at `now`, saved time plus the running part (what the frame counter shows).
    static int PlayedAt(const eng::DateTime& now);
    // Folds the running part into "onlineTime", starts the next at now and stamps the moment last seen.
    // Returns the new "onlineTime".
    static int Checkpoint(const eng::DateTime& now);
    // The pause: the running part is added to "onlineTime" and the moment last seen stamped, but the part's
    // start stays until the resume moves it (a second pause without a resume adds the same part again, as the
    // pause always has). Returns the new "onlineTime".
    static int Pause(const eng::DateTime& now);
    // A session part begins (a start or a resume): "loginTime" is now, the time away is not play.
    static void Begin(const eng::DateTime& now);
};
