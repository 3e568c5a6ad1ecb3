#pragma once
// One call the game made to an outside service, as the recording fakes and the event log keep it.
// Keys and secrets are never kept: the setters of keys record the name "set" and no value.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

struct ServiceCall {
    std::string service;  // "ads", "analytics" or "attribution"
    std::string call;     // the operation: "Track", "SetUserPropertyOnce", "SendEvent", "ShowRewarded"...
    std::string name;     // event, property or placement name ("" when the call has none)
    nlohmann::json properties = nlohmann::json::object();

    // {"service":..,"call":..,"name":..,"properties":{..}} with the keys in that order.
    nlohmann::ordered_json ToJson() const;
    bool operator==(const ServiceCall&) const = default;
};

}  // namespace eng
