/*
 * Breaks a label's coloured runs into lines in two stages. Tokenize decodes the runs into pieces
 * that should stay whole, and LineBuilder fills lines with them greedily, asking the caller's
 * measure function whether the next piece still fits. Glyphs carry their run index the whole way,
 * so that EndLine can cut a finished line back into segments by run. Break drives both stages and
 * must end with Finish, which closes the last open line.
 */
#include "engine/render/TextLayout.h"

#include "engine/base/Utf.h"

namespace eng {
namespace {

struct Glyph {
    char32_t cp;
    int run;
};

// A piece that is never split unless it alone is wider than the line: a word with its trailing spaces, or one
// CJK character with any closing punctuation after it.
struct Token {
    std::vector<Glyph> glyphs;
    bool newline = false;
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// A token may span runs: cur is not flushed between them, so a colour change inside a word gives
// no place to break. The text "hi 中。x" becomes the tokens "hi ", "中。" and "x".
std::vector<Token> Tokenize(const std::vector<std::string>& runs) {
    std::vector<Token> tokens;
    Token cur;
    bool curHasSpace = false;  // the word reached its trailing spaces
    auto flush = [&] {
        if (!cur.glyphs.empty()) tokens.push_back(std::move(cur));
        cur = Token{};
        curHasSpace = false;
    };
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        for (char32_t c : utf::Decode(runs[r])) {
            if (c == '\r') continue;
            if (c == '\n') {
                flush();
                Token nl;
                nl.newline = true;
                tokens.push_back(nl);
                continue;
            }
            // Tested before IsBreakAnywhere, because the full-width marks fall in its ranges too
            // and would otherwise start a token of their own.
            if (TextLayout::IsClosingPunctuation(c)) {
                cur.glyphs.push_back({c, r});
                continue;
            }
            if (TextLayout::IsBreakAnywhere(c)) {
                flush();
                cur.glyphs.push_back({c, r});
                curHasSpace = true;  // whatever follows (but closing punctuation) starts a new token
                continue;
            }
            if (IsSpace(c)) {
                cur.glyphs.push_back({c, r});
                curHasSpace = true;
                continue;
            }
            if (curHasSpace) flush();
            cur.glyphs.push_back({c, r});
        }
    }
    flush();
    return tokens;
}

std::string Encode(const std::vector<Glyph>& g, size_t from, size_t to) {
    std::u32string s;
    for (size_t i = from; i < to; ++i) s += g[i].cp;
    return utf::Encode(s);
}

class LineBuilder {
  public:
    LineBuilder(float maxWidth, const TextLayout::Measure& measure) : max_(maxWidth), measure_(measure) {}

    void Add(const Token& t) {
        if (t.newline) {
            EndLine();
            return;
        }
        if (max_ > 0 && !line_.empty()) {
            // Does the line fit with this token (its trailing spaces take no room at a line's end)?
            std::vector<Glyph> candidate = line_;
            candidate.insert(candidate.end(), t.glyphs.begin(), t.glyphs.end());
            if (Width(candidate, 0, candidate.size(), false) > max_) EndLine();
        }
        // Also reached when the token has just been moved to a new line, since EndLine leaves
        // line_ empty.
        if (max_ > 0 && line_.empty() && Width(t.glyphs, 0, t.glyphs.size(), false) > max_) {
            SplitLong(t.glyphs);
            return;
        }
        line_.insert(line_.end(), t.glyphs.begin(), t.glyphs.end());
    }

    std::vector<TextLine> Finish() {
        // No text at all still gives one empty line, while a newline at the very end adds none
        // after it.
        if (!line_.empty() || lines_.empty()) EndLine();
        return std::move(lines_);
    }

  private:
    float max_;
    // Held by reference: the function given to the constructor must outlive the builder.
    const TextLayout::Measure& measure_;
    std::vector<Glyph> line_;
    std::vector<TextLine> lines_;

    // Width of glyphs [from, to); trailing spaces count only when countTrailing.
    float Width(const std::vector<Glyph>& g, size_t from, size_t to, bool countTrailing) const {
        if (!countTrailing)
            while (to > from && IsSpace(g[to - 1].cp)) --to;
        if (to <= from) return 0;
        return measure_(Encode(g, from, to));
    }

    // Takes as many glyphs as fit but at least one, so it advances even when a single glyph is
    // wider than the line. With a limit of 10 and glyphs 3 wide, "abcdefg" ends the lines "abc"
    // and "def" and leaves "g" open for the next token to join.
    void SplitLong(const std::vector<Glyph>& g) {
        size_t start = 0;
        while (start < g.size()) {
            size_t end = start + 1;
            while (end < g.size() && Width(g, start, end + 1, false) <= max_) ++end;
            line_.assign(g.begin() + start, g.begin() + end);
            if (end < g.size()) EndLine();
            start = end;
        }
    }

    // Closes the open line even when it is empty, which is how two newlines in a row give a blank
    // line. Trailing spaces are dropped from both the text and the width.
    void EndLine() {
        size_t n = line_.size();
        while (n > 0 && IsSpace(line_[n - 1].cp)) --n;
        TextLine out;
        size_t i = 0;
        while (i < n) {
            size_t j = i;
            while (j < n && line_[j].run == line_[i].run) ++j;
            TextSegment s;
            s.text = Encode(line_, i, j);
            s.run = line_[i].run;
            s.width = measure_(s.text);
            out.width += s.width;
            out.segments.push_back(std::move(s));
            i = j;
        }
        lines_.push_back(std::move(out));
        line_.clear();
    }
};

}  // namespace

bool TextLayout::IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool TextLayout::IsClosingPunctuation(char32_t c) {
    switch (c) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
        case ']':
        case '%':
        case U'，':
        case U'。':
        case U'！':
        case U'？':
        case U'、':
        case U'；':
        case U'：':
        case U'）':
        case U'》':
        case U'〉':
        case U'」':
        case U'』':
        case U'】':
        case U'…':
        case U'～':
        case U'·':
            return true;
        default:
            return false;
    }
}

std::vector<TextLine> TextLayout::Break(const std::vector<std::string>& runs, float maxWidth,
                                        const Measure& measure) {
    LineBuilder b(maxWidth, measure);
    for (const Token& t : Tokenize(runs)) b.Add(t);
    return b.Finish();
}

}  // namespace eng
