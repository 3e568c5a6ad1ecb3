#include "engine/platform/LocalAnalytics.h"

#include "engine/base/Log.h"
#include "engine/platform/EventLog.h"

namespace eng {

void LocalAnalytics::Write(std::string call, std::string name, nlohmann::json properties) {
    if (log_) log_->Append({"analytics", std::move(call), std::move(name), std::move(properties)});
}

void LocalAnalytics::EnableAutoTrack() {
    autoTrack_ = true;
    Write("EnableAutoTrack", "", nlohmann::json::object());
}

void LocalAnalytics::SetUserProperty(const std::string& name, const nlohmann::json& value) {
    Write("SetUserProperty", name, {{"value", value}});
}

void LocalAnalytics::SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) {
    Write("SetUserPropertyOnce", name, {{"value", value}});
}

void LocalAnalytics::AddUserProperty(const std::string& name, const nlohmann::json& value) {
    if (!value.is_number()) log::Error("analytics: AddUserProperty(\"" + name + "\") needs a number, got " + value.dump());
    Write("AddUserProperty", name, {{"value", value}});
}

void LocalAnalytics::Track(const std::string& eventName, const nlohmann::json& properties) {
    if (properties.is_null()) {
        Write("Track", eventName, nlohmann::json::object());
    } else if (!properties.is_object()) {
        log::Error("analytics: Track(\"" + eventName + "\") needs an object of properties, got " + properties.dump());
        Write("Track", eventName, nlohmann::json::object());
    } else {
        Write("Track", eventName, properties);
    }
}

}  // namespace eng
