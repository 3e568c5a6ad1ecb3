/*
 * Works in two phases, because a row may name a row of a table that is read later. Collect runs
 * per row while tables load: it stores the row's id and, for each rule of that table, the names
 * NamesOf finds in the field. Check runs afterwards, turns each stored name into a text id, a row
 * id or resource paths according to its rule, and throws at the first that leads nowhere. The rule
 * list and the collected state are function-local statics shared by the whole process; Clear
 * empties the state but leaves the rules, including those put in by Add.
 */
#include "framework/foundations/TableReferences.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/TableReader.h"
#include "framework/foundations/TextParse.h"

namespace {

using Kind = TableReferences::Kind;
using Rule = TableReferences::Rule;

// One of the three atlases is enough: a sprite name passes as soon as any place in the list has
// it.
constexpr const char* kAnyAtlas = "Atlas/sprite:{0}|Atlas/otherSprite:{0}|Atlas/role:{0}";
constexpr const char* kRole = "SkeletonData/Role/{0}";

// Rules are only ever appended. Stored names refer to them by index, so removing or reordering
// entries between Collect and Check would tie names to the wrong rule.
std::vector<Rule>& TheRules() {
    static std::vector<Rule> rules = {
        {"Data/guide", "desc", Kind::Text, "", -1},
        {"Data/upgrade", "name", Kind::Text, "", -1},
        {"Data/upgrade", "desc", Kind::Text, "", -1},
        {"Data/upgrade", "character", Kind::Text, "", -1},
        {"Data/upgrade", "backdrop", Kind::Template, "Prefab/ProfitBg/{0}", -1},
        {"Data/upgrade", "head", Kind::Sprite, kAnyAtlas, -1},
        {"Data/upgrade", "skillPic", Kind::Sprite, "SkillRole/{0}", -1},
        {"Data/upgrade", "skeleton", Kind::Skeleton, kRole, -1},
        {"Data/upgrade", "debut", Kind::Skeleton, kRole, -1},
        {"Data/monster", "name", Kind::Text, "", -1},
        {"Data/monster", "pic", Kind::Sprite, kAnyAtlas, -1},
        {"Data/monster", "skeleton", Kind::Skeleton, kRole, -1},
        {"Data/chapter", "chapterMap", Kind::Sprite, "ChapterMap/{0}", -1},
        {"Data/chapter", "levelMap", Kind::Sprite, "ChapterMap/{0}", -1},
        {"Data/chapter", "monster", Kind::Row, "Data/monster", 0},
        {"Data/wanted", "monsterId", Kind::Row, "Data/monster", -1},
        {"Data/wanted", "desc", Kind::Text, "", -1},
        {"Data/wanted", "pic", Kind::Sprite, "Atlas/role:{0}", -1},
        {"Data/wanted", "card1", Kind::Row, "Data/item", -1},
        {"Data/wanted", "card2", Kind::Row, "Data/item", -1},
        {"Data/dialogue", "word", Kind::Row, "Data/character", 0},
        {"Data/dialogue", "word", Kind::Text, "", 1},
        {"Data/character", "name", Kind::Text, "", -1},
        {"Data/character", "skeleton", Kind::Skeleton, kRole, -1},
        {"Data/powerUp", "name", Kind::Text, "", -1},
        {"Data/powerUp", "pic", Kind::Sprite, "Atlas/sprite:{0}|Atlas/otherSprite:{0}", -1},
        {"Data/item", "character", Kind::Sprite, "Atlas/sprite:card{0}", -1},
        {"Data/item", "type", Kind::Sprite, "Atlas/sprite:propType_{0}", -1},
        {"Data/mainTask", "name", Kind::Text, "", -1},
        {"Data/mainTask", "goal", Kind::Text, "", -1},
        {"Data/mainTask", "desc", Kind::Text, "", -1},
        {"Data/mainTask", "pic", Kind::Sprite, "MainTaskSpr/{0}", -1},
        {"Data/dailyTask", "desc", Kind::Text, "", -1},
        {"Data/dailyTask", "pic", Kind::Sprite, "Atlas/otherSprite:{0}", -1},
        {"Data/unlock", "desc", Kind::Text, "", -1},
        {"Data/achiv", "name", Kind::Text, "", -1},
        {"Data/achiv", "goal", Kind::Text, "", -1},
        {"Data/achiv", "award", Kind::Text, "", -1},
        {"Data/achiv", "desc", Kind::Text, "", -1},
        {"Data/achiv", "pic", Kind::Sprite, "Atlas/otherSprite:{0}", -1},
    };
    return rules;
}

// One noted name with the place it was read from, kept so that Check can report the row long after
// its JSON is gone.
struct Name {
    std::string file;
    int line = 0;
    size_t ruleIndex = 0;
    std::string text;           // the name as the row holds it ("role_3", "12")
    std::optional<int> number;  // when it is a whole number
};

// The ids of every table are kept, not just of those some rule points at, and under the path
// without ".json", the same spelling that Rule::target uses.
struct State {
    std::vector<Name> names;
    std::map<std::string, std::set<int>, std::less<>> ids;  // by table path
};

State& TheState() {
    static State state;
    return state;
}

// Gives nothing for fractions and for whole numbers outside the range of int, so these never count
// as an id.
std::optional<int> AsInt(const nlohmann::json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const auto i = v.get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The names one value holds under a rule.
void NamesOf(const nlohmann::json& v, const Rule& rule,
             std::vector<std::pair<std::string, std::optional<int>>>& out) {
    // Arrays are walked recursively. With element 0, [[3,120],[4,121]] gives 3 and 4, with element
    // 1 it gives 120 and 121; an inner array too short to have the element gives nothing. The
    // recursive call passes element -1, because the element has been picked by then.
    if (v.is_array()) {
        for (const auto& item : v) {
            if (rule.element < 0) {
                NamesOf(item, Rule{rule.table, rule.field, rule.kind, rule.target, -1}, out);
            } else if (item.is_array() && static_cast<size_t>(rule.element) < item.size()) {
                NamesOf(item[static_cast<size_t>(rule.element)],
                        Rule{rule.table, rule.field, rule.kind, rule.target, -1}, out);
            }
        }
        return;
    }
    // A number is a name under every kind of rule, zero included; only an empty text stands for no
    // name.
    if (const auto i = AsInt(v)) {
        out.emplace_back(std::to_string(*i), *i);
        return;
    }
    if (!v.is_string()) return;  // the record's own field check refuses a wrong type
    const std::string text = v.get<std::string>();
    if (text.empty()) return;
    if (rule.kind == Kind::Row) {
        // Ids as text, joined by "#".
        const auto list = TextParse::ParseIntList(text);
        if (!list) {
            // A text that is not a clean list is kept whole and without a number, so that Check
            // refuses it with the original text in the message.
            out.emplace_back(text, std::nullopt);
            return;
        }
        // "3#5" becomes two names, 3 and 5, each checked on its own.
        for (int id : *list) out.emplace_back(std::to_string(id), id);
        return;
    }
    // No number is set even if the text consists of digits, so a Text rule refuses the string "12"
    // and accepts the number 12.
    out.emplace_back(text, std::nullopt);
}

std::string Fill(std::string_view pattern, const std::string& name) {
    std::string s(pattern);
    // The search goes on behind the inserted name, so a name that itself contains "{0}" cannot
    // make the loop run forever. "Atlas/sprite:propType_{0}" with "3" gives
    // "Atlas/sprite:propType_3".
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at + name.size()))
        s.replace(at, 3, name);
    return s;
}

