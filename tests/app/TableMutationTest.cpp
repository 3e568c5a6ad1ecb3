// Every shipped table, broken the ways a file gets broken (cut short, emptied, brackets only, two rows on one
// line, a misspelt key, a bad text id, a bad sprite name), through the built game's real start-up on a save
// in a new folder: a broken table stops it with exit 2 and one line naming the file and line, and leaves no
// file or folder; a misspelt key is warned about.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TableReader.h"
#include "framework/foundations/TableReferences.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;

// The names serve both as test parameters and as the file to break. A folder that can't be opened
// gives an empty list through `ec` instead of an exception, and sorting makes the test order
// independent of the file system.
std::vector<std::string> ShippedTables() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Data", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The tables the game reads at start-up, in either language.
const std::set<std::string, std::less<>>& TablesTheGameReads() {
    // Worked out once per process by building the model for real, then kept for every table's
    // test. The resource root is put back afterwards; clock and store are locals, so their global
    // pointers must be cleared before they go.
    static const std::set<std::string, std::less<>> read = [] {
        const std::string root = eng::Resources::Root();
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        eng::FakeClock clock;
        eng::Clock::SetCurrent(&clock);
        for (const char* lang : {"zh-Hans", "zh-Hant"}) {
            // A new store for each language, so nothing saved by the first build can steer the
            // second.
            auto store = eng::PrefStore::InMemory();
            eng::PrefStore::SetCurrent(store.get());
            Model::BuildOptions o;
            o.systemLanguage = lang;
            Model::Build(o);
            // The model goes first, while the store it was built on is still set and alive.
            Model::Release();
            eng::PrefStore::SetCurrent(nullptr);
        }
        eng::Clock::SetCurrent(nullptr);
        eng::Resources::SetRoot(root);
        // Asked after both builds, so the tables of both languages are in the set.
        return TableReader::TablesRead();
    }();
    return read;
}

// One way to break a table: `text` replaces the whole file, and `line` decides which of the test's
// two sets of checks applies.
struct Mutation {
    std::string what;
    std::string text;
    int line = 0;           // the line the one error names; 0: a warning only (misspelt key)
    std::string errorPart;  // more of the error line, when known
    std::string warning;    // the warning expected
};

