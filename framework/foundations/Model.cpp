/*
 * Loads the game's data tables into one model, refuses tables the game could not run with, and
 * then answers lookups from memory. Load keeps line numbers and the weights of big numbers while
 * it reads, so that later checks can compare tables with each other and still name the row at
 * fault; a fault throws ConfigError and leaves no model behind. The order matters: cards and
 * chapters come before the checks that look them up, and first-run save values are written after
 * the checks have passed. Once built, a missing text or setting is logged and read as empty or
 * zero. The owned-card list is the part that changes in play, and each change is saved and
 * reported through a callback.
 */
#include "framework/foundations/Model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/prefs/PrefStore.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/GoalTableRules.h"
#include "framework/foundations/GuideForm.h"
#include "framework/foundations/Language.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/TableReader.h"
#include "framework/foundations/TableReferences.h"
#include "framework/foundations/Target.h"
#include "framework/foundations/TextParse.h"

// Set at the start of the constructor, before owned_ holds the model, so code called during Load
// can already reach texts and tables through it. It owns nothing; owned_ does the freeing.
Model* Model::instance = nullptr;
std::function<void(Model&)> Model::atlasLoader;
// Receives the total number of cards, not the number of list entries. It may be empty, and it can
// fire during Load when a repaired card list is saved again.
std::function<void(int)> Model::propCountChanged;
std::unique_ptr<Model> Model::owned_;

