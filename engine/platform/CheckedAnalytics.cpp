/*
 * Funnels the analytics calls into the single virtual Keep, so a derived service handles one
 * shape: operation, name and JSON object. The public methods are final, which keeps the argument
 * checks the same for every service.
 */
#include "engine/platform/CheckedAnalytics.h"

#include "engine/base/Log.h"

namespace eng {

void CheckedAnalytics::EnableAutoTrack() {
    // Set before Keep runs, so an implementation already sees autoTrack() as true.
    autoTrack_ = true;
    Keep("EnableAutoTrack", "", nlohmann::json::object());
}

void CheckedAnalytics::SetUserProperty(const std::string& name, const nlohmann::json& value) {
    Keep("SetUserProperty", name, {{"value", value}});
}

void CheckedAnalytics::SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) {
    Keep("SetUserPropertyOnce", name, {{"value", value}});
}

void CheckedAnalytics::AddUserProperty(const std::string& name, const nlohmann::json& value) {
    // The JSON type decides: the text "3" is reported, the number 3 is not.
    if (!value.is_number())
        log::Error("analytics: AddUserProperty(\"" + name + "\") needs a number, got " + value.dump());
    Keep("AddUserProperty", name, {{"value", value}});
}

void CheckedAnalytics::Track(const std::string& eventName, const nlohmann::json& properties) {
    if (properties.is_object()) {
        Keep("Track", eventName, properties);
        return;
    }
    // Null passes silently as no properties; an array or a number is logged. Both go on with an
    // empty object.
    if (!properties.is_null())
        log::Error("analytics: Track(\"" + eventName + "\") needs an object of properties, got " +
                   properties.dump());
    Keep("Track", eventName, nlohmann::json::object());
}

}  // namespace eng
