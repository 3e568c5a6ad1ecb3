#pragma once
// One line of a player script (--script FILE): one action per line, '#' starts a comment.
//   wait S          run S seconds of game time
//   tap PATH        tap the node at PATH from the scene root ("Canvas/gamePanel(Clone)/upLvBtn"; "name[k]"
//   picks
//                   the k-th child of that name), through the raycaster like a finger
//   tapxy X Y       tap a point of the device's screen (pixels, origin bottom-left)
//   drag FROM TO    press on FROM, move to TO over a few frames, release
//   pause | resume  the game goes to the background / comes back
//   away S          pause, the clock moves S seconds on, resume
//   shot FILE       a PNG of the current frame
//   check           the layout check on the current frame (engine/probe/LayoutCheck.h); the run goes on, and
//                   fails at its end listing each finding the allow-list does not hold, with its line
//   quit            stop here and quit as a closed window does
#include <string>

struct ScriptAction {
    enum class Kind { Wait, Tap, TapXY, Drag, Pause, Resume, Away, Shot, Check, Quit };
    Kind kind = Kind::Wait;
    int line = 0;             // 1-based line in the script file
    std::string text;         // the line as written (trimmed), for messages
    std::string path, path2;  // tap / drag paths, shot file
    double x = 0, y = 0;      // tapxy point; wait and away seconds in x
};
