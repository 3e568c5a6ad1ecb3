#pragma once
// The event-analytics service of this build: nothing leaves the device, every call is appended to the event log
// (service "analytics"), in the same shape as the recording fake:
//   EnableAutoTrack                       name ""
//   SetUserProperty / ...Once / Add...    name = the property, properties {"value": v}
//   Track                                 name = the event, properties = the event's properties
// Without a log the calls are dropped. Track with properties that are not a JSON object is the caller's mistake:
// it is logged as an error and written with none.
#include "engine/platform/IAnalytics.h"

namespace eng {

class EventLog;

class LocalAnalytics final : public IAnalytics {
public:
    // `log` may be null; it must outlive this service.
    explicit LocalAnalytics(EventLog* log = nullptr) : log_(log) {}

    void EnableAutoTrack() override;
    void SetUserProperty(const std::string& name, const nlohmann::json& value) override;
    void SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) override;
    void AddUserProperty(const std::string& name, const nlohmann::json& value) override;
    void Track(const std::string& eventName, const nlohmann::json& properties) override;

    bool autoTrack() const { return autoTrack_; }

private:
    void Write(std::string call, std::string name, nlohmann::json properties);
    EventLog* log_;
    bool autoTrack_ = false;
};

}  // namespace eng
