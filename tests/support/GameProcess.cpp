/*
 * Launches the game through the shell and hands back its exit code and the error stream, which
 * passes through a file in the working folder.
 */
#include "tests/support/GameProcess.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TestFiles.h"

namespace testfiles {

int RunGame(const std::string& exe, const std::filesystem::path& dir, const std::string& args,
            std::string& err) {
    // Paths are quoted to allow spaces; args is not, so it can hold several arguments.
    const std::string cmd = "cd '" + dir.string() + "' && '" + exe + "' --headless --lang zh-Hans " + args +
                            " > /dev/null 2> err.txt < /dev/null";
    const int status = std::system(cmd.c_str());
    err = ReadAll(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testfiles
