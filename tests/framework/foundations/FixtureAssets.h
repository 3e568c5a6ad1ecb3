/*
 * Swaps the process-wide asset root, preference store and clock for private ones, and puts the old
 * ones back when the object dies. Construction saves the old three, installs its own, then writes
 * the default tables and the global list as JSON files under the new root. Later edits go through
 * Write, SetGlobal and RemoveGlobal, each of which rewrites a whole file. Nothing here loads the
 * model, so a test edits its tables first and loads afterwards. Because the swapped state is
 * global, nested objects must end in the reverse order of their creation.
 */
#pragma once
// A temporary asset root holding a small, valid set of every table the model reads, plus an in-memory
// preference store and a fake clock, installed for the lifetime of the object. Tests rewrite single tables to
// provoke faults.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/Model.h"

class FixtureAssets {
  public:
    // The old root, store and clock are read in the initialisers, before the body replaces them.
    // There may be no current store; previousStore_ is then null, and the destructor hands that
    // null back to SetCurrent.
    FixtureAssets()
        : previousRoot_(eng::Resources::Root()),
          previousStore_(eng::PrefStore::HasCurrent() ? &eng::PrefStore::Current() : nullptr),
          previousClock_(&eng::Clock::Current()) {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // outlives the call. The directory name is unique, which keeps test processes running side
        // by side from sharing tables.
        std::string pattern = (std::filesystem::temp_directory_path() / "idle_fw_XXXXXX").string();
        root = mkdtemp(pattern.data());
        // Write opens files but creates no directories, so Data has to exist before the first
        // table is written.
        std::filesystem::create_directories(root + "/Data");
        eng::Resources::SetRoot(root);
        store_ = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store_.get());
        eng::Clock::SetCurrent(&clock);
        for (const auto& [path, rows] : DefaultTables()) Write(path, rows);
        // The globals are kept out of DefaultTables because single keys can change later: the list
        // stays in memory and the file is produced from it.
        globals_ = DefaultGlobals();
        WriteGlobals();
    }

    ~FixtureAssets() {
        // The model is released first, while the root, store and clock it was used with are still
        // installed. The two hooks are static, so without the reset they would carry over into the
        // next test.
        Model::Release();
        Model::atlasLoader = nullptr;
        Model::propCountChanged = nullptr;
        // The old pointers go back before the members are destroyed, which happens after this
        // body; otherwise the globals would point at a freed store and clock.
        eng::Clock::SetCurrent(previousClock_);
        eng::PrefStore::SetCurrent(previousStore_);
        eng::Resources::SetRoot(previousRoot_);
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor ends the program. A directory that cannot be removed is simply left
        // behind.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A second object with the same root would delete the directory under the first and restore
    // the globals twice.
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;

    // A table in the reader's format: "[" line, one row per line, "]" with no final line break.
    void Write(const std::string& path, const std::vector<std::string>& rows) {
        // Rows {a, b} become "[", "a,", "b", "]" on four lines: the comma follows each row but the
        // last. No rows give "[" and "]" alone.
        std::string text = "[\n";
        for (size_t i = 0; i < rows.size(); ++i) text += rows[i] + (i + 1 < rows.size() ? ",\n" : "\n");
        WriteRaw(path, text + "]");
    }

    // The path is relative to the root and has no extension: "Data/item" becomes
    // root/Data/item.json. Opening truncates, so the old table is replaced whole, and the text is
    // written as given, which lets a test store malformed JSON. The stream closes on return, so
    // the file is complete for the next reader.
    void WriteRaw(const std::string& path, const std::string& text) {
        std::ofstream out(root + "/" + path + ".json", std::ios::binary);
        out << text;
    }

    // A known key keeps its place in the row order and a new one goes to the end. The file changes
    // at once, but a table that was already loaded is not read again.
    void SetGlobal(const std::string& key, const std::string& value) {
        for (auto& entry : globals_)
            if (entry.first == key) {
                entry.second = value;
                WriteGlobals();
                return;
            }
        globals_.emplace_back(key, value);
        WriteGlobals();
    }

    // For a key that is not in the list, the file is rewritten with the same rows.
    void RemoveGlobal(const std::string& key) {
        std::erase_if(globals_, [&](const auto& entry) { return entry.first == key; });
        WriteGlobals();
    }

    eng::PrefStore& store() { return *store_; }
    // Starts over with an empty store (a new install).
    void ResetStore() {
        // This assignment frees the old store, so the new one must be installed right after it,
        // and references obtained earlier from store() end here. Tables and clock are kept.
        store_ = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store_.get());
    }

    std::string root;
    eng::FakeClock clock{eng::DateTime{2026, 3, 14, 9, 26, 53}};

    // Each key is a path as Write takes it. Rows refer to each other by id: chapter and wanted use
    // monsters 0 and 5, so renumbering one table means changing the others. Some rows leave out
    // fields that their neighbours have, such as target 2, which has only an id.
    static std::map<std::string, std::vector<std::string>> DefaultTables() {
        return {
            {"Data/count",
             {R"({"id":0,"mark":"","parm":0})", R"({"id":1,"mark":"K","parm":1})",
              R"({"id":2,"mark":"M","parm":2})", R"({"id":3,"mark":"B","parm":3})",
              R"({"id":4,"mark":"T","parm":4})", R"({"id":5,"mark":"aa","parm":5})"}},
            {"Data/language_Chinese", {R"({"id":1,"note":"金币"})", R"({"id":2,"note":"钻石"})"}},
            {"Data/language_ChineseTraditional", {R"({"id":1,"note":"金幣"})", R"({"id":2,"note":"鑽石"})"}},
            {"Data/upgrade",
             {R"({"id":0,"name":1,"unlock":[1,0],"levelUp":1.07,"outputUp":[1,0],"initialSpeed":1,"initialPower":10,"attr":0,"backdrop":"bg0","head":"h0","skillPic":"s0","skeleton":"k0","debut":"d0","desc":2,"character":1})",
              R"({"id":1,"name":2,"unlock":[60,0],"levelUp":1.15,"outputUp":[60,0],"initialSpeed":3,"initialPower":20,"attr":1})",
              R"({"id":2,"name":1,"unlock":[720,1],"levelUp":1.14,"outputUp":[5,1],"initialSpeed":6,"initialPower":30,"attr":4})"}},
            {"Data/monster",
             {R"({"id":0,"name":1,"pic":"m0","attrId":2,"skeleton":"ms0"})",
              R"({"id":5,"name":2,"pic":"m5","attrId":3,"skeleton":"ms5"})"}},
            {"Data/chapter",
             {R"({"id":0,"chapter":[1,1],"chapterMap":"c1","levelMap":"l1","level":1,"monster":[[0,10],[5,12]],"type":0,"award":[0,60],"pos":[1.5,-2]})",
              R"({"id":1,"chapter":[1,2],"monster":[[0,20]],"type":1,"award":[1,10]})"}},
            {"Data/reincarnated",
             {R"({"id":0,"time":0,"param":"2#0"})", R"({"id":1,"time":0,"param":"5#0"})"}},
            {"Data/wanted",
             {R"({"id":0,"monsterId":5,"desc":2,"pic":"w0","hp":1000,"level":3,"star":2,"award":[4,10],"card1":"0#1","card2":"1"})"}},
            {"Data/dialogue", {R"({"id":3,"word":[[0,1],[1,2]]})"}},
            {"Data/character",
             {R"({"id":0,"name":1,"skeleton":"ch0"})", R"({"id":1,"name":2,"skeleton":"ch1"})"}},
            {"Data/target",
             {R"({"id":0,"camp0":[10,0,1,2,3,1,0.5],"camp10":[25,0,1,2,0.1]})",
              R"({"id":1,"camp0":[25,1,2,1.5,3,1,0],"camp1":[10,1,1,2,3,1,0],"camp10":[50,1,2,2,0]})",
              R"({"id":2})"}},
            {"Data/invest", {R"({"id":0,"compId":0,"type":1,"parm":2,"amount":[5,1]})"}},
            {"Data/powerUp", {R"({"id":0,"name":1,"parm":2,"price":100,"type":4,"pic":"p0"})"}},
            {"Data/item",
             {R"({"id":0,"character":0,"type":1,"param":2,"gorgeous":10,"normal":20,"quality":0})",
              R"({"id":1,"character":1,"type":2,"param":3,"gorgeous":5,"normal":5,"quality":1})"}},
            {"Data/awaken",
             {R"({"id":0,"multiplying":[2,3,4,5],"price":["1#2","1.5#3"],"pic":["a0","a1"]})"}},
            // The prize wheel has six slots.
            {"Data/draw",
             {R"({"id":0,"award":[2,1],"prob":10})", R"({"id":1,"award":[1,50],"prob":5})",
              R"({"id":2,"award":[2,60],"prob":5})", R"({"id":3,"award":[1,5],"prob":5})",
              R"({"id":4,"award":[2,120],"prob":5})", R"({"id":5,"award":[1,20],"prob":1})"}},
            {"Data/mainTask",
             {R"({"id":0,"name":1,"goal":1,"desc":2,"type":1,"param":"1#2","pic":"t0","award":10,"state":0,"guide":0})"}},
            {"Data/dailyTask", DailyTaskRows()},
            {"Data/arenaName", {R"({"id":0,"name":"甲","head":0})"}},
            {"Data/arenaAward", {R"({"id":0,"rank":[1,1],"awardCash":1,"awardGold":2})"}},
            {"Data/unlock", {R"({"id":0,"name":"转生","type":0,"condition":"1","desc":1})"}},
            {"Data/achiv", AchievementRows()},
            {"Data/guide", {R"({"step":1,"desc":1,"posx":0,"posy":0,"type":1})"}},
        };
    }

    // The fewest rows the goals run with: twelve daily tasks and thirty achievements (the bonuses' rows).
    static std::vector<std::string> DailyTaskRows() {
        std::vector<std::string> rows = {
            R"({"id":0,"desc":1,"parm":[5,10],"awardMoney":10,"awardBrick":0,"pic":"dt","type":1001,"compId":0})"};
        // Row 0 is written by hand above with its own type, so the loop starts at 1 and the ids
        // run from 0 to 11.
        for (int id = 1; id < 12; ++id)
            rows.push_back(R"({"id":)" + std::to_string(id) +
                           R"(,"desc":1,"parm":[1,2],"awardMoney":5,"type":1004})");
        return rows;
    }
    static std::vector<std::string> AchievementRows() {
        std::vector<std::string> rows;
        for (int id = 0; id < 30; ++id)
            rows.push_back(
                R"({"id":)" + std::to_string(id) +
                R"(,"name":1,"type":1001,"goal":2,"goalUp":[1,2,3,4,5],"award":1,"awardUp":[1,2,3,4,5],"awardType":1,"pic":"ac0","param":"0","desc":2})");
        return rows;
    }

    // Values are text even where they look like numbers, because WriteGlobals puts them in quotes.
    // A vector of pairs keeps the rows in this order, which a map would not.
    static std::vector<std::pair<std::string, std::string>> DefaultGlobals() {
        return {{"initialGold", "100#0"},
                {"cashForReincarnated1", "1#3"},
                {"offlineIncomeMin", "300"},
                {"offlineIncomeMax", "7200"},
                {"offlineIncomeAd", "2"},
                {"signInAward", "3600#50"},
                {"InterstitialAdOpen", "3"},
                {"InterstitialAdTimes", "2"},
                {"InterstitialAdSeconds", "30.5"},
                {"InterstitialAdGems", "20"},
                {"itemMaxTime", "600"},
                {"cashCDperMinute", "5#10"},
                {"cashForReincarnated2", "2.5"},
                {"reincarnatedCD", "3600"},
                {"reincarnatedADs", "1.5"},
                {"Block1", "0.1"},
                {"Block2", "0.25"},
                {"wantedDailyTimes", "5"},
                {"drawCD", "600"},
                {"normalSum", "100"},
                {"gorgeousSum", "15"},
                {"normalDaily", "3"},
                {"normalAward", "1#0"},
                {"gorgeousAward", "5#0"},
                {"gorgeousPrice", "100#200#300"},
                {"normalCD", "60#120"},
                {"firstCardItem", "1"},
                {"unusedKey", "anything"}};
    }

  private:
    // The pair drawCD and 600 becomes {"key":"drawCD","param1":"600"}. Nothing is escaped, so a
    // key or value must not contain a quote or a backslash.
    void WriteGlobals() {
        std::vector<std::string> rows;
        for (const auto& [key, value] : globals_)
            rows.push_back(R"({"key":")" + key + R"(","param1":")" + value + R"("})");
        Write("Data/global", rows);
    }

    std::string previousRoot_;
    // Borrowed, not owned, and null if no store was installed before.
    eng::PrefStore* previousStore_;
    eng::Clock* previousClock_;
    std::unique_ptr<eng::PrefStore> store_;
    // The source of Data/global.json. The file is never read back, so a change written straight to
    // it is lost at the next SetGlobal or RemoveGlobal.
    std::vector<std::pair<std::string, std::string>> globals_;
};
