/*
 * Reads a player script into a list of actions without running any of them. Load takes in the
 * whole file and hands it to Parse, which strips, splits and checks one line at a time and keeps
 * the line's number and text with its action. The first bad line throws a ScriptError, so a
 * mistake near the end of a script stops it before its first action.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The '\r' matters because Load opens the file in binary mode, so lines ending in "\r\n" can still
// carry it after getline.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::vector<ScriptAction> Script::Parse(const std::string& text, const std::string& file) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut is made anywhere in the line, even inside a word: "tap a#b" becomes "tap a", so
        // no path can contain a '#'.
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        const std::vector<std::string> w = Words(line);
        const std::string where = file + ":" + std::to_string(lineNo) + ": ";
        // Does not return, so the checks that call it need no way out of their own.
        auto fail = [&](const std::string& what) { throw ScriptError(where + what + " (\"" + line + "\")"); };
        auto number = [&](const std::string& v, bool nonNegative) {
            double d = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
            if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d))
                fail("\"" + v + "\" is not a number");
            if (nonNegative && d < 0) fail("a negative time");
            return d;
        };
        auto args = [&](size_t n) {
            // w also holds the command, hence n + 1. Words knows no quotes, so a path with a blank
            // inside counts as two values and is refused here.
            if (w.size() != n + 1)
                fail(w[0] + " takes " + std::to_string(n) + (n == 1 ? " value" : " values"));
        };
        ScriptAction a;
        a.line = lineNo;
        a.text = line;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            args(1);
            a.kind = ScriptAction::Kind::Wait;
            a.x = number(w[1], true);
        } else if (cmd == "tap") {
            args(1);
            a.kind = ScriptAction::Kind::Tap;
            a.path = w[1];
        } else if (cmd == "tapxy") {
            args(2);
            a.kind = ScriptAction::Kind::TapXY;
            // Coordinates may be negative, unlike the times of wait and away.
            a.x = number(w[1], false);
            a.y = number(w[2], false);
        } else if (cmd == "drag") {
            args(2);
            a.kind = ScriptAction::Kind::Drag;
            a.path = w[1];
            a.path2 = w[2];
        } else if (cmd == "pause") {
            args(0);
            a.kind = ScriptAction::Kind::Pause;
        } else if (cmd == "resume") {
            args(0);
            a.kind = ScriptAction::Kind::Resume;
        } else if (cmd == "away") {
            args(1);
            a.kind = ScriptAction::Kind::Away;
            a.x = number(w[1], true);
        } else if (cmd == "shot") {
            args(1);
            a.kind = ScriptAction::Kind::Shot;
            a.path = w[1];
        } else if (cmd == "check") {
            args(0);
            a.kind = ScriptAction::Kind::Check;
        } else if (cmd == "quit") {
            args(0);
            a.kind = ScriptAction::Kind::Quit;
        } else {
            fail("unknown action \"" + cmd + "\"");
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<ScriptAction> Script::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ScriptError(path + ": the script cannot be read");
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, but str() still gives "" and Parse returns no
    // actions.
    ss << f.rdbuf();
    return Parse(ss.str(), path);
}
