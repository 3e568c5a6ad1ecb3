#pragma once
// An analytics service that records every call (service "analytics"), in the shapes and with the checks of
// CheckedAnalytics.
#include "engine/platform/CallRecorder.h"
#include "engine/platform/CheckedAnalytics.h"

namespace eng {

class RecordingAnalytics final : public CheckedAnalytics, public CallRecorder {
  public:
    RecordingAnalytics() : CallRecorder("analytics") {}

  private:
    void Keep(std::string call, std::string name, nlohmann::json properties) override;
};

}  // namespace eng
