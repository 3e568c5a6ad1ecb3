/*
 * Checks UTF-8 handling through fixed tables and one random test: lengths, decoding of malformed
 * bytes, cutting to a UTF-16 budget, and encoding. The tables pin exact answers, while the random
 * test checks relations between the functions, so it covers byte strings that no table lists.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/base/Utf.h"

namespace eng {
namespace {

TEST(Utf, LengthsInUtf16UnitsAndCodePoints) {
    struct Case {
        std::string_view text;
        size_t units, codePoints;
    };
    // A code point above U+FFFF takes two UTF-16 units, so "a😀b" is 1 + 2 + 1 = 4 units but 3 code
    // points. The last row passes its length because a plain literal would end at the null byte.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"é", 1, 1},
        {"中文", 2, 2},
        {"欢迎来到游戏！", 7, 7},
        {"😀", 2, 1},
        {"a😀b", 4, 3},
        {"👨‍👩", 5, 3},  // man, zero-width joiner, woman
        {"𠀀", 2, 1},           // CJK extension B, outside the BMP
        {std::string_view("a\0b", 3), 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf::Utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(utf::CodePointCount(c.text), c.codePoints) << c.text;
    }
}

TEST(Utf, InvalidBytesDecodeAsReplacementCharacters) {
    struct Case {
        std::string_view bytes;
        std::u32string want;
    };
    // A sequence cut short while still valid gives one U+FFFD for all its bytes, as E4 B8 does.
    // One ruled out by its second byte gives one per byte, so E0 80 AF gives three.
    const Case cases[] = {
        {"\xFF", U"\uFFFD"},
        {"\x80", U"\uFFFD"},
        {"\xC3", U"\uFFFD"},      // cut short
        {"\xE4\xB8", U"\uFFFD"},  // cut short after two of three bytes
        {"\xE4\xB8"
         "a",
         U"\uFFFD"
         "a"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"a\xF0\x9F\x98"
         "b",
         U"a\uFFFD"
         "b"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf::Decode(c.bytes), c.want);
        EXPECT_EQ(utf::CodePointCount(c.bytes), c.want.size());
        EXPECT_EQ(utf::Utf16Length(c.bytes), utf::Utf16Length(utf::Encode(c.want)));
    }
}

TEST(Utf, PrefixNeverSplitsACharacter) {
    struct Case {
        std::string_view text;
        size_t units;
        std::string_view want;
    };
    // With 2 units, "a" uses one and the emoji needs two, so the prefix stops at "a" and a unit
    // stays unused. The \xFF row keeps the raw byte and counts it as one unit.
    const Case cases[] = {
        {"a😀b", 0, ""},
        {"a😀b", 1, "a"},
        {"a😀b", 2, "a"},
        {"a😀b", 3, "a😀"},
        {"a😀b", 4, "a😀b"},
        {"a😀b", 100, "a😀b"},
        {"中文", 1, "中"},
        {"", 5, ""},
        {"\xFF"
         "ab",
         2,
         "\xFF"
         "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf::PrefixUtf16(c.text, c.units), c.want) << c.text << " " << c.units;
}

TEST(Utf, EncodeRoundTripsAndReplacesNonCharacters) {
    const std::string text = "中文😀é a\x7F";
    EXPECT_EQ(utf::Encode(utf::Decode(text)), text);
    EXPECT_EQ(utf::Encode(U"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
    const char32_t bad[] = {0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF};
    for (char32_t cp : bad)
        EXPECT_EQ(utf::Encode(std::u32string(1, cp)), "\xEF\xBF\xBD") << static_cast<uint32_t>(cp);
}

TEST(Utf, RandomBytesAreHandledConsistently) {
    std::mt19937 gen(5);
    for (int n = 0; n < 3000; ++n) {
        std::string s(gen() % 12, '\0');
        for (char& c : s) c = static_cast<char>(gen() % 4 == 0 ? gen() % 128 : 0x80 + gen() % 128);
        const std::u32string cps = utf::Decode(s);
        ASSERT_EQ(utf::CodePointCount(s), cps.size());
        // Decoding may replace bytes, so s itself need not come back, but the decoded code points
        // must survive another round trip unchanged.
        ASSERT_EQ(utf::Decode(utf::Encode(cps)), cps);
        const size_t units = utf::Utf16Length(s);
        ASSERT_EQ(utf::PrefixUtf16(s, units), s);
        for (size_t u = 0; u <= units; ++u) {
            const std::string prefix = utf::PrefixUtf16(s, u);
            ASSERT_EQ(s.compare(0, prefix.size(), prefix), 0);
            ASSERT_LE(utf::Utf16Length(prefix), u);
            ASSERT_GE(utf::Utf16Length(prefix) + 1, u);  // only a pair that does not fit is left out
        }
    }
}

}  // namespace
}  // namespace eng
