/*
 * Reads the .json files of the source root's art folder into one ArtPlan. Each entry is checked
 * and expanded: NameValues lists the values for "{0}", and every value yields its own sprite or
 * skeleton, with labels filled from table rows. One Context lives through the whole read and
 * caches the data tables across files. Read then reduces the collected entries to one per target,
 * in sorted order, so the same sources give the same plan.
 */
#include "tools/artgen/Manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace artgen {
namespace fs = std::filesystem;
using eng::JsonFields;
using eng::ResourceError;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw ResourceError(p.string() + ": cannot be read");
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The search resumes behind the inserted value, so a value that itself contains "{0}" is not
// expanded again and cannot loop. "icon_{0}" with "7" gives "icon_7"; a pattern without the
// placeholder comes back unchanged.
std::string Replace(std::string s, const std::string& value) {
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at + value.size()))
        s.replace(at, 3, value);
    return s;
}

// Shared by all art files of one read, so a table named by many entries is parsed once.
struct Context {
    std::string root;
    std::map<std::string, nlohmann::json> tables;  // by "Data/x"
    std::map<long long, std::string> texts;        // the language table, by id (read on first use)
    bool textsRead = false;

    // The returned reference stays valid while other tables are added, because a std::map does not
    // move its elements. ReadSprite depends on this: it keeps a pointer to its rows while a label
    // may load the language table. The second argument only places the error message in the entry
    // that asked.
    const nlohmann::json& Table(const std::string& path, JsonFields& where) {
        auto it = tables.find(path);
        if (it != tables.end()) return it->second;
        const fs::path file = fs::path(root) / (path + ".json");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            where.FailAt("table", "no table " + path + " (" + file.string() + ")");
        nlohmann::json rows = JsonFields::Parse(ReadFile(file), path + ".json");
        if (!rows.is_array()) where.FailAt("table", path + " is not a list of rows");
        return tables.emplace(path, std::move(rows)).first->second;
    }

    // Loads the language table on the first request, so a plan whose labels need no text does not
    // need that table. Rows lacking a whole-number id or a text note are skipped, and of two rows
    // with one id the later wins.
    const std::string& Text(long long id, JsonFields& where) {
        if (!textsRead) {
            textsRead = true;
            for (const auto& row : Table(kTextTable, where))
                if (row.is_object() && row.contains("id") && row["id"].is_number_integer() &&
                    row.contains("note") && row["note"].is_string())
                    texts[row["id"].get<long long>()] = row["note"].get<std::string>();
        }
        // Static because a reference is returned; an unknown id yields this empty text and not an
        // error.
        static const std::string none;
        auto it = texts.find(id);
        return it == texts.end() ? none : it->second;
    }
    static constexpr const char* kTextTable = "Data/language_Chinese";
};

// The first UTF-8 character of s.
std::string Initial(const std::string& s) {
    if (s.empty()) return s;
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte tells the length of the character: 0xE4, which begins many Chinese characters,
    // is below 0xF0 and gives 3 bytes. The min below keeps a text cut off in mid-character within
    // its end.
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return s.substr(0, std::min(n, s.size()));
}

// Fills the row placeholders of a label: {text:FIELD} is the language text whose id is the row's FIELD,
// {initial:FIELD} that text's first character. No row (or no such text) leaves them empty.
std::string RowLabel(std::string label, const nlohmann::json* row, JsonFields& f, Context& ctx) {
    for (const char* kind : {"{text:", "{initial:"}) {
        // After each replacement the search moves past the inserted word, so a pass does not
        // expand braces that came from the language table.
        for (size_t at = label.find(kind); at != std::string::npos; at = label.find(kind, at)) {
            const size_t end = label.find('}', at);
            if (end == std::string::npos) f.FailAt("label", "unclosed " + std::string(kind) + "FIELD}");
            // For "{text:name}" at 0, from is 6 and end is 10, so the field is "name" and the
            // replacement covers 10 - 0 + 1 = 11 characters, closing brace included.
            const size_t from = at + std::string(kind).size();
            const std::string field = label.substr(from, end - from);
            std::string word;
            // A null row, a missing field or one that is not a whole number leaves the word empty,
            // which removes the placeholder from the label.
            if (row && row->contains(field) && (*row)[field].is_number_integer())
                word = ctx.Text((*row)[field].get<long long>(), f);
            if (std::string(kind) == "{initial:") word = Initial(word);
            label.replace(at, end - at + 1, word);
            at += word.size();
        }
    }
    return label;
}

