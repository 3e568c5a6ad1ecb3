/*
 * Fills the numbered holes of a pattern with formatted arguments. FormatArgs scans the pattern
 * from left to right, ParseSpec turns the text after a hole's colon into a Spec, and FormatOne
 * hands the argument to the integer or the double formatter, while text passes through unchanged.
 * The number helpers first build plain digits with an optional sign and point; padding and
 * grouping then edit that text. A bad pattern leads to a warning and readable output, not to a
 * failure.
 */
#include "engine/base/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {

namespace {

constexpr int kMaxPrecision = 99;

// The parsed format of one hole. precision serves D, F and N; the digit counts and grouping serve
// Custom alone.
struct Spec {
    enum Kind { Default, Decimal, Fixed, Number, Custom } kind = Default;
    int precision = -1;  // -1 = the kind's default
    // Custom patterns like "0.0", "#,##0.00", "0.".
    int minIntDigits = 0;
    // Decimals that are shown even when zero. "0.0#" gives one here and one optional, so 2 prints
    // as "2.0" and 2.25 as "2.25".
    int requiredDecimals = 0;
    int optionalDecimals = 0;
    bool grouping = false;
};

// Accepts digit places, one point, and commas that come after a digit place and before the point.
// "#,##0.00" gives minIntDigits 1, requiredDecimals 2 and grouping. A failed parse can leave spec
// partly filled, so callers must drop it.
bool ParseCustom(std::string_view f, Spec& spec) {
    bool seenPoint = false, seenDigitBeforeComma = false;
    for (char c : f) {
        if (c == '.') {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (c == '0' || c == '#') {
            if (!seenPoint) {
                if (c == '0') ++spec.minIntDigits;
                seenDigitBeforeComma = true;
            } else if (c == '0') {
                // A '0' after a '#' still pins that position.
                spec.requiredDecimals += spec.optionalDecimals + 1;
                spec.optionalDecimals = 0;
            } else {
                ++spec.optionalDecimals;
            }
        } else if (c == ',' && !seenPoint && seenDigitBeforeComma) {
            spec.grouping = true;
        } else {
            return false;
        }
    }
    spec.kind = Spec::Custom;
    return spec.requiredDecimals + spec.optionalDecimals <= kMaxPrecision;
}

bool ParseSpec(std::string_view f, Spec& spec) {
    if (f.empty()) return true;
    const char k = f[0];
    Spec::Kind kind;
    switch (k) {
        case 'D':
        case 'd':
            kind = Spec::Decimal;
            break;
        case 'F':
        case 'f':
            kind = Spec::Fixed;
            break;
        case 'N':
        case 'n':
            kind = Spec::Number;
            break;
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            // G and R mean the default form and take no precision: "G" is accepted, "G5" is not.
            if (f.size() == 1) return true;
            return false;
        default:
            return ParseCustom(f, spec);
    }
    if (f.size() > 1) {
        int p = 0;
        const auto [end, ec] = std::from_chars(f.data() + 1, f.data() + f.size(), p);
        // The number must use up the rest of the text and stay within the limit, so "D2x" and
        // "F100" both fail.
        if (ec != std::errc() || end != f.data() + f.size() || p < 0 || p > kMaxPrecision) return false;
        spec.precision = p;
    }
    spec.kind = kind;
    return true;
}

// Removes the sign of a number that shows as zero ("-0.00" reads as a bug on screen).
void DropNegativeZero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    if (s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
}

// Fixed-point text of a finite double with exact digits; a value exactly halfway rounds away from zero.
std::string FixedDouble(double v, int decimals) {
    // Zero has no set bit, so the loop that strips low zero bits would never end for it.
    if (v != 0) {
        // v = odd * 2^p lies exactly halfway at `decimals` places when p == -(decimals + 1); printf would
        // round such a value to even, so nudge it one step outwards first.
        int e = 0;
        const double f = std::frexp(v, &e);
        // Scaling the fraction by 2^53 makes it a whole number without loss; dropping its low zero
        // bits leaves the odd factor m and its power p. 0.125 becomes 1 * 2^-3, a tie at 2
        // decimals, and so prints as "0.13" instead of "0.12".
        auto m = static_cast<unsigned long long>(std::fabs(std::ldexp(f, 53)));
        int p = e - 53;
        while ((m & 1) == 0) {
            m >>= 1;
            ++p;
        }
        if (p == -(decimals + 1)) v = std::nextafter(v, v > 0 ? INFINITY : -INFINITY);
    }
    // The first call only measures. The buffer has one extra byte for the terminator that the
    // second call writes, and the resize removes it.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", decimals, v);
    s.resize(static_cast<size_t>(n));
    DropNegativeZero(s);
    return s;
}

// Shortest text that reads back to v, laid out as in the game's original number display: fixed notation for
// exponents -4..14, else "d.dddE+XX".
std::string ShortestDouble(double v) {
    // Negative zero also compares equal to 0 and so loses its sign here.
    if (v == 0) return "0";
    char buf[64];
    // Scientific form separates the shortest digits from the exponent, so the layout below can
    // place the point itself: 1234.5 yields digits "12345" and exp 3.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    if (sci[0] == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exp = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading plus sign.
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);

    // 1e15 prints as "1E+15" and 0.00001 as "1E-05"; the exponent has at least two digits.
    if (exp >= 15 || exp <= -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        out += e;
    } else if (exp >= 0) {
        const size_t intLen = static_cast<size_t>(exp) + 1;
        // exp + 1 digits belong before the point. 1500 has digits "15" and exp 3, so two zeros are
        // added.
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            out.append(digits, 0, intLen);
            out += '.';
            out.append(digits, intLen);
        }
    } else {
        out += "0.";
        // 0.05 has exp -2, so one zero goes between the point and the 5.
        out.append(static_cast<size_t>(-exp - 1), '0');
        out += digits;
    }
    return out;
}

