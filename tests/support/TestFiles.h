// Whole-file reads and writes for tests that prepare or inspect files on disk.
#pragma once

#include <filesystem>
#include <string>

namespace testfiles {

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& p);

// Replaces the file's bytes with `text`.
void WriteAll(const std::filesystem::path& p, const std::string& text);

}  // namespace testfiles