// The row a value names: the row of `rowsTable` whose id is the value when given, else the first row of the
// entry's own table whose field holds the value.
const nlohmann::json* RowOf(const std::string& value, const nlohmann::json* rows, const std::string& field,
                            bool byId) {
    if (!rows) return nullptr;
    // Values arrive as text, so whole numbers are compared in their decimal form: the value "12"
    // matches both 12 and "12" in a table.
    auto holds = [&](const nlohmann::json& v) {
        if (v.is_string()) return v.get<std::string>() == value;
        if (v.is_number_integer()) return std::to_string(v.get<long long>()) == value;
        return false;
    };
    for (const auto& row : *rows) {
        if (!row.is_object()) continue;
        // With byId the field argument is ignored.
        auto it = row.find(byId ? std::string("id") : field);
        if (it == row.end()) continue;
        // A list field names its row through any of its elements, which mirrors how TableValues
        // takes a value from each element. The first matching row wins.
        if (it->is_array()) {
            for (const auto& e : *it)
                if (holds(e)) return &row;
        } else if (holds(*it)) {
            return &row;
        }
    }
    return nullptr;
}

// The values that fill "{0}": from range, values or table + field; one empty value when none is given.
std::vector<std::string> NameValues(JsonFields& f, Context& ctx) {
    // The order of the result matters: ReadSprite uses the position of a value as the sprite's
    // variant number.
    std::vector<std::string> out;
    int sources = 0;
    if (const auto* r = f.Get("range")) {
        ++sources;
        if (!r->is_array() || r->size() != 2 || !(*r)[0].is_number_integer() || !(*r)[1].is_number_integer())
            f.FailAt("range", "expected [first, last] whole numbers");
        const int a = (*r)[0].get<int>(), b = (*r)[1].get<int>();
        // Both ends are included, so [3, 5] gives "3", "4", "5". The limit catches a mistyped
        // bound before it floods the plan.
        if (b < a || b - a > 10000) f.FailAt("range", "expected first <= last, at most 10000 apart");
        for (int i = a; i <= b; ++i) out.push_back(std::to_string(i));
    }
    if (const auto* v = f.Get("values")) {
        ++sources;
        if (!v->is_array()) f.FailAt("values", "expected a list of texts");
        for (const auto& e : *v) {
            if (!e.is_string()) f.FailAt("values", "expected a list of texts");
            out.push_back(e.get<std::string>());
        }
    }
    // Either key alone enters this branch, so that half a pair is reported and not silently
    // ignored.
    if (f.Has("table") || f.Has("field")) {
        ++sources;
        const std::string table = f.String("table");
        const std::string field = f.String("field");
        if (table.empty() || field.empty()) f.Fail("\"table\" and \"field\" go together");
        out = Manifest::TableValues(ctx.Table(table, f), field);
    }
    if (sources > 1) f.Fail("give one of range, values, or table + field");
    // This covers only an entry that names no source: it yields one item, with "{0}" replaced by
    // nothing. A table that holds no usable values leaves the list empty, and the entry then
    // yields no items.
    if (sources == 0) out.push_back("");
    return out;
}

// An absent key gives an empty list, but a list written out as empty is refused. The index is
// added to the error place, so the third colour of "colors" is reported under "/colors/2".
std::vector<eng::Color> Colours(JsonFields& f, const char* key) {
    std::vector<eng::Color> out;
    if (const auto* c = f.Get(key)) {
        if (!c->is_array() || c->empty()) f.FailAt(key, "expected a list of colours");
        for (size_t i = 0; i < c->size(); ++i)
            out.push_back(
                JsonFields::ToColour((*c)[i], f.file() + ": " + f.PointerOf(key) + "/" + std::to_string(i)));
    }
    return out;
}

