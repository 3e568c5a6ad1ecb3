#pragma once
// Strict reading of one JSON object of a resource file: every key read is marked, Finish() rejects the rest,
// and every error names the file and the JSON pointer ("Prefab/x.json: /children/2/image/sprit: unknown
// key"), so a typo in hand-written data is found at load time, not as a silently ignored field.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/res/Resources.h"

namespace eng {

class JsonFields {
  public:
    // `file` is what errors name first ("Prefab/gamePanel.json"); `pointer` is where `value` sits in it.
    // Throws ResourceError when value is not an object.
    JsonFields(const nlohmann::json& value, std::string file, std::string pointer = "");

    const nlohmann::json& value() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    // The pointer of a key of this object (escaped per RFC 6901).
    std::string PointerOf(std::string_view key) const;

    bool Has(std::string_view key) const;
    // The value of key (marked as read), or nullptr when absent.
    const nlohmann::json* Get(std::string_view key);
    // Marks a key as known without reading it.
    void Allow(std::string_view key);

    float Float(std::string_view key, float def);
    int Int(std::string_view key, int def);
    bool Bool(std::string_view key, bool def);
    std::string String(std::string_view key, std::string_view def = {});
    // [x, y].
    Vec2 Vector2(std::string_view key, Vec2 def);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
    Color Colour(std::string_view key, Color def);
    // A child object (the key must hold an object).
    JsonFields Object(std::string_view key);

    // Throws for the first key that was neither read nor allowed.
    void Finish() const;

    // ResourceError "<file>: <pointer>: what".
    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailAt(std::string_view key, std::string_view what) const;

    // Helpers for values outside an object field.
    static float ToFloat(const nlohmann::json& v, const std::string& where);
    static Vec2 ToVector2(const nlohmann::json& v, const std::string& where);
    static Color ToColour(const nlohmann::json& v, const std::string& where);
    static std::string EscapeKey(std::string_view key);
    // Parses a whole resource file; a syntax error is a ResourceError naming the file.
    static nlohmann::json Parse(const std::string& text, const std::string& file);

  private:
    const nlohmann::json* value_;
    std::string file_;
    std::string pointer_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace eng
