/*
 * Writes service calls to an append-only text file. The constructor opens the stream, and Append
 * uses it until an error occurs; the error state is never cleared, so later calls return early.
 */
#include "engine/platform/EventLog.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {

EventLog::EventLog(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed open below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
        reportedFailure_ = true;
        log::Error("event log: cannot open \"" + path_ + "\" for writing; service calls will not be logged");
    }
}

void EventLog::Append(const ServiceCall& call) {
    if (!IsOpen()) return;
    // An indent of -1 keeps the object on one line.
    out_ << call.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_.good() && !reportedFailure_) {
        reportedFailure_ = true;
        log::Error("event log: writing \"" + path_ + "\" failed; later service calls will not be logged");
    }
}

}  // namespace eng
