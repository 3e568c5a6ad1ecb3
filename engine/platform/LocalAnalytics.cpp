/*
 * Turns a call handed to Keep into one event-log entry, moving its strings and JSON along.
 */
#include "engine/platform/LocalAnalytics.h"

#include "engine/platform/EventLog.h"

namespace eng {

void LocalAnalytics::Keep(std::string call, std::string name, nlohmann::json properties) {
    if (log_) log_->Append({"analytics", std::move(call), std::move(name), std::move(properties)});
}

}  // namespace eng
