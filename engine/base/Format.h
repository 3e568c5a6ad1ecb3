#pragma once
// Composite formatting with numbered holes: "{0}", "{1:D2}" (zero-padded to 2 digits), "{0:F1}" (1 decimal),
// "{0:N0}" (thousands separators). "{{" and "}}" are literal braces. A hole without an argument is left as written
// and logged once, never a crash.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using FormatArg = std::variant<long long, double, std::string>;

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

namespace detail {
inline FormatArg ToFormatArg(int v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(long v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(long long v) { return v; }
inline FormatArg ToFormatArg(unsigned v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(float v) { return static_cast<double>(v); }
inline FormatArg ToFormatArg(double v) { return v; }
inline FormatArg ToFormatArg(const char* v) { return std::string(v); }
inline FormatArg ToFormatArg(std::string_view v) { return std::string(v); }
inline FormatArg ToFormatArg(const std::string& v) { return v; }
}  // namespace detail

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, {detail::ToFormatArg(args)...});
}

}  // namespace eng
