#pragma once
// A UTF-8 text label. With richText on, colour tags "<color=#RRGGBB>..</color>" (or #RRGGBBAA, or a
// lower-case colour name such as red, green, yellow, orange) colour parts of the text; tags that do not parse
// are shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
  public:
    static constexpr uint32_t kKind = kind::Text;
    Text() { AddKind(kKind); }
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;

    // A piece of text in one colour.
    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };
    // Splits rich text into coloured runs (nested tags stack; an unclosed tag runs to the end). baseColor is
    // the colour outside any tag. Empty runs are dropped.
    static std::vector<Run> ParseRichText(std::string_view text, Color baseColor);
    // The text without its colour tags.
    static std::string StripRichText(std::string_view text);
    // What a reader sees: the text without tags when richText is on, else the text as is.
    std::string DisplayText() const { return richText ? StripRichText(text) : text; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
    const char* TypeName() const override { return "Text"; }
};

}  // namespace eng
