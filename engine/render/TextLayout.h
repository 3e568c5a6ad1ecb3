#pragma once
// Line breaking of a label, independent of any font library: the caller measures text. Rules:
//   - "\n" always breaks;
//   - a CJK character (ideographs, kana, hangul, full-width forms and CJK punctuation) may break before it,
//     except closing punctuation ("，。！？、；：）》」』" and ASCII ",.!?;:)"), which stays with the
//     character before;
//   - other text breaks at spaces; a word wider than the line breaks between characters;
//   - spaces at the end of a line take no room.
// A width of 0 or less means no wrapping (only "\n" breaks).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct TextSegment {
    std::string text;
    int run = 0;  // index of the coloured run it came from
    float width = 0;
};

struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0;
};

class TextLayout {
  public:
    // Width of a piece of text in the caller's units.
    using Measure = std::function<float(std::string_view)>;

    // runs: the label's text split into coloured runs (see Text::ParseRichText).
    static std::vector<TextLine> Break(const std::vector<std::string>& runs, float maxWidth,
                                       const Measure& measure);
    // True for characters that may start a line anywhere (CJK).
    static bool IsBreakAnywhere(char32_t c);
    // True for punctuation that never starts a line.
    static bool IsClosingPunctuation(char32_t c);
};

}  // namespace eng
