#pragma once
// Appends service calls to a file, one JSON object per line:
//   {"service":"analytics","call":"Track","name":"OpenPanel","properties":{"Name":"lotteryPanel"}}
// Each line is flushed as it is written, so a killed game keeps every call made before. Text that is not
// valid UTF-8 is written with replacement characters instead of failing. Keys never reach the file: the
// services record "set" for them (see ServiceCall).
#include <fstream>
#include <string>

#include "engine/platform/ServiceCall.h"

namespace eng {

class EventLog {
  public:
    // Opens the file for appending (its folder is created when missing). A file that cannot be opened is
    // logged as an error once; the log then drops every line (the game goes on).
    explicit EventLog(std::string path);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool IsOpen() const { return out_.is_open() && out_.good(); }
    const std::string& Path() const { return path_; }
    void Append(const ServiceCall& call);

  private:
    std::string path_;
    std::ofstream out_;
    bool reportedFailure_ = false;
};

}  // namespace eng