std::string IntegerText(long long v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Inserts thousands separators into the integer part of a plain number text.
std::string Group(const std::string& s) {
    const size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    size_t intEnd = s.find('.');
    if (intEnd == std::string::npos) intEnd = s.size();
    std::string out = s.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += s[i];
        // A comma follows a digit when a nonzero multiple of three digits is left: 1234567 becomes
        // 1,234,567. The sign was copied beforehand and is not counted, so -123 gets no comma.
        const size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out.append(s, intEnd);
    return out;
}

// Zero-pads the integer part of a plain number text to at least `width` digits (after the sign).
std::string PadInteger(std::string s, int width) {
    const size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    size_t intEnd = s.find('.');
    if (intEnd == std::string::npos) intEnd = s.size();
    const size_t digits = intEnd - start;
    // The zeros go in after the sign, so -5 at width 3 becomes "-005"; a longer number is never
    // cut.
    if (static_cast<size_t>(width) > digits) s.insert(start, static_cast<size_t>(width) - digits, '0');
    return s;
}

// Adds the zeros as text, so a large integer keeps all its digits instead of passing through a
// double.
std::string WithDecimals(long long v, int decimals) {
    std::string s = IntegerText(v);
    if (decimals > 0) {
        s += '.';
        s.append(static_cast<size_t>(decimals), '0');
    }
    return s;
}

// Formats with all the decimals the pattern allows, then trims the optional ones, so rounding
// happens once, at the longest form.
std::string CustomText(double v, const Spec& spec) {
    std::string s = FixedDouble(v, spec.requiredDecimals + spec.optionalDecimals);
    const size_t point = s.find('.');
    if (point != std::string::npos) {
        // Optional '#' places drop their trailing zeros.
        size_t keep = s.size();
        const size_t minKeep = point + 1 + static_cast<size_t>(spec.requiredDecimals);
        while (keep > minKeep && s[keep - 1] == '0') --keep;
        // When no decimal is left the point goes too: 3 under "0.##" is first "3.00", then "3".
        s.resize(keep == point + 1 ? point : keep);
    }
    const size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Without a '0' before the point, a zero integer part is not shown: 0.5 under "#.0" prints as
    // ".5".
    if (spec.minIntDigits == 0 && s.compare(start, 2, "0.") == 0) s.erase(start, 1);
    // For the same reason, a plain 0 under "#" prints as empty text.
    if (spec.minIntDigits == 0 && s.size() == start + 1 && s[start] == '0') s.erase(start);
    // Padding has to come before grouping so that the added zeros are grouped as well: 7 under
    // "0,000" becomes "0007", then "0,007".
    s = PadInteger(std::move(s), spec.minIntDigits);
    return spec.grouping ? Group(s) : s;
}

std::string FormatInteger(long long v, const Spec& spec) {
    switch (spec.kind) {
        case Spec::Default:
            return IntegerText(v);
        case Spec::Decimal:
            return PadInteger(IntegerText(v), spec.precision < 0 ? 0 : spec.precision);
        case Spec::Fixed:
            return WithDecimals(v, spec.precision < 0 ? 2 : spec.precision);
        case Spec::Number:
            return Group(WithDecimals(v, spec.precision < 0 ? 2 : spec.precision));
        case Spec::Custom:
            return CustomText(static_cast<double>(v), spec);
    }
    return IntegerText(v);
}

std::string FormatDouble(double v, const Spec& spec) {
    // NaN and the infinities must leave here, because the digit code in FixedDouble and
    // ShortestDouble expects finite values.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    switch (spec.kind) {
        case Spec::Default:
            return ShortestDouble(v);
        // D is an integer format: the value is rounded to a whole number first.
        case Spec::Decimal:
            // The rounding is that of FixedDouble, with halves going away from zero: 2.5 under D3
            // prints as "003".
            return PadInteger(FixedDouble(v, 0), spec.precision < 0 ? 0 : spec.precision);
        case Spec::Fixed:
            return FixedDouble(v, spec.precision < 0 ? 2 : spec.precision);
        case Spec::Number:
            return Group(FixedDouble(v, spec.precision < 0 ? 2 : spec.precision));
        case Spec::Custom:
            return CustomText(v, spec);
    }
    return ShortestDouble(v);
}

