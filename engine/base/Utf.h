#pragma once
// UTF-8 helpers. Text typing counts 16-bit units (a character outside the BMP counts 2).
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf {

// Number of UTF-16 code units the UTF-8 text would take.
size_t Utf16Length(std::string_view utf8);
// The longest prefix of utf8 holding at most `units` UTF-16 units, never splitting a code point
// (a surrogate pair that does not fit whole is left out).
std::string PrefixUtf16(std::string_view utf8, size_t units);
// Decodes to code points (invalid bytes become U+FFFD).
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view cps);
// Number of code points.
size_t CodePointCount(std::string_view utf8);

}  // namespace eng::utf