// Checked while reading, so an unknown drawing is reported with its art file and entry. A new
// drawing has to be listed here too before an entry can use it.
bool IsRecipe(const std::string& d) {
    static const std::set<std::string> known{"roundRect", "gradient", "circle", "ring",      "star",
                                             "coin",      "gem",      "frame",  "landscape", "sectors",
                                             "face",      "creature", "tab",    "badge",     "rim"};
    return known.count(d) > 0;
}

// Fields common to all values are read once into a base spec, which is then copied for each value
// and, for atlas sprites, for each atlas. Two values in two atlases give four specs.
void ReadSprite(JsonFields& f, Context& ctx, std::vector<SpriteSpec>& out) {
    const std::vector<std::string> values = NameValues(f, ctx);
    std::vector<std::string> atlases;
    // An entry has either a path, which makes a standalone picture, or one or more atlases. Having
    // both or neither is an error.
    const bool hasPath = f.Has("path");
    if (const auto* a = f.Get("atlas")) {
        if (a->is_string())
            atlases.push_back(a->get<std::string>());
        else if (a->is_array())
            for (const auto& e : *a) {
                if (!e.is_string()) f.FailAt("atlas", "expected an atlas path or a list of them");
                atlases.push_back(e.get<std::string>());
            }
        else
            f.FailAt("atlas", "expected an atlas path or a list of them");
        if (hasPath) f.Fail("give \"atlas\" or \"path\", not both");
    } else if (!hasPath) {
        f.Fail("a sprite needs \"atlas\" or \"path\"");
    }
    const std::string pathPattern = f.String("path");
    // Without a name pattern the value itself becomes the sprite's name.
    const std::string namePattern = f.String("name", "{0}");
    SpriteSpec base;
    // Remembered for Read, where a sprite written out directly replaces one generated from a
    // table.
    base.fromTable = f.Has("table");
    base.origin = f.file() + ": " + f.pointer();
    if (const auto* s = f.Get("size")) {
        const eng::Vec2 v = JsonFields::ToVector2(*s, f.file() + ": " + f.PointerOf("size"));
        // Backgrounds are made at the size they are shown (up to a tablet's long side); atlas pages hold
        // 2048 a side, and a larger sprite gets a page of its own.
        if (v.x < 1 || v.y < 1 || v.x > 4096 || v.y > 4096)
            f.FailAt("size", "expected 1 to 4096 pixels a side");
        // Fractions are cut off: 64.5 becomes 64. The range check comes first, so a given size is
        // still at least 1, as AtlasPacker::Pack demands.
        base.w = static_cast<int>(v.x);
        base.h = static_cast<int>(v.y);
    }
    base.draw = f.String("draw", "roundRect");
    if (!IsRecipe(base.draw)) f.FailAt("draw", "unknown drawing \"" + base.draw + "\"");
    base.colors = Colours(f, "colors");
    const std::string labelPattern = f.String("label");
    base.mood = f.String("mood", "smile");
    if (base.mood != "smile" && base.mood != "cry") f.FailAt("mood", "expected \"smile\" or \"cry\"");
    // The rows labels read their words from.
    const nlohmann::json* rows = nullptr;
    std::string rowField;
    bool rowsById = false;
    // "rows" takes precedence over "table" and is matched by id. Otherwise the label reads from
    // the table that supplied the values, matched by the same field. With neither, rows stays null
    // and row placeholders end up empty.
    if (f.Has("rows")) {
        rows = &ctx.Table(f.String("rows"), f);
        rowsById = true;
    } else if (f.Has("table")) {
        rows = &ctx.Table(f.String("table"), f);
        rowField = f.String("field");
    }
    base.radius = f.Float("radius", -1);
    if (const auto* b = f.Get("border")) {
        if (!b->is_array() || b->size() != 4) f.FailAt("border", "expected [left, bottom, right, top]");
        // Stored in the order the error text gives: left, bottom, right, top. The flag below tells
        // four zeros written in the entry from no border at all.
        for (int i = 0; i < 4; ++i)
            base.border[i] = JsonFields::ToFloat((*b)[i], f.file() + ": " + f.PointerOf("border"));
        base.hasBorder = true;
    }
    f.Finish();
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string& v = values[i];
        SpriteSpec s = base;
        // Counts values, not specs: range [5, 7] gives variants 0, 1 and 2, and the copies of one
        // value in several atlases share a number.
        s.variant = static_cast<int>(i);
        // "{0}" is filled before the row placeholders, so it may stand inside a field name:
        // "{text:name{0}}" with value "2" reads the field "name2".
        s.label = RowLabel(Replace(labelPattern, v), RowOf(v, rows, rowField, rowsById), f, ctx);
        if (hasPath) {
            s.name = Replace(pathPattern, v);
            eng::Resources::FilePath(s.name, ".png");  // refuses absolute paths and ".."
            out.push_back(s);
        } else {
            s.name = Replace(namePattern, v);
            for (const std::string& a : atlases) {
                s.atlas = a;
                out.push_back(s);
            }
        }
    }
}

