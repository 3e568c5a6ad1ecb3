// Every shipped table, broken the ways a file gets broken (cut short, emptied, brackets only, two rows on one
// line, a misspelt key, a bad text id, a bad sprite name), through the built game's real start-up on a save
// in a new folder: a broken table stops it with exit 2 and one line naming the file and line, and leaves no
// file or folder; a misspelt key is warned about. Then one bad value for every value rule (a negative price,
// a zero count, a gap in the arena's rank ranges, a setting outside its range), started the same way.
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

// Lists the table names without extension, such as "upgrade" for Data/upgrade.json; gtest calls it
// to collect the parameters, before a test runs. The names become test parameters, test names and
// part of a folder name.
std::vector<std::string> ShippedTables() {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code overload turns a folder that cannot be opened into an empty list, where the
    // plain constructor would throw while gtest is still collecting parameters.
    for (const auto& e : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Data", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the order of the tests the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The tables the game reads at start-up, in either language.
const std::set<std::string, std::less<>>& TablesTheGameReads() {
    // The lambda runs once, on first use, and the static keeps its result, so later tests in the
    // same process do not build the model again. It reads the intact shipped assets in process,
    // not the broken copies.
    static const std::set<std::string, std::less<>> read = [] {
        const std::string root = eng::Resources::Root();
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        eng::FakeClock clock;
        // The clock and the store are locals handed over by pointer. They have to be current
        // before Build, and each pointer is cleared before the object behind it goes out of scope;
        // the model is released while both still exist.
        eng::Clock::SetCurrent(&clock);
        for (const char* lang : {"zh-Hans", "zh-Hant"}) {
            auto store = eng::PrefStore::InMemory();
            eng::PrefStore::SetCurrent(store.get());
            Model::BuildOptions o;
            o.systemLanguage = lang;
            Model::Build(o);
            Model::Release();
            eng::PrefStore::SetCurrent(nullptr);
        }
        eng::Clock::SetCurrent(nullptr);
        // The root is process-wide state, so the value found on entry is put back for whatever
        // runs next in this process.
        eng::Resources::SetRoot(root);
        // Read after both builds, so the set holds what either language needed. Its entries have
        // the form "Data/upgrade", which is the form the test looks up.
        return TableReader::TablesRead();
    }();
    return read;
}

// One broken version of a whole table file. `line` picks which checks apply: above 0 the start
// must fail and `errorPart` is looked for, at 0 `warning` is looked for instead.
struct Mutation {
    std::string what;
    std::string text;
    int line = 0;           // the line the one error names; 0: a warning only (misspelt key)
    std::string errorPart;  // more of the error line, when known
    std::string warning;    // the warning expected
};

// Splits at each newline and keeps what follows the last one, so "a\nb" gives two entries and
// "a\n" gives "a" and an empty one. Index i is line i + 1 of the file, and Join turns the result
// back into the same text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    lines.push_back(text.substr(from));
    return lines;
}

// Puts a newline between entries and none after the last, so the joined text differs from the
// original only where a line was changed.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

int LastLine(const std::string& text) {
    return text.empty() ? 1 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Row 1 (line 2) as an ordered object, its separator kept aside.
bool RowOne(const std::vector<std::string>& lines, nlohmann::ordered_json& row, std::string& tail) {
    const std::string& l = lines.at(1);
    // The last brace ends the row even when objects are nested inside it. For `{"id":0},` the
    // object is parsed without the comma and `tail` becomes ",", ready to be put back behind a
    // changed row.
    const size_t end = l.rfind('}');
    if (end == std::string::npos) return false;
    // With exceptions off, a bad parse gives a discarded value, which is not an object, so the
    // function returns false instead of throwing.
    row = nlohmann::ordered_json::parse(l.substr(0, end + 1), nullptr, false);
    tail = l.substr(end + 1);
    return row.is_object() && !row.empty();
}

std::vector<Mutation> MutationsOf(const std::string& path, const std::string& text) {
    std::vector<Mutation> m;
    // A cut file is expected to be reported at the place where its text ends, so the expected line
    // is worked out from the shortened text and not from the original.
    const auto cut = [&](const std::string& what, size_t keep) {
        const std::string t = text.substr(0, keep);
        m.push_back({what, t, LastLine(t), "", ""});
    };
    // Counts on the closing bracket being the file's last byte. After a trailing newline this cut
    // would remove just that newline and leave the table whole.
    cut("cut by 1 byte", text.size() - 1);
    if (text.size() > 40) cut("cut by 30 bytes", text.size() - 30);
    cut("cut at half", text.size() / 2);
    const std::vector<std::string> lines = Lines(text);
    cut("cut after the first row", lines[0].size() + 1 + lines[1].size() + 1);
    m.push_back({"emptied", "", 1, "the table is empty", ""});
    m.push_back({"brackets only", "[\n]", 2, "the table has no rows", ""});
    // Two rows need at least four lines: bracket, row, row, bracket. With three lines the second
    // line would be joined to the closing bracket, which is a different mistake.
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
        // Swaps the last letter for an x, so "price" becomes "pricx".
        const std::string misspelt = key.substr(0, key.size() - 1) + "x";
        // The object is rebuilt key by key because a key cannot be renamed in place. ordered_json
        // keeps insertion order, so the misspelt key stands where the right one stood.
        nlohmann::ordered_json r;
        for (auto it = row.begin(); it != row.end(); ++it)
            r[it.key() == key ? misspelt : it.key()] = it.value();
        m.push_back({"misspelt key " + misspelt, withRow(r), 0, "",
                     TableReader::FileName(path) + ":2: key \"" + misspelt + "\""});
    }
    // Finds the first text reference this table has in row 1 and stops there, so a table gets at
    // most one bad text id. Rules with an element index are passed over, since the whole field is
    // overwritten here.
    for (const auto& rule : TableReferences::Rules()) {
        if (rule.table != path || rule.element >= 0 || !row.contains(rule.field)) continue;
        if (rule.kind == TableReferences::Kind::Text && row[rule.field].is_number_integer()) {
            nlohmann::ordered_json r = row;
            r[rule.field] = -13;
            m.push_back({"bad text id in " + rule.field, withRow(r), 2, "has no text -13", ""});
            break;
        }
    }
    // Same search for sprites, again at most one per table. The field may hold a number or a name;
    // anything else, including an empty name, is passed over.
    for (const auto& rule : TableReferences::Rules()) {
        if (rule.table != path || rule.element >= 0 || !row.contains(rule.field)) continue;
        if (rule.kind != TableReferences::Kind::Sprite) continue;
        const auto& v = row[rule.field];
        if (!(v.is_number_integer() || (v.is_string() && !v.get<std::string>().empty()))) continue;
        nlohmann::ordered_json r = row;
        // The replacement keeps the type of the original value, so the row is not refused merely
        // for holding a string where a number belongs, or the reverse.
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

// Starts the built game for one frame on `dir`/assets with its save in a new folder under `dir` (in the
// language of `table` when it is a language table); returns the exit code and the error output.
int StartGame(const fs::path& dir, const std::string& table, std::string& err) {
    // The shell truncates this file on each start, so the text read back belongs to this run
    // alone.
    const fs::path errFile = dir / "stderr.txt";
    const std::string lang = table == "language_ChineseTraditional" ? " --lang zh-Hant" : " --lang zh-Hans";
    // Neither "new" nor "new/folder" exists before the start. That lets the callers tell from the
    // presence of "new" whether a refused start wrote anything. The quotes keep paths with spaces
    // in one piece.
    const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --frames 1" + lang + " --save '" +
                            (dir / "new/folder/save.db").string() + "' --assets '" +
                            (dir / "assets").string() + "' > /dev/null 2> '" + errFile.string() +
                            "' < /dev/null";
    const int status = std::system(cmd.c_str());
    err = ReadAll(errFile);
    // A status that is not a normal exit becomes -1, which matches neither of the codes the tests
    // accept, 0 and 2, so a crash cannot pass for a refused table.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One test per shipped table, each with its own asset folder. The folder holds links to the
// shipped files, except for the table under test, which the test writes itself.
class TableMutation : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // Process id and table name keep tests apart when several run at once; leftovers of an
        // earlier process with the same id are cleared first.
        dir = fs::temp_directory_path() / ("idle_tables_" + std::to_string(::getpid()) + "_" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/Data");
        // The links point at the paths as given, so IDLE_ASSETS_DIR has to be absolute: a relative
        // target would be resolved from the link's own folder.
        for (const auto& e : fs::directory_iterator(IDLE_ASSETS_DIR))
            if (e.path().filename() != "Data")
                fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
        // The table under test must not be linked. Opening a link for writing follows it, and the
        // mutation would overwrite the shipped file.
        for (const auto& e : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Data"))
            if (e.path().stem() != GetParam())
                fs::create_symlink(e.path(), dir / "assets/Data" / e.path().filename());
    }
    // remove_all deletes a link itself and does not follow it, so the shipped assets stay.
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& table, std::string& err) { return StartGame(dir, table, err); }

    fs::path dir;
};

TEST_P(TableMutation, ABrokenTableNeverStartsAGame) {
    const std::string name = GetParam();
    const std::string path = "Data/" + name;
    // A table that start-up does not read cannot stop it, however broken, so the expectations
    // below would not hold for it.
    if (!TablesTheGameReads().count(path)) GTEST_SKIP() << path << " is not read at start-up";
    const std::string original = ReadAll(fs::path(IDLE_ASSETS_DIR) / (path + ".json"));
    const std::string file = path + ".json";
    for (const Mutation& m : MutationsOf(path, original)) {
        SCOPED_TRACE(m.what);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it. Truncating removes the previous mutation.
        std::ofstream(dir / "assets" / file, std::ios::binary | std::ios::trunc) << m.text;
        std::string err;
        const int code = Run(name, err);
        if (m.line > 0) {
            EXPECT_EQ(code, 2) << err;
            // One newline means one line of output: a refused table must not set off further
            // messages.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("configuration error: " + file + ":" + std::to_string(m.line) + ": "),
                      std::string::npos)
                << err;
            EXPECT_NE(err.find(m.errorPart), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(m.warning), std::string::npos) << err;
            // A misspelt key also means the right key is missing. Where the game can do without it
            // the start succeeds; where it cannot, a configuration error follows the warning. Both
            // outcomes are accepted, but the warning must be there.
            EXPECT_TRUE(code == 0 ||
                        (code == 2 && err.find("configuration error: Data/") != std::string::npos))
                << code << "\n"
                << err;
        }
        if (code != 0) {
            EXPECT_FALSE(fs::exists(dir / "new")) << "a failed start leaves no folder";
        }
        // The next mutation has to start without a save and without the folder, or its own check
        // for a leftover folder would see this run's.
        fs::remove_all(dir / "new");
    }
}

// The table name serves as the test's name, so a table file may use only letters, digits and
// underscores, as gtest requires, and "upgrade" runs as
// TableMutation.ABrokenTableNeverStartsAGame/upgrade.
INSTANTIATE_TEST_SUITE_P(ShippedTables, TableMutation, ::testing::ValuesIn(ShippedTables()),
                         [](const auto& info) { return info.param; });

// One value a table rule refuses: the row on `line` of Data/<table>.json gets `value` (JSON) in `field` (no
// field: `value` is an object of fields), or (table "global") the setting `field` gets the text `value`, or
// (keep > 0) only the first `keep` rows stay.
// The start stops naming `errorLine` (0: the changed line) and giving `reason`.
struct ValueMutation {
    const char* table;
    int line;
    const char* field;
    // For ordinary tables this is JSON source, so a string needs its own quotes, as in "\"0#3\"".
    // For "global" it is taken as plain text: 0#3 without quotes.
    const char* value;
    // Matched as a part of the error output, so it may be just the telling piece, such as "and 3
    // is covered twice".
    const char* reason;
    int keep = 0;
    int errorLine = 0;
};

// One row per rule; the rows the table test found starting a game are among them.
const ValueMutation kValueMutations[] = {
    // prices, costs and hit points above 0
    {"upgrade", 2, "unlock", "[-5,0]", "field \"unlock\"[0] (the unlock price) must be above 0, not -5"},
    {"upgrade", 2, "outputUp", "[0,0]", "field \"outputUp\"[0] (the gold of a cycle) must be above 0"},
    {"reincarnated", 2, "param", "\"0#0\"", "field \"param\"[0] (the rate cap) must be above 0"},
    {"invest", 2, "amount", "[0,1]", "field \"amount\"[0] (the price) must be above 0"},
    {"invest", 2, "parm", "0", "field \"parm\" (the upgrade's factor) must be above 0"},
    {"powerUp", 2, "price", "-300", "field \"price\" (the price in diamonds) must be above 0, not -300"},
    {"powerUp", 2, "parm", "0", "field \"parm\" (the multiplier or seconds of income) must be above 0"},
    {"item", 2, "param", "0", "field \"param\" (the levels or seconds the card gives) must be above 0"},
    {"awaken", 2, "price", "[\"0#2\",\"500#3\",\"50#5\",\"5#7\"]",
     "field \"price\"[0] (an awaken price) must be above 0"},
    {"draw", 2, "award", "[2,0]", "field \"award\"[1] (the prize amount) must be above 0"},
    {"unlock", 2, "condition", "\"0#3\"", "field \"condition\"[0] (the gold it needs) must be above 0"},
    {"mainTask", 8, "param", "\"0#1\"", "field \"param\"[0] (the power to reach) must be above 0"},
    {"wanted", 2, "hp", "0", "field \"hp\" (hit points) must be above 0, not 0"},
    {"wanted", 2, "hp", "-1", "field \"hp\" (hit points) must be above 0, not -1"},
    // awards, rewards, weights and powers at 0 or above
    {"upgrade", 2, "initialPower", "-1", "field \"initialPower\" (the base power) must be at least 0"},
    {"item", 2, "gorgeous", "-1", "field \"gorgeous\" (the luxury chest's weight) must be at least 0"},
    {"item", 2, "normal", "-1", "field \"normal\" (the common chest's weight) must be at least 0"},
    {"draw", 2, "prob", "-1", "field \"prob\" (the slot's weight) must be at least 0"},
    {"mainTask", 2, "award", "-1", "field \"award\" (the diamonds it pays) must be at least 0"},
    {"dailyTask", 2, "awardMoney", "-1000", "field \"awardMoney\" (the diamonds it pays) must be at least 0"},
    {"achiv", 2, "awardUp", "[-0.1,0.2,0.3,0.5,0.8]", "field \"awardUp\" (a reward) must be at least 0"},
    {"unlock", 2, "condition", "\"-5#3\"",
     "field \"condition\"[0] (the condition's amount) must be at least 0"},
    {"chapter", 2, "monster", "[[0,-1],[1,660],[2,600],[0,510],[1,450]]",
     "field \"monster\"[1] (an enemy's power) must be at least 0, not -1"},
    {"chapter", 2, "award", "[2,-1]", "field \"award\"[1] (the reward count) must be at least 0"},
    {"wanted", 2, "award", "[-50,1,1]", "field \"award\" (a reward) must be at least 0"},
    {"wanted", 2, "level", "-1", "field \"level\" (the poster level) must be at least 0"},
    {"arenaAward", 2, "awardCash", "-1", "field \"awardCash\" (diamonds) must be at least 0"},
    {"arenaAward", 2, "awardGold", "-1", "field \"awardGold\" (seconds of income) must be at least 0"},
    {"count", 2, "parm", "-1", "field \"parm\" (the weight) must be at least 0"},
    {"target", 3, "camp4", "[50,4,1,2,4,1,-0.15]", "field \"camp4\"[6] (the power rate) must be at least 0"},
    {"target", 3, "camp10", "[25,10,1,3,-0.25]", "field \"camp10\"[4] (the power rate) must be at least 0"},
    // targets, counts and multipliers of at least 1
    {"dailyTask", 2, "parm", "[0,101]", "field \"parm\" (a target) must be at least 1, not 0"},
    {"mainTask", 2, "param", "\"0\"", "field \"param\" (the businesses to open) must be at least 1"},
    {"mainTask", 9, "param", "\"0\"", "field \"param\" (the bounties to win) must be at least 1"},
    {"awaken", 2, "multiplying", "[2,4,8,0]",
     "field \"multiplying\" (an awaken multiplier) must be at least 1"},
    {"chapter", 2, "chapter", "[0,1]",
     "field \"chapter\" (the chapter and level numbers) must be at least 1"},
    {"chapter", 2, "level", "0", "field \"level\" (the level number) must be at least 1"},
    // kinds and types inside the values the game knows
    {"powerUp", 2, "type", "5", "field \"type\" (the offer type) must be from 1 to 4, not 5"},
    {"item", 2, "quality", "2", "field \"quality\" (the quality (0 common, 1 rare)) must be from 0 to 1"},
    {"draw", 2, "award", "[3,600]", "field \"award\"[0] (the prize kind (1 diamonds, 2 seconds of income))"},
    {"mainTask", 2, "type", "5", "field \"type\" (the task type) must be from 1 to 4"},
    {"mainTask", 2, "state", "2", "field \"state\" (1 a go-to button, 0 a disabled one) must be from 0 to 1"},
    {"mainTask", 2, "guide", "3", "field \"guide\" (where the go-to button leads) must be from 0 to 2"},
    {"dailyTask", 2, "compId", "11", "field \"compId\" (the business counted, 10 any) must be from 0 to 10"},
    {"achiv", 2, "awardType", "7", "field \"awardType\" (the award type) must be from 1 to 6"},
    {"unlock", 2, "type", "5", "field \"type\" (the condition type) must be from 0 to 4"},
    {"unlock", 5, "condition", "\"2.5\"", "field \"condition\" (the count to pass) must be a whole number"},
    {"unlock", 5, "", R"({"type":4,"condition":"2.5"})",
     "field \"condition\" (the tutorial step to pass) must be a whole number"},
    {"unlock", 5, "condition", "\"abc\"", "field \"condition\"[0] (the condition's amount) must be a number"},
    {"mainTask", 2, "param", "\"two\"", "field \"param\" (the businesses to open) must be a number"},
    {"guide", 2, "type", "10", "field \"type\" (the step type) must be from 0 to 9"},
    {"chapter", 2, "type", "3", "field \"type\" (the level kind (1 level, 2 boss)) must be from 1 to 2"},
    {"chapter", 2, "award", "[4,10]", "field \"award\"[0] (the reward type) must be from 0 to 3"},
    {"chapter", 2, "award", "[1,10.5]",
     "field \"award\"[1] (seconds of income or diamonds) must be a whole number"},
    {"wanted", 2, "star", "0", "field \"star\" (the stars) must be from 1 to 5"},
    // the shapes a feature reads
    {"draw", 2, "award", "[2]", "field \"award\" (the prize [kind, amount]) must hold 2 entries, not 1"},
    {"chapter", 2, "chapter", "[1]",
     "field \"chapter\" ([chapter number, level number]) must hold 2 entries"},
    {"chapter", 2, "monster", "[[0,780],[1,660],[2,600],[0,510]]",
     "field \"monster\" (the enemy slots) must hold 5 entries, not 4"},
    {"chapter", 2, "monster", "[[0],[1,660],[2,600],[0,510],[1,450]]",
     "field \"monster\" ([monster id, power]): every entry must be an array of 2 numbers, not [0]"},
    {"chapter", 2, "award", "[1]", "field \"award\" ([reward type, count]) must hold 2 entries"},
    {"chapter", 2, "pos", "[1]", "field \"pos\" (the map position [x, y]) must hold 2 entries"},
    {"wanted", 2, "award", "[50,1]",
     "field \"award\" ([diamonds, advanced cards, normal cards]) must hold 3"},
    {"wanted", 6, "level", "2",
     "field \"level\" (the poster level) must stay or rise by one from row to row: 0 then 2"},
    {"count", 3, "mark", "\"\"", "field \"mark\" (the unit mark) must not be empty"},
    {"arenaName", 2, "name", "\"\"", "field \"name\" (the rival's name) must not be empty"},
    // unique ids, both language tables included
    {"target", 3, "id", "0", "field \"id\" (the row id): a second row with 0 (first on line 2)"},
    {"invest", 3, "id", "0", "a second row with 0 (first on line 2)"},
    {"count", 3, "id", "0", "field \"id\" (the row id): a second row with 0 (first on line 2)"},
    {"language_Chinese", 3, "id", "0", "a second text with id 0 (first on line 2)"},
    {"language_ChineseTraditional", 3, "id", "0", "a second text with id 0 (first on line 2)"},
    // the rows a feature needs
    {"upgrade", 0, "", "", "the table holds 1 rows; a battle team of five roles needs at least 5", 1, 2},
    {"arenaName", 0, "", "", "the table holds 1 rows; the arena ranking needs at least 30", 1, 2},
    {"arenaAward", 5, "rank", "[5,10]",
     "the ranges must cover 1 to 30 without gaps or overlaps, and 4 is not"},
    {"arenaAward", 5, "rank", "[3,10]", "and 3 is covered twice"},
    {"arenaAward", 7, "rank", "[21,31]", "and 31 lies past 30"},
    {"arenaAward", 5, "rank", "[10,4]",
     "field \"rank\" (the ranks the row pays) must be a range [first, last]"},
    {"arenaAward", 0, "", "", "and 2 is not covered", 1, 2},
    // every global setting the game reads as a number, in its range
    {"global", 0, "initialGold", "-1#0", "the setting \"initialGold\" must have a mantissa 0 or more"},
    {"global", 0, "cashForReincarnated1", "0#3", "\"cashForReincarnated1\" must have a mantissa above 0"},
    {"global", 0, "cashForReincarnated2", "0", "\"cashForReincarnated2\" must be above 0"},
    {"global", 0, "offlineIncomeMin", "-1", "\"offlineIncomeMin\" must be 0 or more"},
    {"global", 0, "offlineIncomeMax", "-1", "\"offlineIncomeMax\" must be above 0, not \"-1\""},
    {"global", 0, "offlineIncomeAd", "0", "\"offlineIncomeAd\" must be above 0"},
    {"global", 0, "signInAward", "3600#-20", "\"signInAward\" must hold numbers 0 or more"},
    {"global", 0, "InterstitialAdOpen", "-1", "\"InterstitialAdOpen\" must be 0 or more"},
    {"global", 0, "InterstitialAdTimes", "-1", "\"InterstitialAdTimes\" must be 0 or more"},
    {"global", 0, "InterstitialAdSeconds", "0", "\"InterstitialAdSeconds\" must be above 0"},
    {"global", 0, "InterstitialAdGems", "-1", "\"InterstitialAdGems\" must be 0 or more"},
    {"global", 0, "cashCDperMinute", "2#-1", "\"cashCDperMinute\" must hold numbers 0 or more"},
    {"global", 0, "reincarnatedCD", "0", "\"reincarnatedCD\" must be above 0"},
    {"global", 0, "reincarnatedADs", "0", "\"reincarnatedADs\" must be above 0"},
    {"global", 0, "Block1", "1.5", "\"Block1\" must be a fraction from 0 to 1"},
    {"global", 0, "Block2", "-0.1", "\"Block2\" must be a fraction from 0 to 1"},
    {"global", 0, "wantedDailyTimes", "abc", "\"wantedDailyTimes\" must be a whole number, not \"abc\""},
    {"global", 0, "wantedDailyTimes", "0", "\"wantedDailyTimes\" must be 1 or more"},
    {"global", 0, "drawCD", "0", "\"drawCD\" must be above 0, not \"0\""},
    {"global", 0, "drawCD", "-900", "\"drawCD\" must be above 0, not \"-900\""},
    {"global", 0, "normalSum", "-1", "\"normalSum\" must be 0 or more"},
    {"global", 0, "gorgeousSum", "-1", "\"gorgeousSum\" must be 0 or more"},
    {"global", 0, "normalDaily", "-1", "\"normalDaily\" must be 0 or more"},
    {"global", 0, "normalAward", "1#-1", "\"normalAward\" must hold numbers 0 or more"},
    {"global", 0, "gorgeousAward", "5#-1", "\"gorgeousAward\" must hold numbers 0 or more"},
    {"global", 0, "gorgeousPrice", "100#0", "\"gorgeousPrice\" must hold numbers above 0"},
    {"global", 0, "normalCD", "300#-600", "\"normalCD\" must hold numbers above 0"},
};

// The table's text with the mutation applied; `line` gets the line the error must name.
std::string Mutated(const std::string& text, const ValueMutation& m, int& line) {
    // Works on text only and returns an empty string when the change cannot be applied, which the
    // test treats as a failure of the entry itself and not of the game.
    std::vector<std::string> lines = Lines(text);
    line = m.errorLine ? m.errorLine : m.line;
    if (m.keep > 0) {
        std::vector<std::string> kept(lines.begin(), lines.begin() + 1 + m.keep);
        std::string& last = kept.back();
        // Drops the comma behind the last kept row. With it the shortened table could be refused
        // for its syntax before the rule about missing rows is reached.
        last = last.substr(0, last.rfind('}') + 1);
        kept.push_back("]");
        return Join(kept);
    }
    size_t at = static_cast<size_t>(m.line) - 1;
    if (std::string(m.table) == "global") {
        // The closing quote is part of the search, so a setting is not confused with a longer one
        // that begins the same way. The table must be written without a space after the colon.
        const std::string key = std::string("\"key\":\"") + m.field + "\"";
        at = static_cast<size_t>(
            std::find_if(lines.begin(), lines.end(),
                         [&key](const std::string& l) { return l.find(key) != std::string::npos; }) -
            lines.begin());
        line = static_cast<int>(at) + 1;
    }
    if (at >= lines.size()) return "";
    std::string& l = lines[at];
    // On a line with no brace rfind gives npos, and npos + 1 wraps to 0. The parse then gets no
    // text, yields no object, and the function returns empty.
    const size_t end = l.rfind('}');
    nlohmann::ordered_json row = nlohmann::ordered_json::parse(l.substr(0, end + 1), nullptr, false);
    if (!row.is_object()) return "";
    if (std::string(m.table) == "global")
        row["param1"] = m.value;
    else if (*m.field == '\0')
        row.update(nlohmann::ordered_json::parse(m.value));  // several fields at once
    else
        row[m.field] = nlohmann::ordered_json::parse(m.value);
    // `l` refers into `lines`, so this replaces the row in place. What stood behind the brace,
    // usually the comma, is kept, and the row stays on its line.
    l = row.dump() + l.substr(end + 1);
    return Join(lines);
}

// One copy of the tables for every row: each row breaks one table and puts it back.
class TableValueMutation : public ::testing::Test {
  protected:
    // Runs once for the suite, so the tables are copied once and not for each entry. The tables
    // are real copies because the test rewrites them in place; the other assets are just linked.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("idle_table_values_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/Data");
        for (const auto& e : fs::directory_iterator(IDLE_ASSETS_DIR))
            if (e.path().filename() != "Data")
                fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
        for (const auto& e : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Data"))
            fs::copy_file(e.path(), dir / "assets/Data" / e.path().filename());
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static fs::path dir;
};

fs::path TableValueMutation::dir;

TEST_F(TableValueMutation, EveryValueRuleStopsTheStartNamingTheFileAndLine) {
    // One pass per entry: read the table, change it, start the game, restore it, then check. The
    // entries share one folder, so a table left changed would show up in the entries after it.
    for (const ValueMutation& m : kValueMutations) {
        SCOPED_TRACE(std::string(m.table) + " " + m.field + " " + m.value);
        const std::string file = std::string("Data/") + m.table + ".json";
        const fs::path path = dir / "assets" / file;
        const std::string original = ReadAll(path);
        int line = 0;
        const std::string changed = Mutated(original, m, line);
        // Both assertions end the whole test, but they come before anything is written, so the
        // shared tables are still intact for the next test. The second one catches an entry whose
        // value equals the shipped one.
        ASSERT_FALSE(changed.empty()) << "the row to change is not in the shipped table";
        ASSERT_NE(changed, original);
        testfiles::WriteAll(path, changed);
        std::string err;
        const int code = StartGame(dir, m.table, err);
        // Restored before the results are checked, so the folder is whole again whatever the
        // expectations below find.
        testfiles::WriteAll(path, original);
        EXPECT_EQ(code, 2) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("configuration error: " + file + ":" + std::to_string(line) + ": "),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(m.reason), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir / "new")) << "a failed start leaves no folder";
        fs::remove_all(dir / "new");
    }
}

// The shipped tables hold to every rule: the game starts on them.
TEST_F(TableValueMutation, TheShippedTablesStartTheGame) {
    for (const char* lang : {"language_Chinese", "language_ChineseTraditional"}) {
        std::string err;
        EXPECT_EQ(StartGame(dir, lang, err), 0) << err;
        fs::remove_all(dir / "new");
    }
}

}  // namespace
