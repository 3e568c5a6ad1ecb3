/*
 * Parses hex colour text two digits at a time through HexDigit, and converts doubles to integers
 * by testing for NaN and the range limits before the cast.
 */
#include "engine/base/Math.h"

#include <climits>
#include <cstring>

namespace eng {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    const size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha keeps this 1 when the text has six digits, since the loop then fills only three parts.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are exact in a double, so the cast sees only values that fit; it drops the
    // fraction: -2.7 gives -2.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

long long SaturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is the first double above LLONG_MAX; -2^63 itself converts exactly.
    if (v >= 9223372036854775808.0) return LLONG_MAX;
    if (v <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(v);
}

}  // namespace eng
