#include "engine/platform/RecordingAnalytics.h"

#include "engine/base/Log.h"

namespace eng {

void RecordingAnalytics::EnableAutoTrack() { Record("EnableAutoTrack", ""); }

void RecordingAnalytics::SetUserProperty(const std::string& name, const nlohmann::json& value) {
    Record("SetUserProperty", name, {{"value", value}});
}

void RecordingAnalytics::SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) {
    Record("SetUserPropertyOnce", name, {{"value", value}});
}

void RecordingAnalytics::AddUserProperty(const std::string& name, const nlohmann::json& value) {
    if (!value.is_number()) log::Error("analytics: AddUserProperty(\"" + name + "\") needs a number, got " + value.dump());
    Record("AddUserProperty", name, {{"value", value}});
}

void RecordingAnalytics::Track(const std::string& eventName, const nlohmann::json& properties) {
    if (properties.is_null()) {
        Record("Track", eventName);
    } else if (!properties.is_object()) {
        log::Error("analytics: Track(\"" + eventName + "\") needs an object of properties, got " + properties.dump());
        Record("Track", eventName);
    } else {
        Record("Track", eventName, properties);
    }
}

}  // namespace eng
