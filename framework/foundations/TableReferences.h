#pragma once
// The names that table rows carry of other things: language texts, sprites, skeletons, sounds, UI templates
// and the ids of other tables. The table reader hands every row to Collect; Check, run once everything those
// names point to is loaded, refuses the first name that does not resolve with a ConfigError naming the row's
// file and line, so a game never starts on a row that would fail later at run time.
//
// The rules are data: a table whose rows name something has its lines in the list in TableReferences.cpp (a
// higher layer that reads a table of its own adds its rules with Add before reading it and runs Check after).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class TableReferences {
  public:
    enum class Kind { Text, Sprite, Skeleton, Sound, Template, Row };

    struct Rule {
        std::string table;  // "Data/upgrade"
        std::string field;  // "skeleton"
        Kind kind = Kind::Text;
        // Sprite: one or more places joined by "|", each an atlas entry "Atlas/sprite:{0}" or a standalone
        // sprite path "ChapterMap/{0}". Skeleton, Sound, Template: the resource path,
        // "SkeletonData/Role/{0}". Row: the other table, "Data/monster". Text: unused. "{0}" is the name the
        // row holds (a number is written out).
        std::string target;
        // For an array of arrays, the element of each inner array that holds the name; -1: the value itself
        // (each element of an array; for Row, each number of a text of numbers joined by "#").
        int element = -1;
    };

    // What the names are checked against.
    struct Resolver {
        std::function<bool(int id)> hasText;
        std::string textTable;  // "Data/language_Chinese.json", for messages
        bool resources = true;  // sprites, skeletons, sounds and templates in the asset root
    };

    static const std::vector<Rule>& Rules();
    static void Add(Rule rule);

    // Notes the names in one row of `table` (and the row's "id", for Row rules pointing at this table). An
    // empty text names nothing.
    static void Collect(std::string_view table, const nlohmann::json& row, int line);
    // Checks every name noted since the last Check or Clear, in the order they were read; throws ConfigError
    // for the first that does not resolve. The noted names are dropped either way; the ids stay.
    static void Check(const Resolver& resolver);
    // Forgets the noted names and ids (a new model build).
    static void Clear();
};
