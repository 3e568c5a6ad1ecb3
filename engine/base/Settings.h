#pragma once
// Process-wide settings: string values by key, from a settings file ("key = value" lines, '#' comments), the
// environment (<prefix><KEY> with dots as underscores, upper case; the app names the prefix) and the command
// line, later sources winning. Secrets (ad-mediation app key, attribution dev key) are settings too: never
// log their values.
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
    // Reads a settings file; returns false (and logs) when it exists but cannot be read. A missing file is
    // fine. With known keys given, a key that is none of them (a typing slip such as "ads.appkey") is warned
    // about once, naming the file, the line and the nearest known key, and its value is not taken.
    static bool LoadFile(const std::string& path, std::initializer_list<std::string_view> known = {});
    // The known key nearest to `key` (fewest letters to change, case ignored; ties: the first given).
    static std::string_view Nearest(std::string_view key, std::initializer_list<std::string_view> known);
    // Copies the environment variables of the given keys. Without a prefix none is read: an engine of no
    // product takes nothing from the environment.
    static void LoadEnvironment(std::initializer_list<std::string_view> keys);
    // The product's prefix of environment variables ("GAME_": "font.path" is read from GAME_FONT_PATH).
    static void SetEnvironmentPrefix(std::string prefix);
    // The variable a key is read from ("" without a prefix).
    static std::string EnvironmentName(std::string_view key);
    // Drops every value (the prefix stays).
    static void Clear();
};

}  // namespace eng
