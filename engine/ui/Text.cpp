#include "engine/ui/Text.h"

namespace eng {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Reads "<color=#hex>" at text[i]; on success sets color and the tag's length.
bool ReadOpenTag(std::string_view text, size_t i, Color& color, size_t& length) {
    if (text.substr(i, kOpen.size()) != kOpen) return false;
    size_t end = text.find('>', i + kOpen.size());
    if (end == std::string_view::npos) return false;
    std::string value(text.substr(i + kOpen.size(), end - i - kOpen.size()));
    Color c;
    if (!Color::FromHex(value.c_str(), c)) return false;
    color = c;
    length = end + 1 - i;
    return true;
}

}  // namespace

std::vector<Text::Run> Text::ParseRichText(std::string_view text, Color baseColor) {
    std::vector<Run> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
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
