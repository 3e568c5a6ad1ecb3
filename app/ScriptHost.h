#pragma once
// What a player script drives: the running game's frames, pause, clock and screenshots. The game app is one;
// tests provide their own around a small scene.
#include <string>
#include <vector>

namespace eng {
class Engine;
}

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // One frame; false once the game was closed.
    virtual bool Frame() = 0;
    // Frames covering `seconds` of game time; false once the game was closed.
    virtual bool RunSeconds(double seconds) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Pause, the clock moves `seconds` on, resume.
    virtual void Away(double seconds) = 0;
    virtual bool Shot(const std::string& pngPath) = 0;
    // The layout check on the current frame: each finding the allow-list does not hold, described ("" none).
    virtual std::vector<std::string> LayoutFaults() = 0;
    virtual eng::Engine& engine() = 0;
};
