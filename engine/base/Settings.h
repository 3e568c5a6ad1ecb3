#pragma once
// Process-wide settings: string values by key, from a settings file ("key = value" lines, '#' comments), the
// environment (IDLEGAME_<KEY> with dots as underscores, upper case) and the command line, later sources winning.
// Secrets (ad-mediation app key, attribution dev key) are settings too: never log their values.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Settings {
public:
    static void Set(std::string_view key, std::string_view value);
    static std::optional<std::string> Get(std::string_view key);
    static std::string Get(std::string_view key, std::string_view defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue = false);  // "1", "true", "yes", "on"
    // Reads a settings file; returns false (and logs) when it exists but cannot be read. A missing file is fine.
    static bool LoadFile(const std::string& path);
    // Copies IDLEGAME_* environment variables for the given keys.
    static void LoadEnvironment(std::initializer_list<std::string_view> keys);
    static void Clear();
};

}  // namespace eng