// Cuts a target at each "|"; a target without one gives a single place.
std::vector<std::string> Places(const std::string& target) {
    std::vector<std::string> places;
    size_t from = 0;
    for (size_t bar; (bar = target.find('|', from)) != std::string::npos; from = bar + 1)
        places.push_back(target.substr(from, bar - from));
    places.push_back(target.substr(from));
    return places;
}

// A name holding ".." or starting with "/" points outside the assets: it resolves to nothing.
bool ResourceExists(const std::string& path, const char* extension) {
    try {
        return eng::Resources::Exists(path, extension);
    } catch (const eng::ResourceError&) {
        return false;
    }
}

bool SpriteExists(const std::string& place) {
    const size_t colon = place.find(':');
    // The colon decides the kind of place: "Atlas/role:x" is entry x of the atlas Atlas/role,
    // while "ChapterMap/x" is a sprite with a .json file of its own.
    if (colon == std::string::npos) return ResourceExists(place, ".json");
    return eng::SpriteCatalog::HasAtlasSprite(std::string_view(place).substr(0, colon),
                                              std::string_view(place).substr(colon + 1));
}

// Reads as a phrase in the error text: three places come out as "a, b or c".
std::string JoinPlaces(const std::vector<std::string>& places) {
    std::string text;
    for (size_t i = 0; i < places.size(); ++i) {
        if (i) text += i + 1 == places.size() ? " or " : ", ";
        text += places[i];
    }
    return text;
}

}  // namespace

const std::vector<Rule>& TableReferences::Rules() {
    return TheRules();
}

