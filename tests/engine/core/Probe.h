#pragma once
// Test component and service that write every call they get into one shared trace, so that a test can compare
// the whole order of events with the expected sequence.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace eng::test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
inline void Note(const std::string& s) {
    Trace().push_back(s);
}
// Returns the trace so far and starts a new one.
inline std::vector<std::string> TakeTrace() {
    std::vector<std::string> t;
    t.swap(Trace());
    return t;
}

class Probe : public ComponentOf<Probe> {
  public:
    explicit Probe(std::string tag_ = "P") : tag(std::move(tag_)) {}
    ~Probe() override {
        if (traceDestructor) Note(tag + ".~");
    }
    const char* TypeName() const override { return "Probe"; }

    std::string tag;
    bool traceUpdate = true;
    bool traceDestructor = false;
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onEnable, onDestroy;
    int updates = 0;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override {
        ++updates;
        if (traceUpdate) Note(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(tag + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { Note(tag + ".Quit"); }

  private:
    void Hook(const char* what, const std::function<void(Probe&)>& fn) {
        Note(tag + "." + what);
        if (fn) fn(*this);
    }
};

// Records phases as "<name>.P<n>"; two distinct types so that creation order can be seen.
template <int N>
class RecService : public EngineService {
  public:
    RecService() : name("svc" + std::to_string(N)) {}
    ~RecService() override { Note(name + ".~"); }
    std::string name;
    bool tracePhases = true;
    std::function<void(Phase)> onPhase;
    void OnPhase(Phase p, float) override {
        if (tracePhases) Note(name + ".P" + std::to_string(static_cast<int>(p)));
        if (onPhase) onPhase(p);
    }
    void OnPause(bool paused) override { Note(name + (paused ? ".Pause" : ".Resume")); }
    void OnQuit() override { Note(name + ".Quit"); }
};

}  // namespace eng::test
