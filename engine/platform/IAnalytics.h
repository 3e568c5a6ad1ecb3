#pragma once
// The event-analytics service client: automatic tracking, user properties (set, set once per install, add to
// a number) and named events with a JSON object of properties. Values are JSON so that integers stay integers
// and texts stay texts.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    // Turns on every kind of automatic event the service tracks (start, end, install...).
    virtual void EnableAutoTrack() = 0;
    virtual void SetUserProperty(const std::string& name, const nlohmann::json& value) = 0;
    // Only the first value set for a name on an install counts.
    virtual void SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) = 0;
    // Adds a number to a numeric property.
    virtual void AddUserProperty(const std::string& name, const nlohmann::json& value) = 0;
    // properties: a JSON object (null counts as an empty one).
    virtual void Track(const std::string& eventName, const nlohmann::json& properties) = 0;
};

}  // namespace eng