void TableReferences::Add(Rule rule) {
    // The target is not compared: a second rule for the same table, field, kind and element is
    // dropped and the first target stays. This also makes it harmless to add the same rules again.
    for (const Rule& r : TheRules())
        if (r.table == rule.table && r.field == rule.field && r.kind == rule.kind &&
            r.element == rule.element)
            return;
    TheRules().push_back(std::move(rule));
}

void TableReferences::Collect(std::string_view table, const nlohmann::json& row, int line) {
    State& state = TheState();
    // Ids are stored whether or not a rule points at this table. A row without a whole-number id
    // adds none and so cannot be found by a Row rule.
    if (const auto it = row.find("id"); it != row.end())
        if (const auto id = AsInt(*it)) state.ids[std::string(table)].insert(*id);
    const std::vector<Rule>& rules = TheRules();
    for (size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        if (rule.table != table) continue;
        const auto it = row.find(rule.field);
        // A field the row leaves out names nothing.
        if (it == row.end()) continue;
        std::vector<std::pair<std::string, std::optional<int>>> found;
        NamesOf(*it, rule, found);
        for (auto& [text, number] : found)
            state.names.push_back({TableReader::FileName(table), line, r, std::move(text), number});
    }
}

void TableReferences::Check(const Resolver& resolver) {
    State& state = TheState();
    // The names are moved out before any check can throw, so they are gone from the state even on
    // failure; clear() then makes sure the moved-from vector is empty. The ids stay in place, so
    // names read later can still point at tables read earlier.
    std::vector<Name> names = std::move(state.names);
    state.names.clear();
    std::map<std::string, bool> found;  // resource path or sprite place -> exists
    // Remembers each answer for the length of this call, as many rows may name the same resource
    // and each look goes to the assets or the atlas catalog.
    const auto exists = [&found](const std::string& key, const std::function<bool()>& look) {
        auto it = found.find(key);
        if (it == found.end()) it = found.emplace(key, look()).first;
        return it->second;
    };
    const std::vector<Rule>& rules = TheRules();
    for (const Name& n : names) {
        const Rule& rule = rules[n.ruleIndex];
        const std::string field = "field \"" + rule.field + "\": ";
        switch (rule.kind) {
            case Kind::Text:
                if (!n.number)
                    throw ConfigError(n.file, n.line,
                                      field + "\"" + n.text + "\" is not a text id (a whole number)");
                // Without a hasText function the id is only checked for being a number.
                if (resolver.hasText && !resolver.hasText(*n.number))
                    throw ConfigError(
                        n.file, n.line,
                        field + "the language table " + resolver.textTable + " has no text " + n.text);
                break;
            case Kind::Row: {
                const auto ids = state.ids.find(rule.target);
                // The target table must have been collected before Check runs; the order in which
                // the two tables were read does not matter.
                if (ids == state.ids.end())
                    throw ConfigError(n.file, n.line,
                                      field + "names rows of " + rule.target + ", which was not read");
                if (!n.number || !ids->second.count(*n.number))
                    throw ConfigError(
                        n.file, n.line,
                        field + TableReader::FileName(rule.target) + " has no row with id " + n.text);
                break;
            }
            case Kind::Sprite: {
                if (!resolver.resources) break;
                std::vector<std::string> places = Places(rule.target);
                // The name goes into every place first, because the error message lists all of
                // them when none exists.
                for (std::string& p : places) p = Fill(p, n.text);
                bool any = false;
                for (const std::string& p : places)
                    if (exists(p, [&p] { return SpriteExists(p); })) {
                        any = true;
                        break;
                    }
                if (!any)
                    throw ConfigError(n.file, n.line,
                                      field + "no sprite " + JoinPlaces(places) + " in the assets");
                break;
            }
            case Kind::Skeleton:
            case Kind::Sound:
            case Kind::Template: {
                if (!resolver.resources) break;
                const std::string path = Fill(rule.target, n.text);
                const char* extension = rule.kind == Kind::Sound ? ".wav" : ".json";
                const char* what = rule.kind == Kind::Skeleton ? "skeleton "
                                   : rule.kind == Kind::Sound  ? "sound "
                                                               : "template ";
                // The extension is part of the cache key, so a sound and a template with the same
                // path do not share an answer.
                if (!exists(path + extension, [&] { return ResourceExists(path, extension); }))
                    throw ConfigError(n.file, n.line, field + "no " + what + path + " in the assets");
                break;
            }
        }
    }
}

void TableReferences::Clear() {
    TheState().names.clear();
    TheState().ids.clear();
}