// Appends one art file to the shared lists. Duplicates are kept here, because an entry in a later
// file may still replace an earlier one; Read settles that. The label, such as "art/x.json", is
// what error messages show in place of the full path.
void ReadFileOf(const fs::path& file, const std::string& label, Context& ctx, ArtPlan& plan,
                std::vector<SpriteSpec>& sprites, std::vector<SkeletonSpec>& skeletons) {
    const nlohmann::json doc = JsonFields::Parse(ReadFile(file), label);
    JsonFields top(doc, label);
    // A missing section gives null and is skipped, so an art file may hold just the sections it
    // needs.
    auto list = [&](const char* key) -> const nlohmann::json* {
        const auto* l = top.Get(key);
        if (l && !l->is_array()) top.FailAt(key, "expected a list");
        return l;
    };
    if (const auto* l = list("sprites"))
        for (size_t i = 0; i < l->size(); ++i) {
            // The pointer names the entry by its place in the list, so an error in the fourth
            // sprite is reported at "/sprites/3".
            JsonFields f((*l)[i], label, "/sprites/" + std::to_string(i));
            ReadSprite(f, ctx, sprites);
        }
    if (const auto* l = list("skeletons"))
        for (size_t i = 0; i < l->size(); ++i) {
            JsonFields f((*l)[i], label, "/skeletons/" + std::to_string(i));
            const std::vector<std::string> values = NameValues(f, ctx);
            const std::string path = f.String("path");
            if (path.empty()) f.Fail("a skeleton needs \"path\"");
            SkeletonSpec base;
            base.palette = Colours(f, "palette");
            base.shape = f.String("shape", "figure");
            if (base.shape != "figure" && base.shape != "chest")
                f.FailAt("shape", "expected \"figure\" or \"chest\"");
            base.fromTable = f.Has("table");
            f.Finish();
            for (const std::string& v : values) {
                // Skeletons expand by value like sprites, but carry no label, variant or atlas.
                // The path is checked after "{0}" is filled, because a table value could also
                // bring in a bad path.
                SkeletonSpec s = base;
                s.path = Replace(path, v);
                eng::Resources::FilePath(s.path, ".json");
                skeletons.push_back(s);
            }
        }
    if (const auto* l = list("sounds"))
        for (size_t i = 0; i < l->size(); ++i) {
            JsonFields f((*l)[i], label, "/sounds/" + std::to_string(i));
            // Sounds are not expanded: the path is taken as written, and one entry makes one
            // sound.
            SoundSpec s;
            s.path = f.String("path");
            s.kind = f.String("kind");
            s.seconds = f.Float("seconds", 0);
            f.Finish();
            static const std::set<std::string> kinds{"bgm", "victory", "defeat", "click", "coin"};
            if (s.path.empty() || !kinds.count(s.kind)) f.Fail("a sound needs \"path\" and a known \"kind\"");
            if (s.seconds < 0 || s.seconds > 120) f.FailAt("seconds", "expected 0 to 120");
            eng::Resources::FilePath(s.path, ".wav");
            plan.sounds.push_back(s);
        }
    if (const auto* l = list("files"))
        for (size_t i = 0; i < l->size(); ++i) {
            JsonFields f((*l)[i], label, "/files/" + std::to_string(i));
            FileSpec s;
            s.path = f.String("path");
            const auto* j = f.Get("json");
            f.Finish();
            if (s.path.empty() || !j) f.Fail("a file needs \"path\" and \"json\"");
            // The extension is empty because the path of a plain file already contains its own,
            // and ArtWriter::Write adds none.
            eng::Resources::FilePath(s.path, "");
            // Copied, because j points into doc, which is gone when this function returns.
            s.content = *j;
            plan.files.push_back(s);
        }
    top.Finish();
}

}  // namespace

