#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <exception>

#include "engine/base/Random.h"
#include "engine/platform/Services.h"
#include "engine/platform/StoreCommitService.h"
#include "engine/testing/HarnessError.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace eng {

// The log capture is created before anything else starts, so errors logged during boot are caught.
// Clock, store and services are set before BootEngine because the boot function may already use
// them.
Harness::Harness(Boot boot, HarnessOptions options)
    : boot_(std::move(boot)), options_(std::move(options)), capture_(std::make_unique<LogCapture>()) {
    try {
        Device::SetScreen(options_.screenWidth, options_.screenHeight, options_.dpi);
        Device::SetSystemLanguage(options_.language);
        Screen::Set(Device::screenWidth(), Device::screenHeight(), Device::dpi());
        Random::Seed(options_.seed);
        clock_ = std::make_unique<FakeClock>(options_.clockStart, options_.utcOffsetSeconds);
        Clock::SetCurrent(clock_.get());
        OpenStore();
        Services::SetAds(&ads_);
        Services::SetAnalytics(&analytics_);
        Services::SetAttribution(&attribution_);
        BootEngine();
    } catch (...) {
        // A throwing constructor means no destructor call, so the globals are cleared here before
        // the members they point to are destroyed.
        Teardown();
        throw;
    }
}

Harness::~Harness() {
    // Comes before the log check so that errors logged while the game quits are counted too.
    Teardown();
    CheckNoErrors();
    for (const Expected& e : expected_)
        if (!e.seen) Fail("an error containing \"" + e.fragment + "\" was expected, but none was logged");
}

void Harness::OpenStore() {
    // Without a save path the preferences live in memory and end with this harness.
    store_ = options_.savePath.empty() ? PrefStore::InMemory() : PrefStore::OpenFile(options_.savePath);
    PrefStore::SetCurrent(store_.get());
}

void Harness::BootEngine() {
    engine_ = std::make_unique<Engine>();
    engine_->Service<StoreCommitService>();
    engine_->Service<EventSystem>();
    if (boot_) boot_(*engine_);
}

void Harness::ShutdownEngine() {
    if (!engine_) return;
    // Runs from the destructor as well, where an escaping exception would end the process, so a
    // standard exception becomes a test failure and the engine is still released.
    try {
        engine_->Quit();
    } catch (const std::exception& e) {
        Fail(std::string("the game threw while quitting: ") + e.what());
    }
    engine_.reset();
}

void Harness::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // The engine goes first, while the clock, store and services it may use on quitting are still
    // installed. The global pointers are cleared next, and the store is released only after it has
    // stopped being current.
    ShutdownEngine();
    ads_.callbacks = {};
    Services::Reset();
    Clock::SetCurrent(nullptr);
    PrefStore::SetCurrent(nullptr);
    store_.reset();
    Device::Reset();
    Screen::Reset();
}

void Harness::Fail(const std::string& message) const {
    ADD_FAILURE() << message;
}

// ---- time ----

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the frame sees the time at its own end.
        clock_->Advance(options_.dt);
        engine_->Step(options_.dt);
    }
}

void Harness::RunSeconds(double seconds) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(seconds > 0) || !(options_.dt > 0)) return;
    // The small slack keeps 1.0 s at 1/60 from rounding up to 61 frames.
    const double frames = std::ceil(seconds / options_.dt - 1e-6);
    // Capped because converting a double too large for int is undefined behaviour.
    Step(frames > 1e9 ? 1000000000 : static_cast<int>(frames));
}

// ---- nodes ----

Node* Harness::Find(std::string_view path) const {
    return engine_->FindNode(path);
}

// Reports a missing node or component as a test failure and returns "", so the test goes on
// instead of dereferencing null.
std::string Harness::Text(std::string_view path) {
    Node* n = Find(path);
    if (!n) {
        Fail("Text(\"" + std::string(path) + "\"): no node has this path");
        return "";
    }
    auto* t = n->GetComponent<eng::Text>();
    if (!t) {
        Fail("Text(\"" + std::string(path) + "\"): the node has no Text");
        return "";
    }
    return t->text;
}

// ---- input ----

TapResult Harness::Tap(std::string_view path) {
    return PressAndRelease(TapProbe::Check(path));
}

TapResult Harness::Tap(Node* node) {
    return PressAndRelease(TapProbe::Check(node));
}

