#include "framework/foundations/TableReader.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/res/Resources.h"

namespace {

// The start of a line for error texts.
std::string Excerpt(std::string_view piece) {
    std::string text(piece.substr(0, 40));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (piece.size() > 40) text += "...";
    return text;
}

}  // namespace

void TableReader::ForEachRow(std::string_view path, const std::function<void(FieldReader&)>& consume) {
    const std::string file = FileName(path);
    std::string text;
    try {
        text = eng::Resources::LoadText(path);
    } catch (const eng::ResourceError& e) {
        throw ConfigError(file, 0, std::string("cannot read the table (") + e.what() + ")");
    }

    std::vector<std::string_view> pieces;
    std::string_view rest(text);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        pieces.push_back(rest.substr(0, end));
    pieces.push_back(rest);

    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        nlohmann::json row;
        std::istringstream in{std::string(pieces[i])};
        try {
            // Stream reading stops after the first value, so a trailing "," or "\r" is left unread.
            in >> row;
        } catch (const nlohmann::json::exception&) {
            std::string reason = "not a JSON object: \"" + Excerpt(pieces[i]) + "\"";
            if (i + 2 == pieces.size() && pieces[i].find(']') != std::string_view::npos)
                reason += " (the table must not end with a line break after \"]\")";
            throw ConfigError(file, line, reason);
        }
        if (!row.is_object()) throw ConfigError(file, line, "not a JSON object: \"" + Excerpt(pieces[i]) + "\"");
        FieldReader reader(row, file, line);
        consume(reader);
    }
}