namespace {

// The global settings the game reads, each checked when the model is built: its form, and the range every
// number of it must lie in (a big number's mantissa, each entry of a list).
enum class GlobalForm { Int, Float, BigNum, IntPair, IntList, FloatList, Text, CardId };
// Any means that no range is applied by the shared check. Fraction includes both ends, 0 and 1.
enum class GlobalRange { Any, Above0, AtLeast0, AtLeast1, Fraction };

struct GlobalKey {
    const char* key;
    GlobalForm form;
    GlobalRange range;
};

// A row here makes its setting mandatory: CheckGlobals stops the load when the key is missing, its
// text does not have the form, or a number leaves the range. The form should match the getter that
// reads the setting, since a getter of another form may fail on text accepted here.
constexpr GlobalKey kGameGlobals[] = {
    {"initialGold", GlobalForm::BigNum, GlobalRange::AtLeast0},
    {"cashForReincarnated1", GlobalForm::BigNum, GlobalRange::Above0},
    {"offlineIncomeMin", GlobalForm::Int, GlobalRange::AtLeast0},
    {"offlineIncomeMax", GlobalForm::Int, GlobalRange::Above0},
    {"offlineIncomeAd", GlobalForm::Float, GlobalRange::Above0},
    {"signInAward", GlobalForm::IntPair, GlobalRange::AtLeast0},
    {"InterstitialAdOpen", GlobalForm::Int, GlobalRange::AtLeast0},
    {"InterstitialAdTimes", GlobalForm::Int, GlobalRange::AtLeast0},
    {"InterstitialAdSeconds", GlobalForm::Float, GlobalRange::Above0},
    {"InterstitialAdGems", GlobalForm::Int, GlobalRange::AtLeast0},
    {"itemMaxTime", GlobalForm::Float, GlobalRange::Any},  // checked below with its own message
    {"cashCDperMinute", GlobalForm::FloatList, GlobalRange::AtLeast0},
    {"cashForReincarnated2", GlobalForm::Float, GlobalRange::Above0},
    {"reincarnatedCD", GlobalForm::Int, GlobalRange::Above0},
    {"reincarnatedADs", GlobalForm::Float, GlobalRange::Above0},
    {"Block1", GlobalForm::Float, GlobalRange::Fraction},
    {"Block2", GlobalForm::Float, GlobalRange::Fraction},
    {"wantedDailyTimes", GlobalForm::Int, GlobalRange::AtLeast1},
    {"drawCD", GlobalForm::Int, GlobalRange::Above0},
    {"normalSum", GlobalForm::Int, GlobalRange::AtLeast0},
    {"gorgeousSum", GlobalForm::Int, GlobalRange::AtLeast0},
    {"normalDaily", GlobalForm::Int, GlobalRange::AtLeast0},
    {"normalAward", GlobalForm::IntPair, GlobalRange::AtLeast0},
    {"gorgeousAward", GlobalForm::IntPair, GlobalRange::AtLeast0},
    {"gorgeousPrice", GlobalForm::IntList, GlobalRange::Above0},
    {"normalCD", GlobalForm::IntList, GlobalRange::Above0},
    {"firstCardItem", GlobalForm::CardId, GlobalRange::Any},
};

// The numbers of a setting that its range applies to.
std::vector<double> GlobalNumbers(GlobalForm form, const std::string& text) {
    std::vector<double> out;
    switch (form) {
        case GlobalForm::Int:
        case GlobalForm::Float:
        case GlobalForm::IntPair:
        case GlobalForm::IntList:
        case GlobalForm::FloatList:
            // A single number reads as a list of one, so one parser serves all five forms. Text
            // that does not parse gives no numbers and so no range fault; CheckGlobals has tested
            // the form before it gets here.
            for (float f : TextParse::ParseFloatList(text).value_or(std::vector<float>{})) out.push_back(f);
            break;
        case GlobalForm::BigNum:
            // The weight is left out, as the range concerns the mantissa alone. The result is used
            // without a test, so the text must have passed the form check first.
            out.push_back(TextParse::ParseBigNum(text)->at(0));
            break;
        case GlobalForm::Text:
        case GlobalForm::CardId:
            break;
    }
    return out;
}

// Why a number lies outside its range, or "".
std::string RangeFault(GlobalRange range, double n) {
    // The answer names the range that was missed, worded to follow "must be" or "must hold
    // numbers": 1.5 against Fraction gives "a fraction from 0 to 1". The comparisons ask for the
    // good case, so NaN is a fault in each range but Any.
    switch (range) {
        case GlobalRange::Any:
            return "";
        case GlobalRange::Above0:
            return n > 0 ? "" : "above 0";
        case GlobalRange::AtLeast0:
            return n >= 0 ? "" : "0 or more";
        case GlobalRange::AtLeast1:
            return n >= 1 ? "" : "1 or more";
        case GlobalRange::Fraction:
            return n >= 0 && n <= 1 ? "" : "a fraction from 0 to 1";
    }
    return "";
}

const char* FormText(GlobalForm form) {
    switch (form) {
        case GlobalForm::Int:
            return "a whole number";
        case GlobalForm::Float:
            return "a decimal number";
        case GlobalForm::BigNum:
            return "a big number \"mantissa#weight\" (weight a whole number >= 0)";
        case GlobalForm::IntPair:
            return "two whole numbers \"a#b\"";
        case GlobalForm::IntList:
            return "whole numbers joined by \"#\"";
        case GlobalForm::FloatList:
            return "decimal numbers joined by \"#\"";
        case GlobalForm::Text:
            return "a text";
        case GlobalForm::CardId:
            return "a card id of Data/item";
    }
    return "";
}

// The text getters return references, so their empty answer needs an object that outlives the
// call.
const std::string kEmpty;

// The map runs in rising id order, so the first id that differs from the count marks the gap. With
// ids 0, 1 and 3 the walk stops at 3 while expecting 2 and reports "id 2 is missing" on the line
// of id 3. A negative id sorts first and gets its own wording. An empty table passes.
template <class T>
void CheckGapless(const std::map<int, T>& dic, const std::map<int, int>& lines, std::string_view path) {
    int expected = 0;
    for (const auto& [id, record] : dic) {
        if (id != expected) {
            const std::string reason = id < 0 ? "id " + std::to_string(id) + " is below 0"
                                              : "id " + std::to_string(expected) + " is missing";
            throw ConfigError(TableReader::FileName(path), lines.at(id),
                              reason + "; the ids of this table must run from 0 without gaps");
        }
        ++expected;
    }
}

// Reads a table keyed by id; a second row with the same id stops at that row.
template <class T>
std::map<int, T> ReadById(std::string_view path, bool gapless,
                          std::vector<TableReader::Row<T>>* rowsOut = nullptr) {
    std::map<int, T> dic;
    std::map<int, int> lines;
    auto rows = TableReader::Read<T>(path);
    for (const auto& row : rows) {
        // A failed emplace keeps the first row, and its line is still in lines because that is
        // written only after a success. The message can therefore name both rows.
        if (!dic.emplace(row.record.id, row.record).second)
            throw ConfigError(TableReader::FileName(path), row.line,
                              "a second row with id " + std::to_string(row.record.id) + " (first on line " +
                                  std::to_string(lines[row.record.id]) + ")");
        lines[row.record.id] = row.line;
    }
    if (gapless) CheckGapless(dic, lines, path);
    // The rows stay in file order with their line numbers, which the map does not keep. Moving
    // them is fine here because dic holds its own copies.
    if (rowsOut) *rowsOut = std::move(rows);
    return dic;
}

// One target row of list k (10: every item's list) read from `line`, appended to `list` once it is usable.
void CheckTargetRow(int k, const std::vector<float>& camp, int line, std::vector<std::vector<float>>& list) {
    const bool allItems = k == Target::kCampCount - 1;
    const std::string field = "field \"camp" + std::to_string(k) + "\"";
    // Counted before anything else, because the checks below index up to [3] and later readers
    // index further.
    const size_t need = allItems ? 5 : 7;
    if (camp.size() < need)
        throw ConfigError(
            "Data/target.json", line,
            field + " needs " + std::to_string(need) + " numbers, not " + std::to_string(camp.size()));
    // The negated comparison refuses NaN along with 0 and negative numbers.
    if (!(camp[3] > 0))
        throw ConfigError("Data/target.json", line, field + ": the multiplier [3] must be above 0");
    if (!allItems && !(camp[1] >= 0 && camp[1] <= 9 && camp[1] == std::floor(camp[1])))
        throw ConfigError("Data/target.json", line, field + ": [1] must name a profit item 0 to 9");
    // The new row is compared with the last one accepted into the same list. Equal levels are
    // refused too, since two rows at level 10 would make a step of 0 that the targets then divide
    // by.
    if (!list.empty() && !(camp[0] > list.back()[0]))
        throw ConfigError("Data/target.json", line,
                          field + ": levels must rise within a list (" +
                              eng::Format("{0} then {1}", list.back()[0], camp[0]) + ")");
    list.push_back(camp);
}

// The weight a big number has once normalised.
int NormalWeight(const BigNum::Value& v) {
    // A mantissa of 1500 at weight 2 is the same amount as 1.5 at weight 3, so the unit mark
    // needed is that of 3, not the one written in the table.
    return eng::SaturateToInt(BigNum::Sort(v[0], v[1])[1]);
}

std::string BigNumText(const BigNum::Value& v) {
    return eng::Format("{{{0}, {1}}}", v[0], v[1]);
}

}  // namespace