// Collects the distinct values of a field in the order they first appear. Whole numbers become
// text, so 5 and "5" count as one. Field values 3, [5, 3], "5" and "" give "3", "5". Empty texts,
// fractions, booleans and nulls are passed over, as are rows without the field.
std::vector<std::string> Manifest::TableValues(const nlohmann::json& rows, const std::string& field) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const nlohmann::json& v) {
        std::string s;
        if (v.is_string())
            s = v.get<std::string>();
        else if (v.is_number_integer())
            s = std::to_string(v.get<long long>());
        else
            return;
        if (!s.empty() && seen.insert(s).second) out.push_back(s);
    };
    for (const auto& row : rows) {
        if (!row.is_object()) continue;
        auto it = row.find(field);
        if (it == row.end()) continue;
        if (it->is_array())
            for (const auto& e : *it) add(e);
        else
            add(*it);
    }
    return out;
}

// A source root without an art folder gives an empty plan, not an error. Subfolders are not
// searched.
ArtPlan Manifest::Read(const std::string& sourceRoot) {
    Context ctx;
    ctx.root = sourceRoot;
    ArtPlan plan;
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path dir = fs::path(sourceRoot) / "art";
    if (fs::is_directory(dir, ec))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no fixed order. Sorting makes "the first read wins" below give the
    // same winner on every machine.
    std::sort(files.begin(), files.end());
    std::vector<SpriteSpec> sprites;
    std::vector<SkeletonSpec> skeletons;
    for (const fs::path& f : files)
        ReadFileOf(f, "art/" + f.filename().string(), ctx, plan, sprites, skeletons);

    // One sprite per target: a direct entry beats one from a table; otherwise the first read wins.
    std::map<std::pair<std::string, std::string>, SpriteSpec> byTarget;
    for (const SpriteSpec& s : sprites) {
        // A standalone sprite has an empty atlas, so its path alone decides, while the same name
        // may occur in several atlases.
        auto key = std::make_pair(s.atlas, s.name);
        auto it = byTarget.find(key);
        if (it == byTarget.end())
            byTarget.emplace(key, s);
        else if (it->second.fromTable && !s.fromTable)
            it->second = s;
    }
    // The map hands sprites over sorted by atlas and name. AtlasPacker::Pack breaks ties by the
    // order given, so this also keeps page layouts the same between runs.
    for (auto& [k, s] : byTarget) plan.sprites.push_back(s);
    std::map<std::string, SkeletonSpec> skel;
    for (const SkeletonSpec& s : skeletons) {
        auto it = skel.find(s.path);
        if (it == skel.end())
            skel.emplace(s.path, s);
        else if (it->second.fromTable && !s.fromTable)
            it->second = s;
    }
    for (auto& [k, s] : skel) plan.skeletons.push_back(s);
    std::map<std::string, SoundSpec> snd;
    // Sounds have no table rule: emplace does nothing for a path already present, so the first
    // read stays. The list is then rebuilt from the map, sorted by path.
    for (const SoundSpec& s : plan.sounds) snd.emplace(s.path, s);
    plan.sounds.clear();
    for (auto& [k, s] : snd) plan.sounds.push_back(s);
    std::map<std::string, FileSpec> fl;
    // Same rule as for sounds: the first entry for a path stays.
    for (const FileSpec& s : plan.files) fl.emplace(s.path, s);
    plan.files.clear();
    for (auto& [k, s] : fl) plan.files.push_back(s);
    return plan;
}

}  // namespace artgen
