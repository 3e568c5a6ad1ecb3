#pragma once
// The call list shared by the recording services: every call is kept in order and, when a sink is set, also
// appended to an event log.
#include <string_view>
#include <vector>

#include "engine/platform/ServiceCall.h"

namespace eng {

class EventLog;

class CallRecorder {
  public:
    std::vector<ServiceCall> calls;

    // Also writes each call to this log (nullptr: none). The log must outlive its use.
    void SetSink(EventLog* sink) { sink_ = sink; }
    // Calls of one operation, optionally of one name only ("" = any name), in order.
    std::vector<ServiceCall> Find(std::string_view call, std::string_view name = "") const;
    int Count(std::string_view call, std::string_view name = "") const;
    // The latest such call, or nullptr.
    const ServiceCall* Last(std::string_view call, std::string_view name = "") const;
    void Clear() { calls.clear(); }

  protected:
    explicit CallRecorder(std::string service) : service_(std::move(service)) {}
    ~CallRecorder() = default;
    void Record(std::string call, std::string name, nlohmann::json properties = nlohmann::json::object());

  private:
    std::string service_;
    EventLog* sink_ = nullptr;
};

}  // namespace eng
