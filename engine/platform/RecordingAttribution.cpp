/*
 * Turns the attribution calls into recorder entries and keeps no state of its own. Keys are
 * reduced to "set" or an empty name before Record sees them, and their form is not checked.
 */
#include "engine/platform/RecordingAttribution.h"

namespace eng {

void RecordingAttribution::SetDevKey(const std::string& devKey) {
    Record("SetDevKey", devKey.empty() ? "" : "set");
}
void RecordingAttribution::SetAppId(const std::string& appId) {
    Record("SetAppId", appId);
}

void RecordingAttribution::SetCollection(Collection what, bool collect) {
    Record("SetCollection", CollectionName(what), {{"collect", collect}});
}

void RecordingAttribution::Init(const std::string& devKey) {
    Record("Init", devKey.empty() ? "" : "set");
}
void RecordingAttribution::Start() {
    Record("Start", "");
}

void RecordingAttribution::SendEvent(const std::string& eventName,
                                     const std::map<std::string, std::string>& values) {
    // An explicit object, so an event without values is recorded as {} and not null.
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [k, v] : values) props[k] = v;
    Record("SendEvent", eventName, std::move(props));
}

}  // namespace eng
