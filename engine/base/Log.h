#pragma once
// Logging with levels. Errors are counted so that tests (and the harness) can fail on any unexpected error.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {
void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(LogLevel::Debug, m);
}
inline void Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
inline void Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
inline void Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

// Number of errors written since start (or since ResetErrorCount).
int ErrorCount();
void ResetErrorCount();
// Messages below this level are dropped from stderr (they are still captured). Default Info.
void SetStderrLevel(LogLevel level);
// Logs the message only the first time this exact text is seen (e.g. a missing sprite).
void WarningOnce(std::string_view m);
}  // namespace log

struct LogEntry {
    LogLevel level;
    std::string message;
};

// While alive, every log line is also appended to `entries` (nestable; innermost and outer all receive).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogEntry> entries;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
};

}  // namespace eng