Model& Model::Build() {
    return Build(BuildOptions{});
}

Model& Model::Build(const BuildOptions& options) {
    // The old model goes first, so two are never alive together. If the new load throws, there is
    // no model at all rather than the previous one.
    Release();
    owned_.reset(new Model(options));
    return *owned_;
}

void Model::Release() {
    owned_.reset();
    instance = nullptr;
}

Model::Model(const BuildOptions& options) {
    instance = this;
    try {
        Load(options);
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the pointer has to
        // be cleared by hand or it would point at freed memory.
        instance = nullptr;
        throw;
    }
}

Model::~Model() {
    // The test keeps the end of one model from clearing a pointer that already names another.
    if (instance == this) instance = nullptr;
}

std::string Model::LanguageName(std::string_view tag) {
    // The tag is matched with its case. "zh-Hant-HK" and "zh-TW" count as traditional, while
    // "zh-Hans-HK" matches none of the tests and gets the other table, as does a tag of another
    // language such as "en".
    const bool traditional = tag.starts_with("zh-Hant") || tag == "zh-TW" || tag == "zh-HK" ||
                             tag == "zh-MO" || tag.starts_with("zh-TW-") || tag.starts_with("zh-HK-") ||
                             tag.starts_with("zh-MO-");
    return traditional ? "ChineseTraditional" : "Chinese";
}