std::string FormatOne(const FormatArg& arg, const Spec& spec) {
    if (const auto* i = std::get_if<long long>(&arg)) return FormatInteger(*i, spec);
    if (const auto* d = std::get_if<double>(&arg)) return FormatDouble(*d, spec);
    // Number formats do not apply to text.
    return std::get<std::string>(arg);
}

// The message includes the whole pattern and is itself the key for logging once, so the same bad
// hole in another pattern is reported separately.
void WarnPattern(std::string_view what, std::string_view hole, std::string_view pattern) {
    std::string m = "Format: ";
    m += what;
    m += " \"";
    m += hole;
    m += "\" in \"";
    m += pattern;
    m += "\"";
    log::WarningOnce(m);
}

}  // namespace

namespace detail {

FormatArg FloatFormatArg(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[48];
    // For a float, to_chars finds the shortest digits that identify it among floats; reading these
    // as a double gives the value that prints the same way.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, res.ptr, d);
    return d;
}

}  // namespace detail

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                WarnPattern("lone closing brace", "}", pattern);
                out += '}';
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before the search for a closing brace, so "{{{0}}}" with 5 prints as "{5}".
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            WarnPattern("unclosed hole", pattern.substr(i), pattern);
            // No '}' follows, so no later hole could close either; the rest is copied as written.
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view hole = pattern.substr(i, close - i + 1);
        const std::string_view inner = pattern.substr(i + 1, close - i - 1);
        const size_t colon = inner.find(':');
        // Without a colon, substr receives npos and takes the whole inner text as the index.
        const std::string_view indexText = inner.substr(0, colon);
        const std::string_view formatText =
            colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        size_t index = 0;
        const auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        Spec spec;
        // The index must fill its whole text: "{1x}", "{ 1}" and "{-1}" stay as written, since
        // from_chars skips no spaces and reads no minus sign into an unsigned type.
        if (indexText.empty() || ec != std::errc() || end != indexText.data() + indexText.size()) {
            WarnPattern("unreadable hole", hole, pattern);
            out.append(hole);
        } else if (index >= args.size()) {
            WarnPattern("no argument for hole", hole, pattern);
            out.append(hole);
        } else if (!ParseSpec(formatText, spec)) {
            WarnPattern("unknown format in hole", hole, pattern);
            // Uses a fresh Spec because the failed parse may have changed spec.
            out += FormatOne(args[index], Spec{});
        } else {
            out += FormatOne(args[index], spec);
        }
        // Goes on after the hole in the pattern, so braces inside an argument's text are never
        // read as holes.
        i = close + 1;
    }
    return out;
}

}  // namespace eng
