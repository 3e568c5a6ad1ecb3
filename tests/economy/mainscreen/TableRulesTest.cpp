// Profit rows that would break the economy are refused when the tables load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

struct BadRow {
    const char* field;
    const char* value;
    const char* message;
};

class ProfitTableRules : public ::testing::TestWithParam<BadRow> {
  protected:
    testfiles::DataCopy data{IDLE_ASSETS_DIR, "idle_profit_rules_"};
    // A reference into data, so data has to stay declared above it: members are initialised in the
    // order of their declaration.
    const fs::path& root = data.root;
};

TEST_P(ProfitTableRules, AreRefusedWithTheLineAndTheField) {
    const BadRow row = GetParam();
    const fs::path table = root / "Data" / "upgrade.json";
    std::string text = ReadAll(table);
    // Row id 2 is on line 4 (line 1 is the opening bracket); its field gets the bad value.
    const size_t begin = text.find("{\"id\":2,");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = text.find('\n', begin);
    const std::string line = text.substr(begin, end - begin);
    // Matches the key and a plain number after it with no space between, so the rest of the row
    // keeps its text.
    const std::regex field(std::string("\"") + row.field + "\":[-0-9.eE]+");
    const std::string changed =
        std::regex_replace(line, field, std::string("\"") + row.field + "\":" + row.value);
    // Stops here if the row lacks the field or already holds the value; the table would then be
    // written back unchanged.
    ASSERT_NE(changed, line) << row.field;
    text.replace(begin, line.size(), changed);
    // The unnamed stream is closed at the end of this statement, so the whole table is on disk
    // before the build reads it.
    std::ofstream(table, std::ios::binary) << text;

    try {
        Model::Build();
        FAIL() << "the model was built with " << row.field << " " << row.value;
    } catch (const ConfigError& e) {
        // rfind with position 0 gives 0 only when the message starts with this text.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("Data/upgrade.json:4: field \"") + row.field, 0),
                  0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
    }
    // A refused build leaves no half-made model behind the global pointer.
    EXPECT_EQ(Model::instance, nullptr);
}

// Both limits are exclusive, so each field is tried with the limit itself (0 and 1) and with a
// value below it.
INSTANTIATE_TEST_SUITE_P(CycleAndGrowth, ProfitTableRules,
                         ::testing::Values(BadRow{"initialSpeed", "0", "must be above 0"},
                                           BadRow{"initialSpeed", "-3", "must be above 0"},
                                           BadRow{"levelUp", "1", "must be above 1"},
                                           BadRow{"levelUp", "0.9", "must be above 1"}));

}  // namespace