// Gives one piece more than there are newlines; a final newline leaves an empty last piece. Join
// therefore restores the text exactly, and a mutation changes nothing but the line it means to.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    lines.push_back(text.substr(from));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The line on which a cut text stops. A text ending in a newline stops on the empty line after it:
// "[\n{},\n" gives 3.
int LastLine(const std::string& text) {
    return text.empty() ? 1 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Row 1 (line 2) as an ordered object, its separator kept aside.
bool RowOne(const std::vector<std::string>& lines, nlohmann::ordered_json& row, std::string& tail) {
    const std::string& l = lines.at(1);
    // The last brace, so that objects nested in the row stay inside it; the rest, such as the
    // comma, becomes `tail`.
    const size_t end = l.rfind('}');
    if (end == std::string::npos) return false;
    // With exceptions off, bad JSON gives a value that is no object, and the function returns
    // false.
    row = nlohmann::ordered_json::parse(l.substr(0, end + 1), nullptr, false);
    tail = l.substr(end + 1);
    return row.is_object() && !row.empty();
}

std::vector<Mutation> MutationsOf(const std::string& path, const std::string& text) {
    std::vector<Mutation> m;
    // A cut table is expected to be reported where its text ends, so the line is taken from what
    // is left.
    const auto cut = [&](const std::string& what, size_t keep) {
        const std::string t = text.substr(0, keep);
        m.push_back({what, t, LastLine(t), "", ""});
    };
    cut("cut by 1 byte", text.size() - 1);
    // The check keeps the subtraction from wrapping around on a tiny table and leaves at least 11
    // bytes.
    if (text.size() > 40) cut("cut by 30 bytes", text.size() - 30);
    cut("cut at half", text.size() / 2);
    const std::vector<std::string> lines = Lines(text);
    cut("cut after the first row", lines[0].size() + 1 + lines[1].size() + 1);
    m.push_back({"emptied", "", 1, "the table is empty", ""});
    m.push_back({"brackets only", "[\n]", 2, "the table has no rows", ""});
    if (lines.size() > 3) {
        std::vector<std::string> joined = lines;
        joined[1] += joined[2];
        joined.erase(joined.begin() + 2);
        m.push_back({"two rows on one line", Join(joined), 2, "only a comma may follow", ""});
    }
    nlohmann::ordered_json row;
    std::string tail;
    if (!RowOne(lines, row, tail)) return m;
    const auto withRow = [&](const nlohmann::ordered_json& r) {
        std::vector<std::string> changed = lines;
        changed[1] = r.dump() + tail;
        return Join(changed);
    };
    {
        // The row's last key, misspelt.
        const std::string key = std::prev(row.end()).key();
        const std::string misspelt = key.substr(0, key.size() - 1) + "x";
        nlohmann::ordered_json r;
        // Rebuilt key by key, so the misspelt key keeps its place and its value and only the name
        // differs.
        for (auto it = row.begin(); it != row.end(); ++it)
            r[it.key() == key ? misspelt : it.key()] = it.value();
        m.push_back({"misspelt key " + misspelt, withRow(r), 0, "",
                     TableReader::FileName(path) + ":2: key \"" + misspelt + "\""});
    }
    // Takes the first text rule that fits, then stops. Rules with an element of 0 or more are
    // passed over, as the whole field is replaced here.
    for (const auto& rule : TableReferences::Rules()) {
        if (rule.table != path || rule.element >= 0 || !row.contains(rule.field)) continue;
        if (rule.kind == TableReferences::Kind::Text && row[rule.field].is_number_integer()) {
            nlohmann::ordered_json r = row;
            r[rule.field] = -13;
            m.push_back({"bad text id in " + rule.field, withRow(r), 2, "has no text -13", ""});
            break;
        }
    }
    for (const auto& rule : TableReferences::Rules()) {
        if (rule.table != path || rule.element >= 0 || !row.contains(rule.field)) continue;
        if (rule.kind != TableReferences::Kind::Sprite) continue;
        const auto& v = row[rule.field];
        if (!(v.is_number_integer() || (v.is_string() && !v.get<std::string>().empty()))) continue;
        nlohmann::ordered_json r = row;
        // The new value keeps the old one's type, so a string field fails for its unknown sprite
        // and not for being a number.
        if (v.is_string())
            r[rule.field] = "no_such_sprite";
        else
            r[rule.field] = 987654;
        // A number may be refused by the row's own checks before its sprite is looked for.
        m.push_back(
            {"bad sprite name in " + rule.field, withRow(r), 2, v.is_string() ? "no sprite" : "", ""});
        break;
    }
    return m;
}

// Gives each table a private asset folder made of links to the shipped files, with only the table
// under test missing. Process id and table name in the path keep tests running side by side apart.
class TableMutation : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("idle_tables_" + std::to_string(::getpid()) + "_" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/Data");
        for (const auto& e : fs::directory_iterator(IDLE_ASSETS_DIR))
            if (e.path().filename() != "Data")
                fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
        // The tested table must not be linked: the test writes to that path, and writing through a
        // link would overwrite the shipped file.
        for (const auto& e : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Data"))
            if (e.path().stem() != GetParam())
                fs::create_symlink(e.path(), dir / "assets/Data" / e.path().filename());
    }
    // Removes the links themselves, not the assets they point to.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game for one frame and returns its exit code, or -1 if the command did not exit
    // normally; `err` receives all it wrote to stderr.
    int Run(const std::string& table, std::string& err) {
        const fs::path errFile = dir / "stderr.txt";
        // The Traditional Chinese table needs its own language, or the game could start without
        // ever reading the broken file.
        const std::string lang =
            table == "language_ChineseTraditional" ? " --lang zh-Hant" : " --lang zh-Hans";
        const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --frames 1" + lang +
                                " --save '" + (dir / "new/folder/save.db").string() + "' --assets '" +
                                (dir / "assets").string() + "' > /dev/null 2> '" + errFile.string() +
                                "' < /dev/null";
        const int status = std::system(cmd.c_str());
        err = ReadAll(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_P(TableMutation, ABrokenTableNeverStartsAGame) {
    const std::string name = GetParam();
    const std::string path = "Data/" + name;
    if (!TablesTheGameReads().count(path)) GTEST_SKIP() << path << " is not read at start-up";
    const std::string original = ReadAll(fs::path(IDLE_ASSETS_DIR) / (path + ".json"));
    const std::string file = path + ".json";
    for (const Mutation& m : MutationsOf(path, original)) {
        SCOPED_TRACE(m.what);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the game starts.
        std::ofstream(dir / "assets" / file, std::ios::binary | std::ios::trunc) << m.text;
        std::string err;
        const int code = Run(name, err);
        if (m.line > 0) {
            EXPECT_EQ(code, 2) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("configuration error: " + file + ":" + std::to_string(m.line) + ": "),
                      std::string::npos)
                << err;
            EXPECT_NE(err.find(m.errorPart), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(m.warning), std::string::npos) << err;
            // The game may run on after the warning, or stop because the row now lacks a key it
            // needs; any other ending fails.
            EXPECT_TRUE(code == 0 ||
                        (code == 2 && err.find("configuration error: Data/") != std::string::npos))
                << code << "\n"
                << err;
        }
        if (code != 0) {
            EXPECT_FALSE(fs::exists(dir / "new")) << "a failed start leaves no folder";
        }
        // The next mutation must start without the save this run may have made.
        fs::remove_all(dir / "new");
    }
}

// The table name becomes part of the test name, where gtest accepts only letters, digits and
// underscores, so table files must be named that way.
INSTANTIATE_TEST_SUITE_P(ShippedTables, TableMutation, ::testing::ValuesIn(ShippedTables()),
                         [](const auto& info) { return info.param; });

}  // namespace
