/*
 * Holds string settings in one map shared by the whole process and fills it from a file or from
 * environment variables. Both loaders store through Set, which overwrites, so the order in which
 * they are called decides which source wins. The environment prefix is separate state and must be
 * set before LoadEnvironment runs, or nothing is read. Readers get copies of the stored text, so a
 * later Set does not change what they hold.
 */
#include "engine/base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Built on first use, so a call during static initialization finds a ready map. The transparent
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Store() {
    static std::map<std::string, std::string, std::less<>> s;
    return s;
}
std::string& Prefix() {
    static std::string prefix;
    return prefix;
}
std::string Trim(std::string_view s) {
    // The casts to unsigned char matter: isspace is undefined for negative char values, which
    // UTF-8 bytes can be.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

void Settings::Set(std::string_view key, std::string_view value) {
    Store()[std::string(key)] = std::string(value);
}

std::optional<std::string> Settings::Get(std::string_view key) {
    auto it = Store().find(key);
    if (it == Store().end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(std::string_view key, std::string_view defaultValue) {
    auto v = Get(key);
    return v ? *v : std::string(defaultValue);
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    auto v = Get(key);
    // The default covers only a missing key. A stored "off", or even an empty value, gives false
    // although defaultValue is true.
    if (!v) return defaultValue;
    std::string s;
    for (char c : *v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "1" || s == "true" || s == "yes" || s == "on";
}

std::string_view Settings::Nearest(std::string_view key, std::initializer_list<std::string_view> known) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Edit distance over one row of the table.
    auto distance = [&](std::string_view a, std::string_view b) {
        // row[j] is the cost of turning the first i letters of a into the first j of b. For "fnt"
        // and "font" the row starts as 0 1 2 3 4 and ends as 3 2 2 2 1, so the distance is 1.
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            // Keeps the previous row's value at j - 1, which row[j - 1] no longer holds once it is
            // overwritten.
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t up = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
                diagonal = up;
            }
        }
        return row[b.size()];
    };
    std::string_view best;
    size_t bestDistance = 0;
    for (std::string_view k : known) {
        const size_t d = distance(key, k);
        // An empty best means no candidate is taken yet, so the initial bestDistance of 0 is not
        // compared.
        if (best.empty() || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

bool Settings::LoadFile(const std::string& path, std::initializer_list<std::string_view> known) {
    std::ifstream in(path);
    if (!in) return true;  // no settings file: defaults
    std::string line;
    int lineNo = 0;
    std::vector<std::string> warned;  // each unknown key once
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        auto eq = t.find('=');
        if (eq == std::string::npos) {
            log::Warning(path + ":" + std::to_string(lineNo) + ": ignored a line without '='");
            continue;
        }
        const std::string key = Trim(t.substr(0, eq));
        // This match is case-sensitive, unlike Nearest.
        if (known.size() && std::find(known.begin(), known.end(), key) == known.end()) {
            if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
                warned.push_back(key);
                log::Warning(path + ":" + std::to_string(lineNo) + ": unknown setting \"" + key +
                             "\" is ignored (the nearest known one is \"" + std::string(Nearest(key, known)) +
                             "\")");
            }
            continue;
        }
        // Only the first '=' splits the line: "a = b=c" stores "b=c" under "a".
        Set(key, Trim(t.substr(eq + 1)));
    }
    // getline stops at end of file and on a read error alike; bad() tells them apart. Values
    // stored before the error stay.
    if (in.bad()) {
        log::Error("settings file could not be read: " + path);
        return false;
    }
    return true;
}

void Settings::LoadEnvironment(std::initializer_list<std::string_view> keys) {
    for (auto key : keys) {
        const std::string env = EnvironmentName(key);
        if (env.empty()) continue;
        // An unset variable leaves the stored value alone, while one set to empty text replaces
        // it.
        if (const char* v = std::getenv(env.c_str())) Set(key, v);
    }
}

void Settings::SetEnvironmentPrefix(std::string prefix) {
    Prefix() = std::move(prefix);
}

std::string Settings::EnvironmentName(std::string_view key) {
    if (Prefix().empty()) return "";
    std::string env = Prefix();
    for (char c : key) env += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

void Settings::Clear() {
    Store().clear();
}

}  // namespace eng
