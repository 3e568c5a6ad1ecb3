#pragma once
// What the numbers and texts of table rows must hold for the game to use them: prices above 0, rewards at 0
// or above, counts of at least 1, ids unique, enough rows for the feature. The table reader hands every row to
// Collect, which refuses the first value that breaks a rule with a ConfigError naming the row's file and line;
// the rules over a whole table (row counts, rank ranges) are checked when the table has been read.
//
// The rules are data beside the reference rules of TableReferences: the list in TableValues.cpp holds the
// rules of the tables the model and the economy read, and a higher layer adds its own with Add before the
// model is built (one place per layer: battles/BattleTableRules). A rule applies only to a key the row holds;
// the record's own field check has refused a value of the wrong type before.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class TableValues {
  public:
    enum class Kind {
        Above,       // every number is above low
        AtLeast,     // every number is low or more
        Within,      // every number lies from low to high
        Whole,       // every number is a whole number from low to high
        Length,      // the array holds low to high entries
        EachLength,  // every entry of the array is an array of low to high numbers
        NotEmpty,    // the text is not empty
        Unique,      // no two rows hold the same value
        Steps,       // the first row any number, every later row the number before it or one more
        Cover,       // every row holds a range [first, last]; together they cover low to high once each
        Rows,        // the table holds low to high rows (field unused)
    };

    // A rule that applies only to the rows whose number at field (and element) lies from low to high.
    struct When {
        std::string field;
        int element = -1;
        double low = 0;
        double high = 0;
    };

    // A high end that no value reaches ("at least 30 rows").
    static constexpr double kNoLimit = 1e18;

    struct Rule {
        std::string table;  // "Data/wanted"
        std::string field;  // "hp"
        Kind kind = Kind::AtLeast;
        double low = 0;
        double high = 0;
        // Which numbers of the value: -1 the value itself, or every number in it (an array, a text of numbers
        // joined by "#"); k >= 0 the entry k of the value, or of each of its entries when they are arrays or
        // texts ("monster" [[id, power], ...]: 1 is every power).
        int element = -1;
        // What the value is, for messages: "hit points", "the arena ranking's names".
        std::string what;
        When when;
    };

    static const std::vector<Rule>& Rules();
    // Adds a rule unless one of the same table, field, kind and element is listed.
    static void Add(Rule rule);

    // A table starts being read: forgets what its earlier reading noted.
    static void Begin(std::string_view table);
    // Checks one row's values; throws ConfigError for the first that breaks a rule.
    static void Collect(std::string_view table, const nlohmann::json& row, int line);
    // The table has been read (`lastLine` its last row): checks the rules over the whole table.
    static void End(std::string_view table, int lastLine);
};
