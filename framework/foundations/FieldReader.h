#pragma once
// Maps the keys of one JSON row onto a record's fields (record.Fields(reader)). A key the row lacks leaves
// the field as it is; a key of the wrong JSON type throws ConfigError naming the table file, the line and the
// key.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundations/Attribute.h"
#include "framework/foundations/EventName.h"

class FieldReader {
  public:
    FieldReader(const nlohmann::json& row, std::string_view file, int line);

    void operator()(const char* key, int& field);
    void operator()(const char* key, float& field);
    void operator()(const char* key, std::string& field);
    void operator()(const char* key, std::vector<int>& field);
    void operator()(const char* key, std::vector<float>& field);
    void operator()(const char* key, std::vector<std::string>& field);
    void operator()(const char* key, std::vector<std::vector<int>>& field);
    // A big number: exactly two numbers, [mantissa, weight], the weight a whole number of 0 or more.
    void operator()(const char* key, std::array<float, 2>& field);
    // Absent key: nothing.
    void operator()(const char* key, std::optional<std::vector<float>>& field);
    // 0 to 4.
    void operator()(const char* key, Attribute& field);
    // Any 32-bit integer (the defined values are the events; other values simply match no event).
    void operator()(const char* key, EventName& field);

    // Whether a field asked for this key (the reader warns about keys that no field takes).
    bool Took(std::string_view key) const;

    std::string_view File() const { return file_; }
    int Line() const { return line_; }

  private:
    const nlohmann::json* Find(const char* key) const;
    [[noreturn]] void Fail(const char* key, std::string_view expected) const;

    const nlohmann::json& row_;
    mutable std::vector<std::string_view> taken_;
    std::string file_;
    int line_;
};
