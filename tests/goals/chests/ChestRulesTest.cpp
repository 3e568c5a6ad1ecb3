// Chest and wheel settings that would crash a spin or drop cards are refused when the tables load, naming the
// line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// The 1-based line of the first occurrence of `what`.
int LineOf(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return -1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct BadSetting {
    const char* name;
    const char* file;  // under Data/
    // Takes the whole text of the file and returns the edited text.
    std::function<std::string(const std::string&)> change;
    // Looked up in the edited text, so it must survive the change; only its first occurrence
    // counts.
    const char* lineOf;  // the text on the line the error names
    const char* message;
};

// Rewrites param1 of one key and leaves the other rows alone. The row must be written exactly as
// in the pattern, without spaces; if nothing matches, the text comes back unchanged. The new value
// becomes part of a regex format string, where a $ would have a special meaning.
std::string SetGlobal(const std::string& text, const std::string& key, const std::string& value) {
    return std::regex_replace(text, std::regex("\\{\"key\":\"" + key + "\",\"param1\":\"[^\"]*\"\\}"),
                              "{\"key\":\"" + key + "\",\"param1\":\"" + value + "\"}");
}

class ChestRules : public ::testing::TestWithParam<BadSetting> {
  protected:
    // Declared before root, which refers into it: members are initialised in the order of
    // declaration.
    testfiles::DataCopy data{IDLE_ASSETS_DIR, "idle_chest_rules_"};
    const fs::path& root = data.root;
};

TEST_P(ChestRules, AreRefusedWithTheLine) {
    const BadSetting& c = GetParam();
    const fs::path table = root / "Data" / c.file;
    // The read has to finish before the next statement, since opening the same path for writing
    // empties the file.
    const std::string changed = c.change(ReadAll(table));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the model reads the table.
    std::ofstream(table, std::ios::binary) << changed;
    const std::string where =
        std::string("Data/") + c.file + ":" + std::to_string(LineOf(changed, c.lineOf)) + ":";
    try {
        Model::Build();
        // Reached only if the bad setting was accepted. Exceptions other than ConfigError are not
        // caught here and fail the test too.
        FAIL() << "the model was built with " << c.name;
    } catch (const ConfigError& e) {
        // rfind with position 0 can match only at the start, so this demands that the message
        // begins with the location.
        EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // A refused load must not leave a half-built model behind in the static pointer.
    EXPECT_EQ(Model::instance, nullptr);
}

// Each row breaks one setting only, so the error can have one cause. The luxury counts 0 and 13
// sit just outside the allowed 1 to 12; the count is the number before the #.
INSTANTIATE_TEST_SUITE_P(
    WheelAndChests, ChestRules,
    ::testing::Values(BadSetting{"five wheel slots", "draw.json",
                                 [](const std::string& t) {
                                     // The pattern takes the line break and the rest of the row
                                     // with id 5. Row 4 is then the last one, and the error about
                                     // the row count names the last row.
                                     return std::regex_replace(t, std::regex("\n\\{\"id\":5,[^\n]*"), "");
                                 },
                                 "{\"id\":4,", "needs 6 rows, not 5"},
                      BadSetting{"seven wheel slots", "draw.json",
                                 [](const std::string& t) {
                                     // Adds a seventh row in front of the closing bracket, with a
                                     // leading comma to separate it from the old last row.
                                     return std::regex_replace(t, std::regex("\n\\]"),
                                                               ",\n{\"id\":6,\"award\":[1,5],\"prob\":3}\n]");
                                 },
                                 "{\"id\":6,", "needs 6 rows, not 7"},
                      BadSetting{"wheel weights of 1", "draw.json",
                                 [](const std::string& t) {
                                     // First every weight becomes 0, which also gives the last row
                                     // the exact text that the second replacement looks for.
                                     const std::string zero =
                                         std::regex_replace(t, std::regex("\"prob\":[0-9]+"), "\"prob\":0");
                                     // Only the row right before the closing bracket gets weight
                                     // 1, so the weights add up to 1, one below the least allowed.
                                     return std::regex_replace(zero, std::regex("\"prob\":0\\}\n\\]"),
                                                               "\"prob\":1}\n]");
                                 },
                                 "{\"id\":5,", "at least 2, not 1"},
                      BadSetting{"no luxury price", "global.json",
                                 [](const std::string& t) { return SetGlobal(t, "gorgeousPrice", ""); },
                                 "\"gorgeousPrice\"", "gorgeousPrice"},
                      BadSetting{"no common cool-down", "global.json",
                                 [](const std::string& t) { return SetGlobal(t, "normalCD", ""); },
                                 "\"normalCD\"", "normalCD"},
                      BadSetting{"two common cards", "global.json",
                                 [](const std::string& t) { return SetGlobal(t, "normalAward", "2#0"); },
                                 "\"normalAward\"", "must give 1 card"},
                      BadSetting{"no luxury card", "global.json",
                                 [](const std::string& t) { return SetGlobal(t, "gorgeousAward", "0#0"); },
                                 "\"gorgeousAward\"", "1 to 12 cards, not 0"},
                      BadSetting{"thirteen luxury cards", "global.json",
                                 [](const std::string& t) { return SetGlobal(t, "gorgeousAward", "13#0"); },
                                 "\"gorgeousAward\"", "1 to 12 cards, not 13"}),
    [](const ::testing::TestParamInfo<BadSetting>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "five
        // wheel slots" becomes five_wheel_slots.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