void Model::Load(const BuildOptions& options) {
    // Comes first because restoring the owned cards and writing the first-run values both build
    // their save keys from this code.
    LocalData::InitProjectCode(static_cast<int>(LocalData::ProjectCode::Project_x));
    TableReferences::Clear();
    // The unit marks are needed by CheckUnitMarks and also by LocalData, which limits the weight
    // of the first-run amounts by them.
    BigNum::LoadData();

    const std::string languagePath = "Data/language_" + LanguageName(options.systemLanguage);
    {
        std::map<int, int> lines;
        for (auto& row : TableReader::Read<Language>(languagePath)) {
            // The note may be moved from even when the id is already taken, so the message below
            // uses only the id.
            if (!lanDic.emplace(row.record.id, std::move(row.record.note)).second)
                throw ConfigError(TableReader::FileName(languagePath), row.line,
                                  "a second text with id " + std::to_string(row.record.id) +
                                      " (first on line " + std::to_string(lines[row.record.id]) + ")");
            lines[row.record.id] = row.line;
        }
    }

    for (auto& row : TableReader::Read<Global>("Data/global")) {
        // The record is copied rather than moved, because its key is read again for the line
        // number. The two maps are filled together, so a key found in one is also in the other.
        if (!globalDic.emplace(row.record.key, row.record).second)
            throw ConfigError("Data/global.json", row.line,
                              "a second setting \"" + row.record.key + "\" (first on line " +
                                  std::to_string(globalLine_[row.record.key]) + ")");
        globalLine_[row.record.key] = row.line;
    }

    std::vector<TableReader::Row<Profit>> profitRows;
    profitDic = ReadById<Profit>("Data/upgrade", true, &profitRows);
    // A cycle of 0 s makes the income infinite and a price growth of 1 makes the level price 0 / 0: such a
    // row is refused here, after the table's other checks, rather than breaking the main screen later.
    std::optional<ConfigError> profitFault;
    for (const auto& row : profitRows) {
        // Only the first bad row is kept, and it is thrown near the end of Load, so a fault found
        // in another table meanwhile is reported instead of this one.
        if (profitFault) break;
        if (row.record.initialSpeed <= 0)
            profitFault.emplace("Data/upgrade.json", row.line,
                                "field \"initialSpeed\" (seconds per cycle) must be above 0, not " +
                                    std::to_string(row.record.initialSpeed));
        else if (!(row.record.levelUp > 1) || !std::isfinite(row.record.levelUp))
            profitFault.emplace("Data/upgrade.json", row.line,
                                "field \"levelUp\" (price growth per level) must be above 1, not " +
                                    std::to_string(row.record.levelUp));
    }
    // Each entry carries a finished label and its line, because these rows are gone by the time
    // CheckUnitMarks compares the weights.
    for (const auto& row : profitRows) {
        weightSources_.push_back({"Data/upgrade.json", row.line, "unlock " + BigNumText(row.record.unlock),
                                  NormalWeight(row.record.unlock)});
        weightSources_.push_back({"Data/upgrade.json", row.line,
                                  "outputUp " + BigNumText(row.record.outputUp),
                                  NormalWeight(row.record.outputUp)});
    }
    monsterDic = ReadById<Monster>("Data/monster", false);
    chapterDic = ReadById<Chapter>("Data/chapter", true);

    std::vector<TableReader::Row<TransmaigrationLimit>> limitRows;
    tsgLimitDic = ReadById<TransmaigrationLimit>("Data/reincarnated", true, &limitRows);
    for (const auto& row : limitRows) {
        // Parsed here just to test it and to learn its weight; the record keeps the text.
        const auto value = TextParse::ParseBigNum(row.record.param);
        if (!value)
            throw ConfigError(
                "Data/reincarnated.json", row.line,
                "field \"param\" must be a big number \"mantissa#weight\", not \"" + row.record.param + "\"");
        weightSources_.push_back(
            {"Data/reincarnated.json", row.line, "param \"" + row.record.param + "\"", NormalWeight(*value)});
    }

    wantedDic = ReadById<Wanted>("Data/wanted", true);
    dialogDic = ReadById<Dialog>("Data/dialogue", false);
    CharaDic = ReadById<Character>("Data/character", false);

    // Creates an empty list for each k, so the checks and the first-run defaults find an entry
    // even when no row fills it.
    for (int k = 0; k < Target::kCampCount; ++k) targetDic[k];
    // Target rows are read by index and divide by the level steps, so a row the targets could not use is
    // refused here with its line.
    for (const auto& row : TableReader::Read<Target>("Data/target"))
        for (int k = 0; k < Target::kCampCount; ++k)
            if (const auto& camp = row.record.Camp(k)) CheckTargetRow(k, *camp, row.line, targetDic[k]);
    if (targetDic[Target::kCampCount - 1].size() < 2)
        throw ConfigError("Data/target.json", 0, "\"camp10\" (every item's targets) needs at least two rows");

    for (auto& row : TableReader::Read<Invest>("Data/invest")) {
        if (row.record.type < 1 || row.record.type > 3)
            throw ConfigError("Data/invest.json", row.line,
                              "field \"type\" must be 1 (income), 2 (cost cut) or 3 (honour), not " +
                                  std::to_string(row.record.type));
        // Has to come before the record is moved into investArr, as it still reads the amount.
        weightSources_.push_back({"Data/invest.json", row.line, "amount " + BigNumText(row.record.amount),
                                  NormalWeight(row.record.amount)});
        investArr.push_back(std::move(row.record));
    }

    if (investArr.empty())
        throw ConfigError("Data/invest.json", 0, "the strengthen page needs at least one row");

    diamonShopDic = ReadById<DiamondShop>("Data/powerUp", true);
    std::vector<TableReader::Row<Propbar>> cardRows;
    treasureChestPropDic = ReadById<Propbar>("Data/item", true, &cardRows);
    // A card names one effect (1 levels, 2 income, 3 discount) on one profit item or on all of them (10).
    for (const auto& row : cardRows) {
        if (row.record.type < 1 || row.record.type > 3)
            throw ConfigError("Data/item.json", row.line,
                              "field \"type\" must be 1 (levels), 2 (income) or 3 (discount), not " +
                                  std::to_string(row.record.type));
        if (row.record.character < 0 || row.record.character > 10)
            throw ConfigError("Data/item.json", row.line,
                              "field \"character\" must be a profit id from 0 to 9 or 10 (every item), not " +
                                  std::to_string(row.record.character));
    }

    // Relies on the save prefix set at the top of Load. A list that needs repair is saved again
    // right here.
    RestoreHavePropList();

    std::vector<TableReader::Row<Awake>> awakeRows;
    awakeDic = ReadById<Awake>("Data/awaken", true, &awakeRows);
    for (const auto& row : awakeRows) {
        if (row.record.multiplying.size() < 4)
            throw ConfigError("Data/awaken.json", row.line,
                              "field \"multiplying\" needs one multiplier for each of the four marks");
        // A row may hold several prices, and each one is recorded, so the largest is measured
        // against the unit marks wherever it stands.
        for (const auto& price : row.record.price) {
            const auto value = TextParse::ParseBigNum(price);
            if (!value)
                throw ConfigError(
                    "Data/awaken.json", row.line,
                    "every entry of \"price\" must be a big number \"mantissa#weight\", not \"" + price +
                        "\"");
            weightSources_.push_back(
                {"Data/awaken.json", row.line, "price \"" + price + "\"", NormalWeight(*value)});
        }
    }
    std::vector<TableReader::Row<IncomeRate>> drawRows;
    incomeRateDic = ReadById<IncomeRate>("Data/draw", true, &drawRows);
    std::vector<TableReader::Row<MainTask>> mainTaskRows;
    mainTaskDic = ReadById<MainTask>("Data/mainTask", true, &mainTaskRows);
    // Needs chapterDic, which is why the chapters are loaded earlier; the achievement check below
    // depends on it in the same way.
    GoalTableRules::CheckMainTasks(mainTaskRows, chapterDic);
    std::vector<TableReader::Row<DailyTask>> dailyTaskRows;
    dailyTaskDic = ReadById<DailyTask>("Data/dailyTask", true, &dailyTaskRows);
    GoalTableRules::CheckDailyTasks(dailyTaskRows);
    arenaNameDic = ReadById<ArenaName>("Data/arenaName", true);
    arenaRewardDic = ReadById<ArenaReward>("Data/arenaAward", true);
    funcUnlockDic = ReadById<FuncUnlock>("Data/unlock", true);
    std::vector<TableReader::Row<Achievement>> achRows;
    achDic = ReadById<Achievement>("Data/achiv", true, &achRows);
    GoalTableRules::CheckAchievements(achRows, chapterDic);
    GoalTableRules::CheckCards(treasureChestPropDic);
    CheckGuideTable();

    // Runs when the tables are in memory but before the settings are checked, so a loader cannot
    // yet count on a setting being present or in range.
    if (atlasLoader) atlasLoader(*this);

    TableReferences::Check({[this](int id) { return lanDic.count(id) != 0; },
                            TableReader::FileName(languagePath), options.checkResources});
    // Must follow the card table, because a card id setting is looked up there, and must precede
    // the chest check, which uses parsed settings without testing them again. It also adds the
    // last weights that CheckUnitMarks compares.
    CheckGlobals();
    CheckChestsAndWheel(drawRows.empty() ? 0 : drawRows.back().line);
    // The full length of a card buff's bar: the badge divides by it.
    if (!(GlobalFloat("itemMaxTime") > 0))
        throw ConfigError(
            "Data/global.json", globalLine_.find("itemMaxTime")->second,
            "the setting \"itemMaxTime\" (seconds of a full card buff bar) must be above 0, not \"" +
                GetGlobal("itemMaxTime") + "\"");
    CheckUnitMarks();
    // The row fault held back since the profit table was read is raised now that the other checks
    // have passed.
    if (profitFault) throw *profitFault;
    // Last on purpose: a table fault stops the load before a new save is started from it.
    WriteFirstRunDefaults();
}

