#pragma once
// Plays a player script on a running game. A tap whose path does not exist, or that another node would take,
// stops the run: the result carries exit code 3 and a message naming the script line and that node. Layout
// findings of the checks (`check`, and every `shot` when checkShots is set) do not stop it; once it has
// gone through, they fail it the same way, each named once with the first line that found it.
#include <set>
#include <string>
#include <vector>

#include "app/ScriptAction.h"
#include "app/ScriptHost.h"

struct ScriptResult {
    static constexpr int kExitScript = 3;
    int exitCode = 0;     // 0, or kExitScript
    std::string message;  // "" when it went through
    bool quit = false;    // the script ended with quit (or the window closed)
};

class ScriptRunner {
  public:
    ScriptRunner(ScriptHost& app, std::string file) : app_(app), file_(std::move(file)) {}
    ScriptResult Run(const std::vector<ScriptAction>& actions);
    // Frames between a drag's press and release (one pointer move per frame).
    static constexpr int kDragMoves = 6;
    bool checkShots = false;

  private:
    bool Do(const ScriptAction& a, ScriptResult& r);
    std::string Where(const ScriptAction& a) const;
    ScriptHost& app_;
    std::string file_;
    std::vector<std::string> layout_;  // "file:line: finding", each finding once
    std::set<std::string> layoutSeen_;
    void CheckLayout(const ScriptAction& a);
};
