#pragma once
// Composite formatting with numbered holes: "{0}", "{1:D2}" (zero-padded to 2 digits), "{0:F1}" (1 decimal),
// "{0:N0}" (thousands separators), custom patterns such as "{0:0.0}". "{{" and "}}" are literal braces. A
// hole without an argument (or one we cannot read) is left as written and logged once, never a crash. Doubles
// in a plain hole print as the shortest text that reads back to the same value ("0.5", "3", "1E+15").
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using FormatArg = std::variant<long long, double, std::string>;

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

namespace detail {
inline FormatArg ToFormatArg(int v) {
    return static_cast<long long>(v);
}
inline FormatArg ToFormatArg(long v) {
    return static_cast<long long>(v);
}
inline FormatArg ToFormatArg(long long v) {
    return v;
}
inline FormatArg ToFormatArg(unsigned v) {
    return static_cast<long long>(v);
}
// Sizes and counts; the rare value above the long long range goes on as a double rather than wrapping
// negative.
inline FormatArg ToFormatArg(unsigned long v) {
    if (v > static_cast<unsigned long>(9223372036854775807LL)) return static_cast<double>(v);
    return static_cast<long long>(v);
}
inline FormatArg ToFormatArg(unsigned long long v) {
    if (v > 9223372036854775807ULL) return static_cast<double>(v);
    return static_cast<long long>(v);
}
// A float is passed on as the double nearest to its shortest text, so 0.1f prints "0.1", not
// "0.100000001490116".
FormatArg FloatFormatArg(float v);
inline FormatArg ToFormatArg(float v) {
    return FloatFormatArg(v);
}
inline FormatArg ToFormatArg(double v) {
    return v;
}
inline FormatArg ToFormatArg(const char* v) {
    return std::string(v);
}
inline FormatArg ToFormatArg(std::string_view v) {
    return std::string(v);
}
inline FormatArg ToFormatArg(const std::string& v) {
    return v;
}
}  // namespace detail

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, {detail::ToFormatArg(args)...});
}

}  // namespace eng