void Model::CheckGlobals() {
    for (const auto& [key, form, range] : kGameGlobals) {
        const std::string* text = FindGlobal(key);
        if (!text)
            throw ConfigError("Data/global.json", 0, std::string("the setting \"") + key + "\" is missing");
        bool ok = true;
        switch (form) {
            case GlobalForm::Int:
                ok = TextParse::ParseInt(*text).has_value();
                break;
            case GlobalForm::Float:
                ok = TextParse::ParseFloat(*text).has_value();
                break;
            case GlobalForm::BigNum:
                ok = TextParse::ParseBigNum(*text).has_value();
                break;
            // Exactly two numbers are wanted: "5" and "5#1#2" are both refused.
            case GlobalForm::IntPair: {
                const auto list = TextParse::ParseIntList(*text);
                ok = list && list->size() == 2;
                break;
            }
            case GlobalForm::IntList:
                ok = TextParse::ParseIntList(*text).has_value();
                break;
            case GlobalForm::FloatList:
                ok = TextParse::ParseFloatList(*text).has_value();
                break;
            case GlobalForm::Text:
                break;
            case GlobalForm::CardId: {
                const auto id = TextParse::ParseInt(*text);
                ok = id && treasureChestPropDic.count(*id) != 0;
                break;
            }
        }
        // The line lookup needs no test, since the text came from globalDic and each of its keys
        // has a line.
        if (!ok)
            throw ConfigError("Data/global.json", globalLine_.find(key)->second,
                              std::string("the setting \"") + key + "\" must be " + FormText(form) +
                                  ", not \"" + *text + "\"");
        // Each entry of a list is tested by itself, so "60#0" fails a range of above 0 because of
        // its second number. Text and card id settings give no numbers and skip the loop.
        for (double n : GlobalNumbers(form, *text)) {
            const std::string fault = RangeFault(range, n);
            if (!fault.empty())
                throw ConfigError("Data/global.json", globalLine_.find(key)->second,
                                  std::string("the setting \"") + key + "\" " +
                                      (form == GlobalForm::Int || form == GlobalForm::Float ? "must be "
                                       : form == GlobalForm::BigNum ? "must have a mantissa "
                                                                    : "must hold numbers ") +
                                      fault + ", not \"" + *text + "\"");
        }
        // The form was accepted above, so parsing the same text again cannot fail here.
        if (form == GlobalForm::BigNum) {
            weightSources_.push_back({"Data/global.json", globalLine_.find(key)->second,
                                      std::string(key) + " \"" + *text + "\"",
                                      NormalWeight(*TextParse::ParseBigNum(*text))});
        }
    }
}

