// Runs the built game as a player's process would: headless, in Chinese, from a folder of its own.
#pragma once

#include <filesystem>
#include <string>

namespace testfiles {

// Runs `exe --headless --lang zh-Hans ARGS` in `dir` (shots and err.txt land there), its output thrown away
// and no input; returns the exit code (-1 when it did not exit normally) and fills `err` with its error
// output.
int RunGame(const std::string& exe, const std::filesystem::path& dir, const std::string& args,
            std::string& err);

}  // namespace testfiles
