#include "engine/base/Utf.h"

namespace eng::utf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at s[i]; returns the number of bytes it takes (at least 1). A malformed
// sequence (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut short) yields U+FFFD for
// its lead byte and the continuation bytes that were valid so far, so decoding always moves on.
size_t DecodeAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int need;
    char32_t value;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        value = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        value = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        cp = kReplacement;
        return 1;
    }
    size_t len = 1;
    for (int k = 0; k < need; ++k) {
        if (i + len >= s.size()) {
            cp = kReplacement;
            return len;
        }
        const auto b = static_cast<unsigned char>(s[i + len]);
        const unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
        if (b < min || b > max) {
            cp = kReplacement;
            return len;
        }
        value = (value << 6) | (b & 0x3F);
        ++len;
    }
    cp = value;
    return len;
}

size_t Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        i += DecodeAt(utf8, i, cp);
        units += Units(cp);
    }
    return units;
}

std::string PrefixUtf16(std::string_view utf8, size_t units) {
    size_t used = 0, i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        const size_t len = DecodeAt(utf8, i, cp);
        if (used + Units(cp) > units) break;
        used += Units(cp);
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        i += DecodeAt(utf8, i, cp);
        out += cp;
    }
    return out;
}

std::string Encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        // Surrogates and values past U+10FFFF are not characters; they encode as U+FFFD.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

size_t CodePointCount(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++n) {
        char32_t cp;
        i += DecodeAt(utf8, i, cp);
    }
    return n;
}

}  // namespace eng::utf