// The prize wheel draws from 1 to the weight total - 1 over six slots, the chests deal from a pool of twelve
// cards and show one common card: settings outside that would crash a spin or silently drop cards, so they
// stop the load.
void Model::CheckChestsAndWheel(int drawLastLine) const {
    const int lastLine = drawLastLine;
    if (incomeRateDic.size() != kWheelSlots)
        throw ConfigError("Data/draw.json", lastLine,
                          "the prize wheel needs " + std::to_string(kWheelSlots) + " rows, not " +
                              std::to_string(incomeRateDic.size()));
    // Summed in a wider type, because six int weights together can pass the int range.
    long long weights = 0;
    for (const auto& [id, rate] : incomeRateDic) weights += rate.prob;
    // A draw from 1 to the total minus 1 needs at least one number to pick: a total of 2 leaves
    // just 1, and a total of 1 leaves none.
    if (weights < 2)
        throw ConfigError("Data/draw.json", lastLine,
                          "the weights (\"prob\") must add up to at least 2, not " + std::to_string(weights));
    // Throws each time it is called, so the code after a call runs only when the setting was good.
    // The keys passed in have been confirmed by CheckGlobals.
    auto fail = [this](std::string_view key, const std::string& what) {
        throw ConfigError("Data/global.json", globalLine_.find(key)->second,
                          std::string("the setting \"") + std::string(key) + "\" " + what);
    };
    for (std::string_view key : {"gorgeousPrice", "normalCD"})
        if (TextParse::ParseIntList(*FindGlobal(key)).value_or(std::vector<int>{}).empty())
            fail(key, "needs at least one entry");
    // The first number of the pair is the card count; the second is not looked at here. The parsed
    // list can be used directly because CheckGlobals has required two numbers.
    if (TextParse::ParseIntList(*FindGlobal("normalAward"))->front() != 1)
        fail("normalAward", "must give 1 card (\"1#0\"): the common chest shows one card");
    const int luxuryCards = TextParse::ParseIntList(*FindGlobal("gorgeousAward"))->front();
    if (luxuryCards < 1 || luxuryCards > kRevealCards)
        fail("gorgeousAward",
             "must give 1 to " + std::to_string(kRevealCards) + " cards, not " + std::to_string(luxuryCards));
}

void Model::CheckGuideTable() {
    // The steps are gathered only to find repeats and are then dropped; the model keeps no copy of
    // this table.
    std::set<int> steps;
    for (const auto& row : TableReader::Read<GuideForm>("Data/guide"))
        if (!steps.insert(row.record.step).second)
            throw ConfigError("Data/guide.json", row.line,
                              "step " + std::to_string(row.record.step) + " is given twice");
}

void Model::CheckUnitMarks() const {
    const auto& marks = BigNum::Marks();
    const int largestMark = marks.empty() ? -1 : marks.rbegin()->first;
    // With marks for 0, 1 and 3 the loop stops at 2. With no marks it does not run at all, which
    // is why the empty case has its own test after it.
    for (int w = 0; w <= largestMark; ++w)
        if (!marks.count(w))
            throw ConfigError("Data/count.json", 0,
                              "no unit mark for weight " + std::to_string(w) +
                                  "; the marks must run from weight 0 without gaps");
    if (largestMark < 0) throw ConfigError("Data/count.json", 0, "no unit mark for weight 0");
    // Gaps have been ruled out by now, so comparing with the largest mark is enough to know that a
    // weight has one.
    for (const auto& source : weightSources_)
        if (source.weight > largestMark)
            throw ConfigError(source.file, source.line,
                              source.what + " reaches weight " + std::to_string(source.weight) +
                                  ", which has no unit mark in Data/count.json");
}

// Stays silent when the key is missing and leaves the reaction to the caller: CheckGlobals throws,
// the getters log. The pointer is into globalDic and is good as long as that entry lives.
const std::string* Model::FindGlobal(std::string_view key) const {
    const auto it = globalDic.find(key);
    return it == globalDic.end() ? nullptr : &it->second.param1;
}

const std::string& Model::GetLanguage(int id) const {
    const auto it = lanDic.find(id);
    if (it != lanDic.end()) return it->second;
    // Each missing id is logged once per model, so a label that asks for its text again and again
    // does not fill the log.
    if (reportedTextIds_.insert(id).second)
        eng::log::Error("Model::GetLanguage: the language table has no text " + std::to_string(id));
    return kEmpty;
}

