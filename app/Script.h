#pragma once
// Reads a player script (see ScriptAction.h). A line that is not one of the actions, or has a bad value, is a
// ScriptError "<file>:<line>: <what>".
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ScriptAction.h"

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Script {
  public:
    static std::vector<ScriptAction> Parse(const std::string& text, const std::string& file);
    static std::vector<ScriptAction> Load(const std::string& path);
};