TapResult Harness::PressAndRelease(TapResult r) {
    if (!r.ok) return r;  // a refused tap runs no frame
    EventSystem& es = EventSystem::Current();
    // Press and release both arrive before the frame runs, so a tap takes a single step.
    es.PointerDown(r.screenPoint);
    es.PointerUp(r.screenPoint);
    Step();
    return r;
}

void Harness::TapOrFail(std::string_view path) {
    TapResult r = Tap(path);
    if (r.ok) return;
    Fail(r.message);
    // Records the failure and then throws, which stops the test at the tap instead of letting
    // later steps run on a wrong state.
    throw HarnessError(r.message);
}

TapResult Harness::TapXY(float x, float y) {
    // Sends the press whatever the probe reports, unlike Tap, which stops at a refusal. The result
    // only tells the caller what the probe found at that point.
    TapResult r = TapProbe::At({x, y});
    EventSystem& es = EventSystem::Current();
    es.PointerDown(r.screenPoint);
    es.PointerUp(r.screenPoint);
    Step();
    return r;
}

TapResult Harness::Drag(std::string_view fromPath, std::string_view toPath) {
    TapResult r = TapProbe::Check(fromPath);
    if (!r.ok) return r;
    Node* to = Find(toPath);
    if (!to) {
        r.ok = false;
        r.message = "drag to \"" + std::string(toPath) + "\" refused: no node has this path";
        return r;
    }
    // Both points are fixed before the press, so the path stays the same even if the drag moves or
    // removes the nodes.
    const Vec2 from = r.screenPoint;
    const Vec2 end = TapProbe::ScreenCentre(*to);
    const int moves = options_.dragMoves < 1 ? 1 : options_.dragMoves;
    EventSystem& es = EventSystem::Current();
    es.PointerDown(from);
    Step();
    for (int i = 1; i <= moves; ++i) {
        // The moves are evenly spaced and the last lands on the end point: with 4 moves the
        // fractions are 0.25, 0.5, 0.75 and 1. Each gets its own frame, as do the press and the
        // release, which makes 6 frames.
        es.PointerMove(Vec2::Lerp(from, end, static_cast<float>(i) / static_cast<float>(moves)));
        Step();
    }
    es.PointerUp(end);
    Step();
    return r;
}

// ---- pause, away, restart ----

void Harness::Pause() {
    engine_->SetPaused(true);
}
void Harness::Resume() {
    engine_->SetPaused(false);
}

void Harness::Away(int64_t seconds) {
    Pause();
    // Jumps between pause and resume without running a frame, so the engine meets the time gap
    // when it resumes.
    clock_->Jump(seconds);
    Resume();
}

void Harness::Restart() {
    ShutdownEngine();
    // The old game's handlers point into objects that no longer exist.
    ads_.callbacks = {};
    // A file store is closed and opened again, so the new game sees only what reached the file.
    // The memory store is kept, as its contents would otherwise be lost. The old store is released
    // before OpenStore so that the file is not held twice.
    if (!options_.savePath.empty()) {
        PrefStore::SetCurrent(nullptr);
        store_.reset();
        OpenStore();
    }
    BootEngine();
}

// ---- errors ----

void Harness::ExpectErrors(std::string fragment) {
    // Must be called before CheckNoErrors gets to the error, since entries already checked are not
    // looked at again.
    expected_.push_back({std::move(fragment), false});
}

bool Harness::CheckNoErrors() {
    std::string unexpected;
    int count = 0;
    const std::vector<LogEntry>& entries = capture_->entries;
    // The position is a member, so a repeated check covers only entries logged since the last one
    // and reports no error twice.
    for (; checkedEntries_ < entries.size(); ++checkedEntries_) {
        const LogEntry& e = entries[checkedEntries_];
        if (e.level != LogLevel::Error) continue;
        bool matched = false;
        // Does not stop at the first match: one error can satisfy several expectations, and one
        // expectation can cover many errors.
        for (Expected& x : expected_)
            if (e.message.find(x.fragment) != std::string::npos) {
                x.seen = true;
                matched = true;
            }
        if (!matched) {
            ++count;
            unexpected += "\n  " + e.message;
        }
    }
    if (count > 0) Fail(std::to_string(count) + " unexpected error(s) logged:" + unexpected);
    return count == 0;
}

}  // namespace eng
