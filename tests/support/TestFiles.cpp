/*
 * Moves whole files through binary streams, so line endings are not translated.
 */
#include "tests/support/TestFiles.h"

#include <fstream>
#include <sstream>

namespace testfiles {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream closes when the statement ends, flushing the text.
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testfiles
