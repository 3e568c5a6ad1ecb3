// Goal-table rows the game cannot run with are refused when the tables load, naming the file and the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/Model.h"
#include "tests/support/DataCopy.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

// One change to a shipped table: in `file`, the first `from` becomes `to` (an empty `from` keeps only the
// first `to` rows), and the error names `where` and holds `message`.
struct BadTable {
    const char* what;
    // The table's name without folder or ending. It also picks how the edit is made: for "item"
    // every match is replaced, not just the first.
    const char* file;
    std::string from, to;
    // The error has to begin with this text.
    const char* where;
    // This may stand anywhere in the error.
    const char* message;
};

// Gives the test its own copy of the data folder, so tables can be overwritten while the shipped
// ones stay as they are.
class GoalTableRules : public ::testing::Test {
  protected:
    testfiles::DataCopy data{IDLE_ASSETS_DIR, "idle_goal_rules_"};
    // Refers into `data`, which owns the path, so the two must live and die together.
    const fs::path& root = data.root;
};

TEST_F(GoalTableRules, AreRefusedWithTheFileAndLine) {
    const BadTable cases[] = {
        {"29 achievements", "achiv", "", "29", "Data/achiv.json: ", "holds 29 achievements"},
        {"four targets", "achiv", R"("goalUp":[100,300,600,1000,2000],"award":860)",
         R"("goalUp":[100,300,600,1000],"award":860)", "Data/achiv.json:2: ", "\"goalUp\" must hold 5"},
        {"four rewards", "achiv", R"("awardUp":[0.1,0.2,0.3,0.5,0.8],"awardType":2,"pic":"achiv_0")",
         R"("awardUp":[0.1,0.2,0.3,0.5],"awardType":2,"pic":"achiv_0")",
         "Data/achiv.json:2: ", "\"awardUp\" must hold 5"},
        {"a target of 0", "achiv", R"("goalUp":[50,150,300,600,1000],"award":861)",
         R"("goalUp":[0,150,300,600,1000],"award":861)", "Data/achiv.json:3: ", "above 0"},
        {"a profit id past 9", "achiv", R"("param":"6")", R"("param":"10")",
         "Data/achiv.json:3: ", "profit id 0 to 9"},
        {"a profit id that is no number", "achiv", R"("param":"6")", R"("param":"six")",
         "Data/achiv.json:3: ", "profit id 0 to 9"},
        {"half a diamond", "achiv", "[50,100,200,300,500]", "[50,100.5,200,300,500]",
         "Data/achiv.json:12: ", "whole counts"},
        {"thirteen cards", "achiv", "[1,2,3,3,5]", "[1,2,3,3,13]",
         "Data/achiv.json:13: ", "at most 12 cards"},
        {"a level target at the last chapter", "achiv", "[1,2,4,6,9]", "[1,2,4,6,10]",
         "Data/achiv.json:10: ", "below the last chapter 10"},
        {"11 daily tasks", "dailyTask", "", "11", "Data/dailyTask.json: ", "holds 11 tasks"},
        {"a range that ends below its start", "dailyTask", "[50,101]", "[50,40]",
         "Data/dailyTask.json:2: ", "must not end below its start"},
        {"no rare card", "item", R"("quality":1)", R"("quality":0)", "Data/item.json: ", "no rare card"},
        {"a level task naming no chapter", "mainTask", R"("type":2,"param":"0")", R"("type":2,"param":"100")",
         "Data/mainTask.json:6: ", "chapter id"},
        {"a power task past the float range", "mainTask", R"("param":"5#1")", R"("param":"5#20")",
         "Data/mainTask.json:8: ", "float range"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the shipped tables, or the previous case's bad row could be the
        // one refused. The old folder has to go first, because a plain copy fails on files that
        // already exist.
        fs::remove_all(root / "Data");
        fs::copy(fs::path(IDLE_ASSETS_DIR) / "Data", root / "Data", fs::copy_options::recursive);
        const fs::path table = root / "Data" / (std::string(c.file) + ".json");
        std::string text = ReadAll(table);
        if (c.from.empty()) {
            // "[\n{row 0},\n{row 1},\n..." cut after row `to` - 1.
            size_t end = 0;
            // Each pass moves to the start of the next row. The loop runs `to` + 1 times, so for
            // 11 it stops at the line break before row 11, the twelfth row.
            for (int k = 0; k <= std::stoi(c.to); ++k) end = text.find("\n{", end + 1);
            ASSERT_NE(end, std::string::npos);
            // The character before `end` is the comma after the last kept row. Leaving it out and
            // closing the bracket keeps the JSON valid, so the row count is what gets refused.
            text = text.substr(0, end - 1) + "\n]";
        } else if (std::string(c.file) == "item") {
            // Every rare card becomes common.
            for (size_t at = text.find(c.from); at != std::string::npos; at = text.find(c.from, at))
                text.replace(at, c.from.size(), c.to);
        } else {
            const size_t at = text.find(c.from);
            // If the table no longer holds `from`, the test stops here instead of loading an
            // unchanged table.
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, c.from.size(), c.to);
        }
        WriteAll(table, text);
        try {
            // Has to throw. A ConfigError is checked below, and an exception of another type is
            // not caught here and fails the test.
            Model::Build();
            ADD_FAILURE() << "the table was accepted";
        } catch (const ConfigError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // the prefix.
            EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        // Runs whether the build threw or not, so the next case builds its model anew.
        Model::Release();
    }
}

}  // namespace
