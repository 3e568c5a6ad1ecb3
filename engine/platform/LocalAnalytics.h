#pragma once
// The event-analytics service of this build: nothing leaves the device, every call is appended to the event
// log (service "analytics"), in the same shape as the recording fake (CheckedAnalytics: the shapes and the
// checks). Without a log the calls are dropped.
#include "engine/platform/CheckedAnalytics.h"

namespace eng {

class EventLog;

class LocalAnalytics final : public CheckedAnalytics {
  public:
    // `log` may be null; it must outlive this service.
    explicit LocalAnalytics(EventLog* log = nullptr) : log_(log) {}

  private:
    void Keep(std::string call, std::string name, nlohmann::json properties) override;
    EventLog* log_;
};

}  // namespace eng
