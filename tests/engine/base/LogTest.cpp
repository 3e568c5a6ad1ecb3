/*
 * Checks where log messages go: to captures, to the error count and to stderr. A LogCapture
 * records from its construction to its destruction, whatever the print level. The error count and
 * print level are shared by the process, so tests reset or restore them.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

TEST(Log, NestedCapturesAllReceiveWhileAlive) {
    LogCapture outer;
    {
        // Dies with this block, so only outer receives the second message.
        LogCapture inner;
        log::Info("first");
        EXPECT_EQ(inner.entries.size(), 1u);
    }
    log::Warning("second");
    ASSERT_EQ(outer.entries.size(), 2u);
    EXPECT_EQ(outer.entries[0].level, LogLevel::Info);
    EXPECT_EQ(outer.entries[0].message, "first");
    EXPECT_EQ(outer.entries[1].level, LogLevel::Warning);
    EXPECT_TRUE(outer.Contains("seco"));
    EXPECT_FALSE(outer.Contains("third"));
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
    EXPECT_EQ(outer.Count(LogLevel::Error), 0);
}

TEST(Log, CountsErrorsOnly) {
    // Errors logged by earlier tests would otherwise be part of the count.
    log::ResetErrorCount();
    LogCapture capture;
    log::Error("e1");
    log::Warning("w");
    log::Debug("d");
    log::Error("e2");
    EXPECT_EQ(log::ErrorCount(), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    log::ResetErrorCount();
    EXPECT_EQ(log::ErrorCount(), 0);
}

TEST(Log, WarningOnceWarnsOncePerText) {
    LogCapture capture;
    log::WarningOnce("missing sprite: a-7f3c");
    // The same text again is dropped, so three calls leave two entries.
    log::WarningOnce("missing sprite: a-7f3c");
    log::WarningOnce("missing sprite: b-7f3c");
    ASSERT_EQ(capture.entries.size(), 2u);
    EXPECT_EQ(capture.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(capture.entries[0].message, "missing sprite: a-7f3c");
    EXPECT_EQ(capture.entries[1].message, "missing sprite: b-7f3c");
}

TEST(Log, StderrLevelFiltersPrintingButNotCapture) {
    LogCapture capture;
    log::SetStderrLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    log::Info("quiet line");
    log::Warning("loud line");
    log::Error("error line");
    const std::string printed = testing::internal::GetCapturedStderr();
    // Later tests share this level, so it goes back to Info once the output has been read.
    log::SetStderrLevel(LogLevel::Info);
    EXPECT_EQ(printed, "[warning] loud line\n[error] error line\n");
    EXPECT_EQ(capture.entries.size(), 3u);
    // Takes the error logged above back out of the shared count.
    log::ResetErrorCount();
}

}  // namespace
}  // namespace eng
