#pragma once
// An analytics service that records every call (service "analytics"):
//   EnableAutoTrack                       name ""
//   SetUserProperty / ...Once / Add...    name = the property, properties {"value": v}
//   Track                                 name = the event, properties = the event's properties
// Track with properties that are not a JSON object is a caller's mistake: it is logged as an error and recorded
// with none.
#include "engine/platform/CallRecorder.h"
#include "engine/platform/IAnalytics.h"

namespace eng {

class RecordingAnalytics final : public IAnalytics, public CallRecorder {
public:
    RecordingAnalytics() : CallRecorder("analytics") {}
    void EnableAutoTrack() override;
    void SetUserProperty(const std::string& name, const nlohmann::json& value) override;
    void SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) override;
    void AddUserProperty(const std::string& name, const nlohmann::json& value) override;
    void Track(const std::string& eventName, const nlohmann::json& properties) override;
};

}  // namespace eng
