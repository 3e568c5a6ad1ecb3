/*
 * Keeps the attribution state in plain fields and writes an entry to the event log for each
 * setter, Init, Start and SendEvent. Both ways of giving a dev key pass through CheckKey, and only
 * the word "set" or an empty name goes on to Write. The calls may come in any order, as none
 * checks that another came first.
 */
#include "engine/platform/LocalAttribution.h"

#include "engine/base/Log.h"
#include "engine/platform/EventLog.h"

namespace eng {

bool LocalAttribution::IsWellFormedDevKey(std::string_view key) {
    if (key.size() != 22) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

void LocalAttribution::Write(std::string call, std::string name, nlohmann::json properties) {
    if (log_) log_->Append({"attribution", std::move(call), std::move(name), std::move(properties)});
}

void LocalAttribution::CheckKey(const std::string& devKey) {
    // An empty key is allowed and stays silent. The flag limits the warning to one per service,
    // even when SetDevKey and Init get the same malformed key.
    if (devKey.empty() || IsWellFormedDevKey(devKey) || warnedKey_) return;
    // Never the value: only that it does not look like one.
    warnedKey_ = true;
    log::Warning(
        "attribution: the dev key is not 22 letters and digits; check the attribution.devKey setting");
}

void LocalAttribution::SetDevKey(const std::string& devKey) {
    hasDevKey_ = !devKey.empty();
    CheckKey(devKey);
    Write("SetDevKey", hasDevKey_ ? "set" : "");
}

void LocalAttribution::SetAppId(const std::string& appId) {
    appId_ = appId;
    Write("SetAppId", appId);
}

void LocalAttribution::SetCollection(Collection what, bool collect) {
    (what == Collection::Imei ? collectImei_ : collectAndroidId_) = collect;
    Write("SetCollection", CollectionName(what), {{"collect", collect}});
}

void LocalAttribution::Init(const std::string& devKey) {
    // An empty key here leaves one given earlier through SetDevKey in force, whereas SetDevKey("")
    // clears the flag.
    if (!devKey.empty()) hasDevKey_ = true;
    CheckKey(devKey);
    initialised_ = true;
    Write("Init", devKey.empty() ? "" : "set");
}

void LocalAttribution::Start() {
    started_ = true;
    Write("Start", "");
}

void LocalAttribution::SendEvent(const std::string& eventName,
                                 const std::map<std::string, std::string>& values) {
    // Starts as an object so that an event without values is written as {} and not as null.
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [k, v] : values) props[k] = v;
    Write("SendEvent", eventName, std::move(props));
}

}  // namespace eng
