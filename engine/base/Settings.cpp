/*
 * Keeps string settings in one process-wide map. LoadFile and LoadEnvironment both store through
 * Set, which overwrites, so the order of the calls decides which source wins. SetEnvironmentPrefix
 * has to come before LoadEnvironment, which skips every key while the prefix is empty.
 */
#include "engine/base/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Built on first use, so it is ready even for static initialisers elsewhere. std::less<> lets
// find() take a string_view without making a string.
std::map<std::string, std::string, std::less<>>& Store() {
    static std::map<std::string, std::string, std::less<>> s;
    return s;
}
std::string& Prefix() {
    static std::string prefix;
    return prefix;
}
std::string Trim(std::string_view s) {
    // [b, e) shrinks from both ends; text of nothing but spaces ends with b == e and gives "".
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
    if (!v) return defaultValue;
    std::string s;
    for (char c : *v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any other stored value is false, even when defaultValue is true: the default stands in only
    // for a missing key.
    return s == "1" || s == "true" || s == "yes" || s == "on";
}

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return true;  // no settings file: defaults
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits, so "a = b=c" stores "b=c" under "a".
        auto eq = t.find('=');
        if (eq == std::string::npos) {
            log::Warning(path + ":" + std::to_string(lineNo) + ": ignored a line without '='");
            continue;
        }
        Set(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
    }
    // The loop also ends at a normal end of file; bad() singles out a read error. Values set
    // before the error stay stored.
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
        // An unset variable leaves the stored value alone, while one set to "" replaces it.
        if (const char* v = std::getenv(env.c_str())) Set(key, v);
    }
}

void Settings::SetEnvironmentPrefix(std::string prefix) {
    Prefix() = std::move(prefix);
}

std::string Settings::EnvironmentName(std::string_view key) {
    if (Prefix().empty()) return "";
    std::string env = Prefix();
    // Only the key is upper-cased; the prefix is used as given.
    for (char c : key) env += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

void Settings::Clear() {
    Store().clear();
}

}  // namespace eng
