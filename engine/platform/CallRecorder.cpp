/*
 * Keeps service calls in memory and searches them by operation and name. Find, Count and Last
 * share one matching rule, so they agree on what is a hit.
 */
#include "engine/platform/CallRecorder.h"

#include "engine/platform/EventLog.h"

namespace eng {

namespace {
// Only the name has a wildcard; the operation must match exactly, including case.
bool Matches(const ServiceCall& c, std::string_view call, std::string_view name) {
    return c.call == call && (name.empty() || c.name == name);
}
}  // namespace

std::vector<ServiceCall> CallRecorder::Find(std::string_view call, std::string_view name) const {
    std::vector<ServiceCall> out;
    for (const ServiceCall& c : calls)
        if (Matches(c, call, name)) out.push_back(c);
    return out;
}

int CallRecorder::Count(std::string_view call, std::string_view name) const {
    int n = 0;
    for (const ServiceCall& c : calls)
        if (Matches(c, call, name)) ++n;
    return n;
}

// The result points into calls, so a later Record or Clear can invalidate it.
const ServiceCall* CallRecorder::Last(std::string_view call, std::string_view name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (Matches(*it, call, name)) return &*it;
    return nullptr;
}

void CallRecorder::Record(std::string call, std::string name, nlohmann::json properties) {
    calls.push_back({service_, std::move(call), std::move(name), std::move(properties)});
    // Uses the stored entry because the arguments have been moved from by now.
    if (sink_) sink_->Append(calls.back());
}

}  // namespace eng
