#pragma once
// Runs the game headless inside a GoogleTest test, the way a device would, with nothing real behind it:
//   - a FakeClock (installed as Clock::Current) that moves with game time, and jumps while the game is away;
//   - the one Random, seeded;
//   - a preference store (in memory, or a file when options.savePath is set), installed as PrefStore::Current
//   and
//     committed every frame, at pause and at quit (StoreCommitService);
//   - the simulated device and the Screen at its size; recording ad, analytics and attribution services
//   installed
//     in Services;
//   - an Engine, on which the boot function registers scenes and loads the first one.
// Every log line is captured. An error that the test did not announce with ExpectErrors fails the test (at
// CheckNoErrors, or when the harness is destroyed), and so does an announced error that never came.
// Frames run with a fixed step; Step runs frames whether or not the game is paused (a device would run none
// while paused, so tests resume first). Engine-level only: game tests wrap it with their own boot function
// and helpers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/RecordingAds.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingAttribution.h"
#include "engine/prefs/PrefStore.h"
#include "engine/probe/TapProbe.h"

namespace eng {

struct HarnessOptions {
    uint64_t seed = 1;
    DateTime clockStart{2026, 1, 1, 12, 0, 0};
    int utcOffsetSeconds = 8 * 3600;
    float dt = 1.0f / 60;
    std::string savePath;  // "" = an in-memory store
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 440;
    SystemLanguage language = SystemLanguage::ChineseSimplified;
    int dragMoves = 6;  // pointer moves (one per frame) between a drag's press and release
};

class Harness {
  public:
    using Boot = std::function<void(Engine&)>;

    // Boots at once. An exception from the boot function leaves the harness torn down and propagates.
    explicit Harness(Boot boot, HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    PrefStore& store() { return *store_; }
    FakeClock& clock() { return *clock_; }
    RecordingAds& ads() { return ads_; }
    RecordingAnalytics& analytics() { return analytics_; }
    RecordingAttribution& attribution() { return attribution_; }
    const HarnessOptions& options() const { return options_; }
    const LogCapture& log() const { return *capture_; }

    // ---- time ----
    // Runs frames of the fixed step; the clock advances by the step before each frame.
    void Step(int frames = 1);
    // Runs the frames that cover `seconds` of game time (rounded up to whole frames).
    void RunSeconds(double seconds);

    // ---- nodes ----
    // From the scene root (then the objects kept across loads); "name[k]" picks the k-th child of that name.
    Node* Find(std::string_view path) const;
    // The text of the Text on that node; a missing node or Text is a test failure (and "" is returned).
    std::string Text(std::string_view path);

    // ---- input (through the real raycaster and event system) ----
    // Taps the centre of the node: refused (nothing queued, no frame run) when the topmost element there is
    // not the node or one of its descendants; the result then names the node that would take the tap.
    // Otherwise a press and a release are queued and one frame runs.
    TapResult Tap(std::string_view path);
    TapResult Tap(Node* node);
    // Tap, and on refusal a test failure with the message, then HarnessError is thrown to stop the test.
    void TapOrFail(std::string_view path);
    // A press and release at a screen point (device pixels, origin bottom-left); one frame runs. Never
    // refused.
    TapResult TapXY(float x, float y);
    // Presses the centre of `from` (refused like Tap), moves to the centre of `to` over options.dragMoves
    // frames, releases there; one frame per pointer event.
    TapResult Drag(std::string_view fromPath, std::string_view toPath);

    // ---- pause, time away, restart ----
    void Pause();
    void Resume();
    // The player leaves for `seconds`: pause, the clock jumps on, resume. No frame runs.
    void Away(int64_t seconds);
    // Quits the game as closing it does (pause, quit, objects destroyed, store committed), then boots again
    // with the same boot function on the same store (a file store is reopened from its file) and the same
    // clock. The recording services keep their calls; ad handlers set by the old game are cleared.
    void Restart();

    // ---- errors ----
    // Errors whose message contains `fragment` are expected (any number, at least one by the end of the
    // test).
    void ExpectErrors(std::string fragment);
    // Fails the test for every unexpected error logged since the last check. Returns true when there was
    // none.
    bool CheckNoErrors();

  private:
    void BootEngine();
    void ShutdownEngine();
    void OpenStore();
    void Teardown();
    void Fail(const std::string& message) const;
    TapResult PressAndRelease(TapResult checked);

    Boot boot_;
    HarnessOptions options_;
    std::unique_ptr<LogCapture> capture_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<PrefStore> store_;
    RecordingAds ads_;
    RecordingAnalytics analytics_;
    RecordingAttribution attribution_;
    std::unique_ptr<Engine> engine_;
    struct Expected {
        std::string fragment;
        bool seen = false;
    };
    std::vector<Expected> expected_;
    size_t checkedEntries_ = 0;
    bool tornDown_ = false;
};

}  // namespace eng
