// Profit rows that would break the economy are refused when the tables load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/ConfigError.h"
#include "framework/Model.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BadRow {
    const char* field;
    const char* from;
    const char* to;
    const char* message;
};

class ProfitTableRules : public ::testing::TestWithParam<BadRow> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("idle_profit_rules_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(fs::path(IDLE_ASSETS_DIR) / "Data", root / "Data", fs::copy_options::recursive);
        previousRoot = eng::Resources::Root();
        eng::Resources::SetRoot(root.string());
        store = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store.get());
    }
    void TearDown() override {
        Model::Release();
        eng::PrefStore::SetCurrent(nullptr);
        eng::Resources::SetRoot(previousRoot);
        fs::remove_all(root);
    }
    fs::path root;
    std::string previousRoot;
    std::unique_ptr<eng::PrefStore> store;
};

TEST_P(ProfitTableRules, AreRefusedWithTheLineAndTheField) {
    const BadRow row = GetParam();
    const fs::path table = root / "Data" / "upgrade.json";
    std::string text = ReadAll(table);
    // Row id 2 is on line 4 (line 1 is the opening bracket).
    const size_t line = text.find("{\"id\":2,");
    ASSERT_NE(line, std::string::npos);
    const size_t at = text.find(row.from, line);
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, std::string(row.from).size(), row.to);
    std::ofstream(table, std::ios::binary) << text;

    try {
        Model::Build();
        FAIL() << "the model was built with " << row.to;
    } catch (const ConfigError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(std::string("Data/upgrade.json:4: field \"") + row.field, 0), 0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Model::instance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    CycleAndGrowth, ProfitTableRules,
    ::testing::Values(BadRow{"initialSpeed", "\"initialSpeed\":8", "\"initialSpeed\":0", "must be above 0"},
                      BadRow{"initialSpeed", "\"initialSpeed\":8", "\"initialSpeed\":-3", "must be above 0"},
                      BadRow{"levelUp", "\"levelUp\":1.11", "\"levelUp\":1", "must be above 1"},
                      BadRow{"levelUp", "\"levelUp\":1.11", "\"levelUp\":0.9", "must be above 1"}));

}  // namespace
