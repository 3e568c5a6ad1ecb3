#pragma once
// The game's toolbox of timing and small visual effects: Tool::instance().Delay(0.5f, [] { ... }, node).
//
// Delays and repeats are tweens (they run in the tween phase of a frame, never inside the call that makes
// them). Counted ticks and single waits are routines that their starter hosts on the Controller:
//     eng::RoutineHandle h = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(3, 1,
//     onTick, onEnd)); Controller::instance->StopCoroutine(h);   // no further tick and no end action
// (any host works: host->StartRoutine(step) runs the first step at once, which only arms the first wait.)
//
// Every callback can be tied to a node (`link`): once that node is destroyed the delay, repeat or routine
// dies without calling anything, so no callback ever reaches a destroyed panel.
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/tools/SingleTon.h"

namespace eng {
class CanvasGroup;
class CanvasScaler;
class Image;
}  // namespace eng

class Tool : public SingleTon<Tool> {
  public:
    // Size of the game canvas in reference units, set by MatchScreen (0 until it has run).
    float screenWidth = 0;
    float screenHeight = 0;

    // ---- delays and repeats (tweens) ----
    // Runs `callback` once after `delayTime` seconds (0 s: at the next tween update). Killing the returned
    // handle without completing it cancels the callback.
    eng::Tween Delay(float delayTime, std::function<void()> callback, eng::Node* link = nullptr);
    // Runs `callback` every `delayTime` seconds, `repeat` times in all (-1: endlessly). It cannot be stopped;
    // it only dies with `link`.
    void DelayRepeat(float delayTime, std::function<void()> callback, int repeat, eng::Node* link = nullptr);

    // ---- routines (built here, started by the caller on its host) ----
    // Counted ticks: every `intervalTime` seconds totalTime drops by 1 and `updateAction` runs; right after
    // the last update `endAction` runs and the routine ends. totalTime -1 ticks endlessly; any other
    // totalTime <= 0 ends at once and calls nothing. Each wait starts after the previous tick's actions.
    // Either action may be empty.
    eng::RoutineStep StartTimeDown(int totalTime, float intervalTime, std::function<void()> updateAction,
                                   std::function<void()> endAction, eng::Node* link = nullptr);
    // A single wait: `action` runs `timer` seconds after the start, then the routine ends.
    eng::RoutineStep Timerdown(float timer, std::function<void()> action, eng::Node* link = nullptr);

    // ---- tween effects ----
    // A punch: every tween of `target` is dropped (rewound to its start), the scale becomes 1, grows to
    // `scaleSize` over `scaleTime` (ease-out quad) and returns to 1 over `scaleTime`.
    void ScaleWarn(eng::Node* target, float scaleSize, float scaleTime);
    // A prompt's rise and fade: alpha 1 at (0, initPosy), moves up to movePosy over moveTime (ease-out
    // cubic), then fades out over 0.3 s; at the end the position is put back and `action` (if any) runs.
    void Warning(eng::CanvasGroup* cg, std::function<void()> action, float initPosy, float movePosy,
                 float moveTime);
    // An endless spin of 5 s per turn (clockwise when isTrue). `time` is accepted for callers but does not
    // change the period. A later ScaleWarn, Warning or Rorate of the same node stops it.
    void Rorate(eng::Node* target, float time, bool isTrue);
    // Flies every image into `target` (its world position now) within [time / 3, time] seconds each,
    // shrinking over the last 40 % of its flight; the target punches at the first arrival and `action` runs
    // after the last. An empty list starts nothing and never runs `action`; null images are skipped.
    void Collect(const std::vector<eng::Image*>& images, eng::Node* target, float time,
                 std::function<void()> action);

    // ---- screen fitting ----
    // Fits the canvas of `scaler` (the large-screen layout on a pad) and stores the canvas size in reference
    // units.
    void MatchScreen(eng::CanvasScaler* scaler);
    // The large-screen test. On the desktop window host (Device platform kDesktopPlatform) it is the screen's
    // aspect test: width / height > 0.5625 (wider than 9:16). Elsewhere: a diagonal of at least 21 inches,
    // sqrt(w^2 + h^2) / (3 * dpi) >= 7 (a device reporting dpi 0 counts as large).
    bool CheckPad() const;

    // The Device platform name the desktop window host reports.
    static constexpr const char* kDesktopPlatform = "Desktop";
};
