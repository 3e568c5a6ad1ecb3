#pragma once
// Timed routines hosted by a node. A routine is a step function: the engine calls it, it does its work and
// says how long to wait before the next call (or that it is done). Node::StartRoutine runs the first step at
// once, like a coroutine running to its first wait; StartRoutineAfter waits first. A stopped routine runs
// nothing more. A routine dies with its host: when the node is destroyed or deactivated.
#include <cstdint>
#include <functional>

namespace eng {

struct Wait {
    enum class Kind { Seconds, NextFrame, EndOfFrame, Done };
    Kind kind = Kind::Done;
    float seconds = 0;

    // Resumes in the first frame (phase 4) whose game time is at least `s` seconds after the wait began;
    // never in the frame the wait began in (a routine steps at most once per frame), so For(0) acts as
    // NextFrame.
    static Wait For(float s) { return {Kind::Seconds, s}; }
    // Resumes in phase 4 of the next frame.
    static Wait NextFrame() { return {Kind::NextFrame, 0}; }
    // Resumes in phase 8 (end of frame) of this frame, or of the next one if phase 8 has passed.
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0}; }
    static Wait Done() { return {Kind::Done, 0}; }
};

using RoutineStep = std::function<Wait()>;

// Names one started routine. Default-constructed handles name none; stopping those is a no-op.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
