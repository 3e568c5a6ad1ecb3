/*
 * Writes events to real files through EventLog and reads them back line by line. Events arrive
 * either from the recording analytics and attribution services, which forward their calls to the
 * log set as their sink, or directly through Append. The tests cover the exact text and order of
 * the lines, bytes that are not valid UTF-8, and a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingAttribution.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests do not share files.
        dir_ = fs::path(IDLE_BINARY_DIR) / "test-tmp" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removed before the test too, because a run that was cut short leaves its files behind
        // and the log appends to what it finds.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file that cannot be read gives an empty list, so the caller's comparison fails rather than
    // this helper.
    std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    fs::path dir_;
};

TEST_F(EventLogTest, WritesOneOrderedJsonObjectPerCallAndAppendsAcrossRuns) {
    const fs::path file = dir_ / "sub" / "events.jsonl";  // the folder does not exist yet
    {
        // The inner scope closes this log before the second one opens the same path, as two runs
        // of the app would.
        EventLog log(file.string());
        ASSERT_TRUE(log.IsOpen());
        RecordingAnalytics analytics;
        analytics.SetSink(&log);
        analytics.Track("OpenPanel", {{"Name", "lotteryPanel"}, {"Count", 2}});
        analytics.SetUserProperty("Gold", "1.5万");
    }
    {
        EventLog log(file.string());
        RecordingAttribution attribution;
        attribution.SetSink(&log);
        // The key itself must not reach the file; the expected line says only that it was set.
        attribution.SetDevKey("AbCdEfGhIjKlMnOpQrStUv");
        attribution.SendEvent("time_level_10", {{"up", "1"}});
    }
    const std::vector<std::string> lines = Lines(file);
    // Properties come out sorted by key, so Count precedes Name although it was passed second.
    // Non-ASCII text is written as it is, not escaped.
    const std::vector<std::string> expected = {
        R"({"service":"analytics","call":"Track","name":"OpenPanel","properties":{"Count":2,"Name":"lotteryPanel"}})",
        R"({"service":"analytics","call":"SetUserProperty","name":"Gold","properties":{"value":"1.5万"}})",
        R"({"service":"attribution","call":"SetDevKey","name":"set","properties":{}})",
        R"({"service":"attribution","call":"SendEvent","name":"time_level_10","properties":{"up":"1"}})",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(EventLogTest, TextThatIsNotUtf8IsReplacedNotFatal) {
    const fs::path file = dir_ / "events.jsonl";
    EventLog log(file.string());
    // The byte ff never occurs in UTF-8, and c3 starts a two-byte character whose second byte is
    // missing.
    log.Append({"analytics", "Track", "bad\xff", {{"k", "v\xc3"}}});
    log.Append({"analytics", "Track", "next", nlohmann::json::object()});
    // The log is still open here, so each Append has to have reached the file by the time it
    // returns.
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines) EXPECT_TRUE(nlohmann::json::accept(l)) << l;
    // These three bytes are U+FFFD, the replacement character, standing in for the single bad
    // byte.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "bad\xef\xbf\xbd");
}

TEST_F(EventLogTest, AFileThatCannotBeOpenedIsOneErrorAndTheGameGoesOn) {
    fs::create_directories(dir_ / "taken");
    // Created before the log so that it also catches an error raised while the file is being
    // opened.
    LogCapture capture;
    EventLog log((dir_ / "taken").string());  // a folder, not a file
    EXPECT_FALSE(log.IsOpen());
    log.Append({"analytics", "Track", "OpenPanel", nlohmann::json::object()});
    // Still one after the Append: writing to a log that is not open adds no further error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("taken"));
}

}  // namespace
}  // namespace eng
