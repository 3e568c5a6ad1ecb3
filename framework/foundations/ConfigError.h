#pragma once
// A configuration table that the game cannot run with. what() is one line naming the table file and, when
// known, the line: "Data/upgrade.json:3: field "unlock" must be an array of 2 numbers". Start-up stops on it
// (exit code 2).
#include <stdexcept>
#include <string>
#include <string_view>

class ConfigError : public std::runtime_error {
  public:
    // line 0 means the fault belongs to the file as a whole.
    ConfigError(std::string_view file, int line, std::string_view reason)
        : std::runtime_error(Compose(file, line, reason)), file_(file), line_(line) {}

    const std::string& File() const { return file_; }
    int Line() const { return line_; }

  private:
    static std::string Compose(std::string_view file, int line, std::string_view reason) {
        std::string text(file);
        if (line > 0) {
            text += ':';
            text += std::to_string(line);
        }
        text += ": ";
        text += reason;
        return text;
    }
    std::string file_;
    int line_;
};