// Without a model the answer is empty text and nothing is logged.
const std::string& Model::Text(int id) {
    return instance ? instance->GetLanguage(id) : kEmpty;
}

const std::string& Model::GetGlobal(std::string_view key) const {
    if (const std::string* text = FindGlobal(key)) return *text;
    eng::log::Error("Model: Data/global has no setting \"" + std::string(key) + "\"");
    return kEmpty;
}

namespace {

// The shared path of the typed getters below. A missing setting and an unreadable one log
// different messages, but both return the empty value of the type, such as 0 or an empty list. The
// text is parsed again at each call.
template <class T, class Parse>
T ParsedGlobal(const std::string* text, std::string_view key, Parse parse, const char* form) {
    if (!text) {
        eng::log::Error("Model: Data/global has no setting \"" + std::string(key) + "\"");
        return T{};
    }
    if (const auto value = parse(*text)) return *value;
    eng::log::Error("Model: the setting \"" + std::string(key) + "\" (\"" + *text + "\") is not " + form);
    return T{};
}

}  // namespace

int Model::GlobalInt(std::string_view key) const {
    return ParsedGlobal<int>(FindGlobal(key), key, TextParse::ParseInt, "a whole number");
}

float Model::GlobalFloat(std::string_view key) const {
    return ParsedGlobal<float>(FindGlobal(key), key, TextParse::ParseFloat, "a decimal number");
}

BigNum::Value Model::GlobalBigNum(std::string_view key) const {
    return ParsedGlobal<BigNum::Value>(FindGlobal(key), key, TextParse::ParseBigNum, "a big number");
}

std::vector<int> Model::GlobalIntList(std::string_view key) const {
    return ParsedGlobal<std::vector<int>>(FindGlobal(key), key, TextParse::ParseIntList,
                                          "a list of whole numbers");
}

std::vector<float> Model::GlobalFloatList(std::string_view key) const {
    return ParsedGlobal<std::vector<float>>(FindGlobal(key), key, TextParse::ParseFloatList,
                                            "a list of decimal numbers");
}

void Model::RestoreHavePropList() {
    const std::vector<int> ids = LocalData::GetIntArray("TCHavePropIdArray");
    const std::vector<int> counts = LocalData::GetIntArray("TCHavePropCountArray");
    // Pair only as far as both arrays go; a count below 1 is no card. An edited or damaged save is repaired
    // (and saved so): an id saved twice is one entry, and counts stay within the count limit.
    bool repaired = false;
    // An absent save reads as {0} in both arrays; the count of 0 is skipped, so a new player
    // starts with no cards. A list saved empty comes back the same way.
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
        if (counts[i] < 1) continue;
        const auto same = std::find_if(havePropList.begin(), havePropList.end(),
                                       [&](const std::array<int, 2>& e) { return e[0] == ids[i]; });
        // Ids 4, 7, 4 with counts 2, 1, 3 become 5 cards of 4 and 1 of 7, in that order. The sum
        // is taken in 64 bits so that two huge counts cannot wrap before the limit is applied.
        const int64_t count = static_cast<int64_t>(counts[i]) + (same != havePropList.end() ? (*same)[1] : 0);
        const int kept = static_cast<int>(std::min<int64_t>(count, LocalData::kCountLimit));
        // Set when entries are merged or a count is cut, but not when an entry with a count below
        // 1 is skipped; such an entry drops out at the next save.
        repaired = repaired || same != havePropList.end() || kept != counts[i];
        if (same != havePropList.end())
            (*same)[1] = kept;
        else
            havePropList.push_back({ids[i], kept});
    }
    if (repaired) {
        eng::log::Warning("Model: the saved cards held an id twice or a count past " +
                          std::to_string(LocalData::kCountLimit) + "; saved again repaired");
        SaveHavePropList();
    }
}

void Model::SaveHavePropList() const {
    std::vector<int> ids, counts;
    // Several entries can each stand at the count limit, so the total needs 64 bits and is clamped
    // to int only for the callback.
    int64_t total = 0;
    for (const auto& [id, count] : havePropList) {
        ids.push_back(id);
        counts.push_back(count);
        total += count;
    }
    // Both arrays in one go, so they always describe the same list.
    LocalData::SetIntArray("TCHavePropIdArray", ids);
    LocalData::SetIntArray("TCHavePropCountArray", counts);
    // Called after both arrays are written, so a listener that reads the save finds the new list.
    if (propCountChanged) propCountChanged(eng::ClampToInt(total));
}

