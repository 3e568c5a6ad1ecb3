/*
 * Splits a string with colour tags into runs of one colour each. ParseRichText scans the bytes
 * once and keeps the open colours on a stack above the base colour, so closing a tag brings back
 * the colour around it. A '<' that starts no valid tag stays in the text as an ordinary character.
 * StripRichText joins the runs of the same parser, so both agree on what counts as a tag.
 */
#include "engine/ui/Text.h"

namespace eng {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// The colour names rich text accepts besides hex values, as lower case.
struct NamedColor {
    std::string_view name;
    const char* hex;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00FFFF"},   {"black", "#000000"},     {"blue", "#0000FF"},    {"brown", "#A52A2A"},
    {"cyan", "#00FFFF"},   {"darkblue", "#0000A0"},  {"fuchsia", "#FF00FF"}, {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},    {"magenta", "#FF00FF"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#FFA500"},
    {"purple", "#800080"}, {"red", "#FF0000"},       {"silver", "#C0C0C0"},  {"teal", "#008080"},
    {"white", "#FFFFFF"},  {"yellow", "#FFFF00"},
};

// Hex is tried first; a name must match the table exactly, including case.
bool ReadColor(const std::string& value, Color& c) {
    if (Color::FromHex(value.c_str(), c)) return true;
    for (const NamedColor& n : kNamedColors)
        if (n.name == value) return Color::FromHex(n.hex, c);
    return false;
}

// Reads "<color=#hex>" or "<color=name>" at text[i]; on success sets color and the tag's length.
bool ReadOpenTag(std::string_view text, size_t i, Color& color, size_t& length) {
    if (text.substr(i, kOpen.size()) != kOpen) return false;
    size_t end = text.find('>', i + kOpen.size());
    if (end == std::string_view::npos) return false;
    std::string value(text.substr(i + kOpen.size(), end - i - kOpen.size()));
    // Parsed into a local so that color and length stay untouched on failure.
    Color c;
    if (!ReadColor(value, c)) return false;
    color = c;
    length = end + 1 - i;
    return true;
}

}  // namespace

std::vector<Text::Run> Text::ParseRichText(std::string_view text, Color baseColor) {
    std::vector<Run> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
    // Must run before the stack changes, because its top is the colour of the pending text.
    // Adjacent pieces of equal colour merge: red "a" then red "b" give one run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Color c;
            size_t len = 0;
            if (ReadOpenTag(text, i, c, len)) {
                flush();
                stack.push_back(c);
                i += len;
                continue;
            }
            // The base colour is never popped; a closing tag with nothing open is kept as text.
            if (stack.size() > 1 && text.substr(i, kClose.size()) == kClose) {
                flush();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

}  // namespace eng
