/*
 * Writes messages to stderr and to the live captures, and counts errors. The functions share one
 * state object behind one mutex, held while a message is printed and appended. A LogCapture
 * registers its own address on construction and removes it on destruction. Its entries are read
 * without the lock, so read them when no other thread is logging.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    int errorCount = 0;
    LogLevel stderrLevel = LogLevel::Info;
    std::unordered_set<std::string> seenOnce;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so static initialisers in other files can log already.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Error) ++s.errorCount;
    if (level >= s.stderrLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (LogCapture* c : s.captures) c->entries.push_back({level, std::string(message)});
}

int ErrorCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.errorCount;
}

void ResetErrorCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.errorCount = 0;
}

void SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void WarningOnce(std::string_view m) {
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.seenOnce.emplace(m).second) return;
    }
    // Write takes the same mutex, which is not recursive, so the lock above must be released first
    // or this call would deadlock.
    Write(LogLevel::Warning, m);
}

}  // namespace log

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Removes by address, not from the end, so captures may be destroyed in any order.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [level](const LogEntry& e) { return e.level == level; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(entries.begin(), entries.end(), [fragment](const LogEntry& e) {
        return e.message.find(fragment) != std::string::npos;
    });
}

}  // namespace eng
