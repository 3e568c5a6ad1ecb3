// Card rows and the buff bar setting that would break the cards are refused when the tables load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/Model.h"
#include "tests/support/DataCopy.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;

// Breaks one table line per case and checks that building the model refuses it and names the
// place. Each case picks a line by its beginning and swaps one piece of text in it, in a copy of
// the data folder. The error must begin with the table and line number and contain the message,
// and no model may be left behind.
struct BadLine {
    const char* table;  // under Data/
    const char* find;   // the start of the line to change
    const char* from;   // replaced in that line ...
    const char* to;     // ... by this
    const char* message;
};

class CardTableRules : public ::testing::TestWithParam<BadLine> {
  protected:
    testfiles::DataCopy data{IDLE_ASSETS_DIR, "idle_card_rules_"};
    // Bound to the copy above, so it has to be declared after it.
    const fs::path& root = data.root;
};

TEST_P(CardTableRules, AreRefusedWithTheLine) {
    const BadLine bad = GetParam();
    const fs::path table = root / "Data" / bad.table;
    std::string text = ReadAll(table);
    const size_t begin = text.find(bad.find);
    ASSERT_NE(begin, std::string::npos) << bad.find;
    // Lines count from 1: the line breaks before the match, plus one.
    const size_t lineNo = static_cast<size_t>(std::count(text.begin(), text.begin() + begin, '\n')) + 1;
    const size_t at = text.find(bad.from, begin);
    // Keeps the change on the chosen line. A text found only further down, or not at all, stops
    // the test here.
    ASSERT_LT(at, text.find('\n', begin)) << bad.from;
    text.replace(at, std::string(bad.from).size(), bad.to);
    // The temporary stream is closed at the end of this statement, so the whole table is on disk
    // before the build reads it.
    std::ofstream(table, std::ios::binary) << text;

    try {
        Model::Build();
        FAIL() << "the model was built with " << bad.to;
    } catch (const ConfigError& e) {
        const std::string where = std::string("Data/") + bad.table + ":" + std::to_string(lineNo) + ":";
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Model::instance, nullptr);
}

// The values lie on both sides of what is accepted where there are two sides. The comma after each
// id keeps 3 from matching 30.
INSTANTIATE_TEST_SUITE_P(
    TypeTargetAndBar, CardTableRules,
    ::testing::Values(
        BadLine{"item.json", "{\"id\":12,", "\"type\":2", "\"type\":0", "field \"type\" must be 1"},
        BadLine{"item.json", "{\"id\":12,", "\"type\":2", "\"type\":4", "field \"type\" must be 1"},
        BadLine{"item.json", "{\"id\":3,", "\"character\":3", "\"character\":-1",
                "field \"character\" must be a profit id"},
        BadLine{"item.json", "{\"id\":3,", "\"character\":3", "\"character\":11",
                "field \"character\" must be a profit id"},
        BadLine{"global.json", "{\"key\":\"itemMaxTime\"", "\"3600\"", "\"0\"",
                "\"itemMaxTime\" (seconds of a full card buff bar) must be above 0"},
        BadLine{"global.json", "{\"key\":\"itemMaxTime\"", "\"3600\"", "\"-5\"", "must be above 0"}));

}  // namespace
