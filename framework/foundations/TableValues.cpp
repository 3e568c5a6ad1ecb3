/*
 * Holds the list of value rules and applies it to a table while its rows stream through. A reading
 * is Begin, then Collect for each row in file order, then End; what must be remembered between
 * rows sits in a per-table state that Begin resets. Collect judges what a row can show by itself
 * or against earlier rows, while row counts and range coverage wait for End. A rule's numbers are
 * gathered from the JSON value by one recursive helper, which also serves the conditions that
 * limit a rule to certain rows. The first broken rule throws, so one error is reported per
 * reading.
 */
#include "framework/foundations/TableValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "framework/foundations/ConfigError.h"
#include "framework/foundations/TableReader.h"
#include "framework/foundations/TextParse.h"

namespace {

using Kind = TableValues::Kind;
using Rule = TableValues::Rule;
using When = TableValues::When;

// As the high end of a condition or a range it means no upper limit, and Range then words it as
// "at least".
constexpr double kAny = TableValues::kNoLimit;

// The rules of the tables the model and the economy read. Rules the model checks in code of its own (the
// ids of tables read by id, the target rows, the profit cycle and growth, the goal tables' shapes) are not
// repeated here.
std::vector<Rule>& TheRules() {
    // The columns are table, field, kind, low, high, element, what and when. A kind that does not
    // read high, such as Above or AtLeast, has 0 there. One field may have several rules: "param"
    // of Data/mainTask must be at least 1 for types 1 and 4 and above 0 for type 3, and has no
    // rule for type 2. The list lives for the whole process, and Add appends to it.
    static std::vector<Rule> rules = {
        {"Data/upgrade", "unlock", Kind::Above, 0, 0, 0, "the unlock price", {}},
        {"Data/upgrade", "outputUp", Kind::Above, 0, 0, 0, "the gold of a cycle", {}},
        {"Data/upgrade", "initialPower", Kind::AtLeast, 0, 0, -1, "the base power", {}},
        {"Data/reincarnated", "param", Kind::Above, 0, 0, 0, "the rate cap", {}},
        {"Data/target", "id", Kind::Unique, 0, 0, -1, "the row id", {}},
        {"Data/target", "camp0", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp1", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp2", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp3", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp4", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp5", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp6", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp7", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp8", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp9", Kind::AtLeast, 0, 0, 6, "the power rate", {}},
        {"Data/target", "camp10", Kind::AtLeast, 0, 0, 4, "the power rate", {}},
        {"Data/invest", "id", Kind::Unique, 0, 0, -1, "the upgrade id, which its purchase is saved by", {}},
        {"Data/invest", "parm", Kind::Above, 0, 0, -1, "the upgrade's factor", {}},
        {"Data/invest", "amount", Kind::Above, 0, 0, 0, "the price", {}},
        {"Data/powerUp", "price", Kind::Above, 0, 0, -1, "the price in diamonds", {}},
        {"Data/powerUp", "parm", Kind::Above, 0, 0, -1, "the multiplier or seconds of income", {}},
        {"Data/powerUp", "type", Kind::Within, 1, 4, -1, "the offer type", {}},
        {"Data/item", "param", Kind::Above, 0, 0, -1, "the levels or seconds the card gives", {}},
        {"Data/item", "gorgeous", Kind::AtLeast, 0, 0, -1, "the luxury chest's weight", {}},
        {"Data/item", "normal", Kind::AtLeast, 0, 0, -1, "the common chest's weight", {}},
        {"Data/item", "quality", Kind::Within, 0, 1, -1, "the quality (0 common, 1 rare)", {}},
        {"Data/awaken", "multiplying", Kind::AtLeast, 1, 0, -1, "an awaken multiplier", {}},
        {"Data/awaken", "price", Kind::Above, 0, 0, 0, "an awaken price", {}},
        {"Data/draw", "award", Kind::Length, 2, 2, -1, "the prize [kind, amount]", {}},
        {"Data/draw", "award", Kind::Within, 1, 2, 0, "the prize kind (1 diamonds, 2 seconds of income)", {}},
        {"Data/draw", "award", Kind::Above, 0, 0, 1, "the prize amount", {}},
        {"Data/draw", "prob", Kind::AtLeast, 0, 0, -1, "the slot's weight", {}},
        {"Data/mainTask", "type", Kind::Within, 1, 4, -1, "the task type", {}},
        {"Data/mainTask", "award", Kind::AtLeast, 0, 0, -1, "the diamonds it pays", {}},
        {"Data/mainTask", "param", Kind::AtLeast, 1, 0, -1, "the businesses to open", {"type", -1, 1, 1}},
        {"Data/mainTask", "param", Kind::AtLeast, 1, 0, -1, "the bounties to win", {"type", -1, 4, 4}},
        {"Data/mainTask", "param", Kind::Above, 0, 0, 0, "the power to reach", {"type", -1, 3, 3}},
        {"Data/mainTask", "state", Kind::Within, 0, 1, -1, "1 a go-to button, 0 a disabled one", {}},
        {"Data/mainTask", "guide", Kind::Within, 0, 2, -1, "where the go-to button leads", {}},
        {"Data/dailyTask", "parm", Kind::AtLeast, 1, 0, -1, "a target", {}},
        {"Data/dailyTask", "awardMoney", Kind::AtLeast, 0, 0, -1, "the diamonds it pays", {}},
        {"Data/dailyTask",
         "compId",
         Kind::Within,
         0,
         10,
         -1,
         "the business counted, 10 any",
         {"type", -1, 1001, 1001}},
        {"Data/achiv", "awardUp", Kind::AtLeast, 0, 0, -1, "a reward", {}},
        {"Data/achiv", "awardType", Kind::Within, 1, 6, -1, "the award type", {}},
        // Type 0 never unlocks (the features that the character cards open); 1 to 4 compare a count or gold.
        {"Data/unlock", "type", Kind::Within, 0, 4, -1, "the condition type", {}},
        {"Data/unlock", "condition", Kind::AtLeast, 0, 0, 0, "the condition's amount", {"type", -1, 1, 4}},
        {"Data/unlock", "condition", Kind::Whole, 0, kAny, -1, "the count to pass", {"type", -1, 1, 2}},
        {"Data/unlock",
         "condition",
         Kind::Whole,
         0,
         kAny,
         -1,
         "the tutorial step to pass",
         {"type", -1, 4, 4}},
        {"Data/unlock", "condition", Kind::Above, 0, 0, 0, "the gold it needs", {"type", -1, 3, 3}},
        {"Data/count", "id", Kind::Unique, 0, 0, -1, "the row id", {}},
        {"Data/count", "parm", Kind::AtLeast, 0, 0, -1, "the weight", {}},
        {"Data/count", "mark", Kind::NotEmpty, 0, 0, -1, "the unit mark", {"parm", -1, 1, kAny}},
        {"Data/guide", "type", Kind::Within, 0, 9, -1, "the step type", {}},
    };
    return rules;
}

// One table's notes while it is read.
struct TableState {
    // Counts the row being checked too, since Collect raises it first. The maps below are keyed by
    // a rule's index in the list, which stays valid because rules are only appended, never removed
    // or reordered.
    int rows = 0;
    int firstExtraLine = 0;                                    // the first row past a Rows maximum
    std::map<size_t, std::map<std::string, int>> seen;         // Unique: rule -> value -> line
    std::map<size_t, double> last;                             // Steps: rule -> the last row's number
    std::map<size_t, std::vector<std::array<int, 3>>> ranges;  // Cover: rule -> {first, last, line}
};

// One state per table name, kept after the reading ends until the next Begin for that table
// replaces it.
std::map<std::string, TableState, std::less<>>& States() {
    static std::map<std::string, TableState, std::less<>> states;
    return states;
}

// A number as a table writes it: 12, 1.5, -0.25.
std::string Show(double n) {
    // Whole numbers go through an integer because to_chars picks the shortest form and would write
    // 100000 as 1e+05. Below 1e15 the conversion to long long is exact and cannot overflow; larger
    // numbers and infinities take the branch below.
    if (n == std::floor(n) && std::abs(n) < 1e15) return std::to_string(static_cast<long long>(n));
    char buf[32];
    // Gives the shortest text that reads back as the same double, which fits in 32 characters.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(n);
}

// The numbers of a text "a#b#c"; none when it is not such a text.
std::vector<double> TextNumbers(const std::string& text) {
    // The result is empty both for a text that is no list and for a list without numbers, so a
    // caller that must tell them apart has to call ParseFloatList itself, as Collect does.
    std::vector<double> out;
    const auto list = TextParse::ParseFloatList(text);
    if (list)
        for (float f : *list) out.push_back(f);
    return out;
}

// Appends to out the numbers that a rule or condition looks at, descending into nested arrays.
// With element 1, [[7, 50], [8, 60]] gives 50 and 60, the flat array [7, 50] gives 50, and the
// text "5#6#7" gives 6. With element -1 all the numbers of these values are taken. An entry too
// short for the element adds nothing, and neither does a boolean, null or object.
void Numbers(const nlohmann::json& v, int element, std::vector<double>& out) {
    if (v.is_number()) {
        // A bare number has no entries, so a rule that asks for one finds nothing here.
        if (element < 0) out.push_back(v.get<double>());
        return;
    }
    if (v.is_string()) {
        const std::vector<double> list = TextNumbers(v.get<std::string>());
        if (element < 0)
            out.insert(out.end(), list.begin(), list.end());
        else if (static_cast<size_t>(element) < list.size())
            out.push_back(list[static_cast<size_t>(element)]);
        return;
    }
    if (!v.is_array()) return;
    if (element < 0) {
        for (const auto& item : v) Numbers(item, -1, out);
        return;
    }
    // Decides what the element counts: entries of this array when it is flat, or entries of its
    // members once one of them is an array or a text.
    const bool compound = std::any_of(v.begin(), v.end(),
                                      [](const nlohmann::json& e) { return e.is_array() || e.is_string(); });
    if (compound) {
        for (const auto& item : v) Numbers(item, element, out);
    } else if (static_cast<size_t>(element) < v.size()) {
        // The entry is already picked, so -1 takes it whole; passing element on would look for an
        // entry inside a plain number and find none.
        Numbers(v[static_cast<size_t>(element)], -1, out);
    }
}

// A rule without a condition field applies to every row. Otherwise the row must hold the field and
// all the numbers found there must lie in the range, both ends included: {"type", -1, 1, 2} lets
// types 1 and 2 through and leaves out 3.
bool Applies(const When& when, const nlohmann::json& row) {
    if (when.field.empty()) return true;
    const auto it = row.find(when.field);
    if (it == row.end()) return false;
    std::vector<double> numbers;
    Numbers(*it, when.element, numbers);
    // all_of is true for an empty list, so the emptiness test keeps the rule from applying where
    // the condition found no number.
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(),
                                           [&when](double n) { return n >= when.low && n <= when.high; });
}

// Builds the start of an error text, for example: field "award"[1] (the prize amount). The index
// appears when the rule picks an element.
std::string FieldName(const Rule& rule) {
    std::string name = "field \"" + rule.field + "\"";
    if (rule.element >= 0) name += "[" + std::to_string(rule.element) + "]";
    if (!rule.what.empty()) name += " (" + rule.what + ")";
    return name;
}

// Words a pair of limits for messages: 0 and kAny give "at least 0", 2 and 2 give "2", 1 and 4
// give "from 1 to 4".
std::string Range(double low, double high) {
    if (high >= kAny) return "at least " + Show(low);
    return low == high ? Show(low) : "from " + Show(low) + " to " + Show(high);
}

// The reason a number breaks a rule, or nothing.
std::optional<std::string> NumberFault(const Rule& rule, double n) {
    // The comparisons are written as negated passes on purpose: NaN fails every comparison, so it
    // is refused here, whereas a test such as n <= low would let it through. Kinds that do not
    // judge single numbers end in the default and report nothing.
    switch (rule.kind) {
        case Kind::Above:
            if (!(n > rule.low)) return "must be above " + Show(rule.low) + ", not " + Show(n);
            break;
        case Kind::AtLeast:
            if (!(n >= rule.low)) return "must be at least " + Show(rule.low) + ", not " + Show(n);
            break;
        case Kind::Within:
            if (!(n >= rule.low && n <= rule.high))
                return "must be from " + Show(rule.low) + " to " + Show(rule.high) + ", not " + Show(n);
            break;
        case Kind::Whole:
            if (!(n == std::floor(n) && n >= rule.low && n <= rule.high))
                return "must be a whole number " + Range(rule.low, rule.high) + ", not " + Show(n);
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Hands out the list itself, not a copy. An Add may move the elements in memory, so a reference to
// a single rule must not be kept across one.
const std::vector<Rule>& TableValues::Rules() {
    return TheRules();
}

void TableValues::Add(Rule rule) {
    // The limits and the wording are not compared. Adding the same rules again therefore changes
    // nothing, but a rule that differs from a listed one just in low or high is dropped and the
    // listed limits stay. Rules with different condition fields or ranges count as different,
    // which allows one limit per row type.
    for (const Rule& r : TheRules())
        if (r.table == rule.table && r.field == rule.field && r.kind == rule.kind &&
            r.element == rule.element && r.when.field == rule.when.field && r.when.low == rule.when.low &&
            r.when.high == rule.when.high)
            return;
    TheRules().push_back(std::move(rule));
}

void TableValues::Begin(std::string_view table) {
    // Without this reset, a second reading of a table would find its own ids from the first one
    // and refuse them as duplicates, and its row count would go on from the old total.
    States()[std::string(table)] = TableState{};
}

// Goes through the list in order, so when a row breaks several rules the one listed first is
// reported. Rows must come in file order, because Steps compares with the row before and Unique
// names the line of the first holder.
void TableValues::Collect(std::string_view table, const nlohmann::json& row, int line) {
    TableState& state = States()[std::string(table)];
    ++state.rows;
    const std::string file = TableReader::FileName(table);
    const std::vector<Rule>& rules = TheRules();
    for (size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        if (rule.table != table) continue;
        // Handled before the field lookup because a Rows rule has no field. The excess is just
        // noted, and End throws: with a high of 3, the line of the fourth row is kept and later
        // rows do not replace it.
        if (rule.kind == Kind::Rows) {
            if (state.rows > rule.high && !state.firstExtraLine) state.firstExtraLine = line;
            continue;
        }
        const auto it = row.find(rule.field);
        // A missing key passes every rule here, since the record then keeps its default.
        if (it == row.end() || !Applies(rule.when, row)) continue;
        const nlohmann::json& value = *it;
        const std::string field = FieldName(rule);
        switch (rule.kind) {
            case Kind::Above:
            case Kind::AtLeast:
            case Kind::Within:
            case Kind::Whole: {
                // A text that is no number list would yield no numbers and slip through the loop
                // below, so it is refused first. A value that yields no numbers for another
                // reason, such as an empty array, passes.
                if (value.is_string() && !TextParse::ParseFloatList(value.get<std::string>()))
                    throw ConfigError(
                        file, line,
                        field + " must be a number (or numbers joined by \"#\"), not " + value.dump());
                std::vector<double> numbers;
                Numbers(value, rule.element, numbers);
                for (double n : numbers)
                    if (const auto fault = NumberFault(rule, n))
                        throw ConfigError(file, line, field + " " + *fault);
                break;
            }
            case Kind::Length: {
                // Length judges arrays alone; a value of another shape is passed over.
                if (!value.is_array()) break;
                const double n = static_cast<double>(value.size());
                if (n < rule.low || n > rule.high)
                    throw ConfigError(
                        file, line,
                        field + " must hold " + Range(rule.low, rule.high) + " entries, not " + Show(n));
                break;
            }
            case Kind::EachLength: {
                if (!value.is_array()) break;
                for (const auto& entry : value) {
                    // The 1 is a filler for an entry that is no array; the test below refuses such
                    // an entry whatever the limits are.
                    const double n = entry.is_array() ? static_cast<double>(entry.size()) : 1;
                    if (!entry.is_array() || n < rule.low || n > rule.high)
                        throw ConfigError(file, line,
                                          field + ": every entry must be an array of " +
                                              Range(rule.low, rule.high) + " numbers, not " + entry.dump());
                }
                break;
            }
            case Kind::NotEmpty:
                if (value.is_string() && value.get<std::string>().empty())
                    throw ConfigError(file, line, field + " must not be empty");
                break;
            case Kind::Unique: {
                // Compares the whole value by its JSON text, whatever the rule's element is, so
                // the number 1 and the text "1" count as different. When the key is already there,
                // emplace leaves the old entry alone and at points to it, which gives the message
                // the first row's line.
                const std::string key = value.dump();
                const auto [at, added] = state.seen[r].emplace(key, line);
                if (!added)
                    throw ConfigError(file, line,
                                      field + ": a second row with " + key + " (first on line " +
                                          std::to_string(at->second) + ")");
                break;
            }
            case Kind::Steps: {
                if (!value.is_number()) break;
                const double n = value.get<double>();
                const auto last = state.last.find(r);
                // The first row has no predecessor and may hold any number. After it, 1, 1, 2, 3
                // passes, while 1, 3 and 2, 1 are refused.
                if (last != state.last.end() && n != last->second && n != last->second + 1)
                    throw ConfigError(file, line,
                                      field + " must stay or rise by one from row to row: " +
                                          Show(last->second) + " then " + Show(n));
                // Stored after the check, so the next row is compared with this one and not with
                // the table's first.
                state.last[r] = n;
                break;
            }
            case Kind::Cover: {
                // The order of the tests matters: the shape and the integer types are settled
                // before the entries are read as int. Equal ends are allowed, so [4, 4] covers the
                // single number 4.
                if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
                    !value[1].is_number_integer() || value[0].get<int>() > value[1].get<int>())
                    throw ConfigError(file, line,
                                      field + " must be a range [first, last], not " + value.dump());
                // Gaps and overlaps cannot be judged yet, because the ranges may come in any
                // order; End sorts them. The line goes along so that the message can still name
                // the row.
                state.ranges[r].push_back({value[0].get<int>(), value[1].get<int>(), line});
                break;
            }
            // Already dealt with before the switch.
            case Kind::Rows:
                break;
        }
    }
}

// Runs the checks that need all the rows. An error that no single row causes, such as too few rows
// or a missing end of a range, is reported at lastLine.
void TableValues::End(std::string_view table, int lastLine) {
    TableState& state = States()[std::string(table)];
    const std::string file = TableReader::FileName(table);
    const std::vector<Rule>& rules = TheRules();
    for (size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        if (rule.table != table) continue;
        if (rule.kind == Kind::Rows) {
            // Too many rows blame the first one past the maximum; too few have no such row, so the
            // last line stands in.
            if (state.rows < rule.low || state.rows > rule.high)
                throw ConfigError(file, state.rows > rule.high ? state.firstExtraLine : lastLine,
                                  "the table holds " + std::to_string(state.rows) + " rows; " + rule.what +
                                      " needs " + Range(rule.low, rule.high));
        } else if (rule.kind == Kind::Cover) {
            // Array comparison sorts by first number, then last, then line. If no row held the
            // field, the list is empty and the check after the loop reports the low end as not
            // covered.
            auto ranges = state.ranges[r];
            std::sort(ranges.begin(), ranges.end());
            const std::string field = FieldName(rule) + ": the ranges must cover " + Show(rule.low) + " to " +
                                      Show(rule.high) + " without gaps or overlaps";
            // The smallest number not covered yet. For a cover of 1 to 100, the ranges [1, 1], [2,
            // 3], [4, 100] move it to 2, 4 and 101, which passes. With [1, 1], [3, 100] it is 2
            // when 3 comes, a gap; with [1, 3], [3, 100] it is 4 when 3 comes, an overlap.
            int next = static_cast<int>(rule.low);
            for (const auto& [first, last, line] : ranges) {
                if (first > next)
                    throw ConfigError(file, line,
                                      field + ", and " + std::to_string(next) + " is not covered");
                if (first < next)
                    throw ConfigError(file, line,
                                      field + ", and " + std::to_string(first) + " is covered twice");
                if (last > rule.high)
                    throw ConfigError(
                        file, line,
                        field + ", and " + std::to_string(last) + " lies past " + Show(rule.high));
                next = last + 1;
            }
            // The loop sees gaps in front of a range; this catches the one after the last range,
            // as when the ranges stop at 90 and high is 100.
            if (next <= rule.high)
                throw ConfigError(file, lastLine,
                                  field + ", and " + std::to_string(next) + " is not covered");
        }
    }
}
