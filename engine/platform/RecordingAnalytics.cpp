/*
 * Passes a call handed to Keep straight on to the recorder.
 */
#include "engine/platform/RecordingAnalytics.h"

namespace eng {

void RecordingAnalytics::Keep(std::string call, std::string name, nlohmann::json properties) {
    Record(std::move(call), std::move(name), std::move(properties));
}

}  // namespace eng