int Model::HavePropListAdd(int cardId) {
    int count = 1;
    bool found = false;
    for (auto& entry : havePropList) {
        if (entry[0] == cardId) {
            // Lowering before adding keeps the result within the limit: an entry at 1000000000
            // becomes 999999999 and then 1000000000 again.
            entry[1] = std::min(entry[1], LocalData::kCountLimit - 1) + 1;
            count = entry[1];
            found = true;
            break;
        }
    }
    // New cards go to the end, so the positions of the existing entries, which
    // TCHavePropListRemove works with, do not shift.
    if (!found) havePropList.push_back({cardId, 1});
    SaveHavePropList();
    return count;
}

// Takes a position in the list, not a card id, and removes one card. It returns how many of that
// card are left; 0 also comes back when the position does not exist, and then nothing is saved.
int Model::TCHavePropListRemove(int index) {
    if (index < 0 || index >= static_cast<int>(havePropList.size())) {
        eng::log::Error("Model::TCHavePropListRemove: no owned-card entry at position " +
                        std::to_string(index) + " (the list has " + std::to_string(havePropList.size()) +
                        ")");
        return 0;
    }
    int left = 0;
    if (havePropList[index][1] > 1) {
        left = --havePropList[index][1];
    } else {
        // The last card of an entry removes the entry itself, which moves the later ones down by
        // one. Positions remembered from before the call must be looked up again.
        havePropList.erase(havePropList.begin() + index);
    }
    SaveHavePropList();
    return left;
}

int Model::ClearedLevels() {
    // Chapter ids run from 0 without gaps, so the last id plus 1 is the number of chapters. With
    // chapters 0 to 49 a saved level of 60 reads as 50 and is saved so. Without a model only the
    // general count limit applies.
    const int top = instance && !instance->chapterDic.empty() ? instance->chapterDic.rbegin()->first + 1
                                                              : LocalData::kCountLimit;
    return LocalData::GetInt("level", 0, top);
}

int64_t Model::GetNowTime() {
    return eng::Clock::Current().UtcSeconds();
}

void Model::WriteFirstRunDefaults() const {
    eng::PrefStore& store = eng::PrefStore::Current();
    // The marker is read and written directly in the store, without the project prefix that the
    // LocalData keys carry.
    if (store.HasKey("firstGame")) return;

    // All or nothing: the marker goes last, inside the same transaction.
    eng::PrefTransaction transaction(store);
    const BigNum::Value initialGold = GlobalBigNum("initialGold");

    LocalData::SetInt("story", 0);
    LocalData::SetInt("guide", 1);
    LocalData::SetBigNum("gold", initialGold);
    LocalData::SetBigNum("totalGold", initialGold);
    LocalData::SetInt("diamond", 0);
    LocalData::SetInt("ads", 0);
    LocalData::SetBool("bgm", true);
    LocalData::SetBool("sound", true);
    // The position serves as the profit id in the keys, which works because the table was loaded
    // as gapless.
    for (size_t p = 0; p < profitDic.size(); ++p) {
        const std::string n = std::to_string(p);
        LocalData::SetInt("profitItemLv_" + n, 0);
        LocalData::SetFloat("profitItemExtraProductAccel_" + n, 1);
        // A big number is mantissa and weight, so {1, 0} stands for 1 and {0, 0} for nothing.
        LocalData::SetBigNum("profitItemExtraProduct_" + n, {1, 0});
        LocalData::SetBigNum("profitItemUpLvCost_" + n, {0, 0});
        LocalData::SetBigNum("investDiscount_" + n, {0, 0});
        LocalData::SetInt("profitItemExtraPower_" + n, 0);
    }
    for (const auto& [k, list] : targetDic) {
        for (size_t j = 0; j < list.size(); ++j) {
            // The keys use the list number and the place within the list, so the flags follow row
            // order: putting a new row before others in a list shifts which target each saved flag
            // belongs to.
            const std::string suffix = std::to_string(k) + "_" + std::to_string(j);
            LocalData::SetBool("profitTargetPoint_" + suffix, false);
            LocalData::SetBool("target_" + suffix, false);
        }
    }
    LocalData::SetInt("onlineTime", 0);
    // Read once, so the three times saved below are equal even if the clock ticks in between.
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    LocalData::SetTime("loginTime", now);
    LocalData::SetTime("offlineTime", now);
    LocalData::SetTime("transmigrationTime", now);
    LocalData::SetBigNum("transmigrationGold", GlobalBigNum("cashForReincarnated1"));
    LocalData::SetBigNum("transmigrationTotalRate", {1, 0});
    LocalData::SetInt("transmigrationCount", 0);
    LocalData::SetBigNum("honor", {0, 0});
    LocalData::SetInt("level", 0);
    LocalData::SetInt("wantedDeath_0", 0);
    // Year 1 lies before a present-day date, so a count that compares this text through
    // GameDay::IsNewDay starts afresh on the first day.
    LocalData::SetString("wantedTime", LocalData::ShortDateText(eng::DateTime{1, 1, 1, 0, 0, 0}));
    LocalData::SetInt("wantedCount", 0);

    store.SetInt("firstGame", 1);
    transaction.Done();
}
