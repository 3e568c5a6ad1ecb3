/*
 * Cuts a table's text into lines, checks the brackets that frame the rows, then takes the rows one
 * at a time from top to bottom. A row passes through the caller's record mapping, the unknown-key
 * warning, the reference notes and the value rules, in that order, and the first ConfigError ends
 * the reading. Two process-wide sets outlive a call: the paths read so far and the keys already
 * warned about.
 */
#include "framework/foundations/TableReader.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/res/Resources.h"
#include "framework/foundations/TableReferences.h"
#include "framework/foundations/TableValues.h"

namespace {

// The start of a line for error texts.
std::string Excerpt(std::string_view piece) {
    std::string text(piece.substr(0, 40));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (piece.size() > 40) text += "...";
    return text;
}

// Lines are split at "\n" alone, so a file with Windows line ends leaves a "\r" at the end of its
// pieces.
std::string_view WithoutCarriageReturn(std::string_view piece) {
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    return piece;
}

// Where the JSON object that starts at `from` ends (one past its closing brace), or npos when it is not
// closed on this line. Braces inside strings do not count.
size_t ObjectEnd(std::string_view piece, size_t from) {
    // Square brackets share the counter with braces; a mismatched pair is left for the JSON parser
    // to refuse. For {"a":[1,2]}, the depth goes 1, 2, 1, 0 and the result is 11, the index of the
    // comma.
    int depth = 0;
    bool inString = false;
    for (size_t i = from; i < piece.size(); ++i) {
        const char c = piece[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

// What may follow a row's object: spaces, one comma, spaces, a carriage return.
bool OnlySeparator(std::string_view rest) {
    rest = WithoutCarriageReturn(rest);
    size_t i = rest.find_first_not_of(" \t");
    if (i == std::string_view::npos) return true;
    if (rest[i] != ',') return false;
    return rest.find_first_not_of(" \t", i + 1) == std::string_view::npos;
}

std::set<std::string, std::less<>>& TablesReadSet() {
    static std::set<std::string, std::less<>> read;
    return read;
}

// Keys no field takes, warned about once per file and key.
void WarnUnknownKeys(const nlohmann::json& row, const FieldReader& reader, const std::string& file,
                     int line) {
    // Lives as long as the process, so reading a table again does not repeat its warnings.
    static std::set<std::string, std::less<>> warned;
    for (const auto& [key, value] : row.items()) {
        if (reader.Took(key)) continue;
        if (!warned.insert(file + '\n' + key).second) continue;
        eng::log::Warning(file + ":" + std::to_string(line) + ": key \"" + key +
                          "\" is no field of this table and is ignored (misspelt?)");
    }
}

}  // namespace

const std::set<std::string, std::less<>>& TableReader::TablesRead() {
    return TablesReadSet();
}

void TableReader::ForEachRow(std::string_view path, Rows rows,
                             const std::function<void(FieldReader&)>& consume) {
    const std::string file = FileName(path);
    std::string text;
    try {
        text = eng::Resources::LoadText(path);
    } catch (const eng::ResourceError& e) {
        throw ConfigError(file, 0, std::string("cannot read the table (") + e.what() + ")");
    }
    // Noted after the load, so a path that cannot be read stays out of the set, while a table
    // refused further down is in it.
    TablesReadSet().emplace(path);

    // The views point into text, which must stay unchanged until the last row is done. What
    // follows the last line break becomes a piece too, so a file ending in a line break has an
    // empty last piece and is refused below.
    std::vector<std::string_view> pieces;
    std::string_view rest(text);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        pieces.push_back(rest.substr(0, end));
    pieces.push_back(rest);

    if (text.empty())
        throw ConfigError(file, 1, "the table is empty (it must start with \"[\" alone on line 1)");
    if (WithoutCarriageReturn(pieces.front()) != "[")
        throw ConfigError(file, 1,
                          "the first line must be \"[\" alone, not \"" + Excerpt(pieces.front()) + "\"");
    const int lastLine = static_cast<int>(pieces.size());
    if (pieces.size() < 2 || pieces.back() != "]") {
        const std::string reason =
            pieces.back().empty()
                ? "the table must end with \"]\" alone on its last line, with no line break after it"
                : "the last line must be \"]\" alone, not \"" + Excerpt(pieces.back()) +
                      "\" (is the file cut short?)";
        throw ConfigError(file, lastLine, reason);
    }
    if (pieces.size() == 2 && rows == Rows::Required) throw ConfigError(file, 2, "the table has no rows");

    TableValues::Begin(path);
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const std::string_view piece = pieces[i];
        const size_t start = piece.find_first_not_of(" \t");
        if (start == std::string_view::npos || piece[start] != '{')
            throw ConfigError(file, line, "not a JSON object: \"" + Excerpt(piece) + "\"");
        const size_t end = ObjectEnd(piece, start);
        if (end == std::string_view::npos)
            throw ConfigError(file, line, "the object is not closed on its line: \"" + Excerpt(piece) + "\"");
        // With exceptions off, bad JSON comes back as a discarded value, and the error can name
        // file and line. The slice stops at the closing brace because the parser would refuse the
        // comma after it.
        nlohmann::json row = nlohmann::json::parse(piece.substr(start, end - start), nullptr, false);
        if (row.is_discarded() || !row.is_object())
            throw ConfigError(file, line, "not a JSON object: \"" + Excerpt(piece) + "\"");
        if (!OnlySeparator(piece.substr(end)))
            throw ConfigError(file, line,
                              "only a comma may follow the row's object, not \"" +
                                  Excerpt(piece.substr(end)) + "\" (one row per line)");
        FieldReader reader(row, file, line);
        // Must run before the warning, which asks the reader which keys were taken, and before the
        // value rules, which count on the types having been checked.
        consume(reader);
        WarnUnknownKeys(row, reader, file, line);
        TableReferences::Collect(path, row, line);
        TableValues::Collect(path, row, line);
    }
    TableValues::End(path, lastLine - 1);
}
