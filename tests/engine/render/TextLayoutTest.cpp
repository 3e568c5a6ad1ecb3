/*
 * Checks how TextLayout::Break wraps a list of text runs into lines of segments. Width is passed
 * in as the measuring callback, so no font is needed and a limit of 30 means three characters. The
 * table test goes through Lines and compares plain text, while the other two call Break directly
 * to look at run indices and widths.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf.h"
#include "engine/render/TextLayout.h"

namespace eng {
namespace {

// Every code point is 10 units wide: widths in the test read as character counts x 10.
float Width(std::string_view s) {
    return 10.0f * static_cast<float>(utf::CodePointCount(s));
}

// Joins the segments of each line back into one string, so run boundaries and widths are lost and
// only the wrapping is compared.
std::vector<std::string> Lines(const std::vector<std::string>& runs, float maxWidth) {
    std::vector<std::string> out;
    for (const TextLine& l : TextLayout::Break(runs, maxWidth, Width)) {
        std::string s;
        for (const TextSegment& seg : l.segments) s += seg.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, BreaksAsTheLanguageNeeds) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CJK breaks between any two characters", "放置商业大亨游戏", 30, {"放置商", "业大亨", "游戏"}},
        {"closing punctuation stays with the character before",
         "升级，收益。好",
         30,
         {"升级，", "收益。", "好"}},
        {"and moves down with it when the line is full", "升级，", 20, {"升", "级，"}},
        {"Latin text breaks at spaces, trailing spaces dropped",
         "gold per second",
         100,
         {"gold per", "second"}},
        {"a word longer than the line breaks between letters", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"newline always breaks", "一\n二", 0, {"一", "二"}},
        {"no width: no wrapping", "放置商业大亨游戏", 0, {"放置商业大亨游戏"}},
        {"mixed: a number stays whole next to CJK", "等级 125 提升", 60, {"等级 125", "提升"}},
        {"empty text is one empty line", "", 100, {""}},
    };
    // Each case is a single run. The limit is inclusive: "等级 125" is six characters, 60 units, and
    // still fits a width of 60.
    for (const Case& c : cases) EXPECT_EQ(Lines({c.text}, c.width), c.lines) << c.what;
}

TEST(TextLayout, KeepsRunsApartAndMeasuresEachSegment) {
    const auto lines = TextLayout::Break({"获得", "100", "金币"}, 1000, Width);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].segments.size(), 3u);
    EXPECT_EQ(lines[0].segments[1].text, "100");
    EXPECT_EQ(lines[0].segments[1].run, 1);
    EXPECT_FLOAT_EQ(lines[0].segments[1].width, 30);
    // The line width is the sum of its segments: 20 + 30 + 20.
    EXPECT_FLOAT_EQ(lines[0].width, 70);
}

TEST(TextLayout, ARunSplitAcrossLinesKeepsItsIndexOnBoth) {
    // 红色 uses 20 of the 40 units, so 绿色 still fits beside it and the other four characters fill
    // the second line.
    const auto lines = TextLayout::Break({"红色", "绿色文字很长"}, 40, Width);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].segments.back().run, 1);
    EXPECT_EQ(lines[1].segments.front().run, 1);
}

}  // namespace
}  // namespace eng
