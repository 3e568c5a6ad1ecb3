#pragma once
// The runtime: scenes, the frame loop, time, main-thread jobs, pause and quit.
//
// One frame (Engine::Step) runs these phases in this order:
//   1 Time     time advances; queued main-thread jobs run (service callbacks); a finished scene load
//   activates
//              and its completion callbacks run
//   2 Input    input events go into the event system
//   3 Update   Start of components created since the last phase 3, then Update of enabled components on
//              active nodes (scene order: pre-order, sibling order, components in order added)
//   4 Routines routines whose wait ended
//   5 Tweens
//   6 Layout
//   7 Render   (skipped headless)
//   8 EndOfFrame routines waiting for the end of the frame
//   9 Cleanup  deferred destroys are freed, then the preference store commits
// Modules hook in as services (EngineService) that get OnPhase calls; phases 2, 5, 6, 7 and 9 belong to them.
//
// An exception thrown by game code inside any engine dispatch (Update, a job, a routine step, a hook) is
// caught at that dispatch, logged as an error with its context, and the frame goes on: the current step
// stops, the game does not.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

enum class Phase { Time = 1, Input, Update, Routines, Tweens, Layout, Render, EndOfFrame, Cleanup };

class Engine;

// A per-engine module singleton (tween manager, event system, prefs committer...). Created on first use by
// Engine::Service<T>() and destroyed with the engine, in reverse order of creation.
class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void OnPhase(Phase /*phase*/, float /*dt*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
};

// Asynchronous scene load. progress runs 0 .. 0.9 while loading and stays at 0.9 until allowSceneActivation
// is set; the scene then activates in phase 1 of the next frame (progress 1, isDone) and completion callbacks
// run.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // A callback added after the load is done runs in phase 1 of the next frame.
    void OnCompleted(std::function<void()> cb);

  private:
    friend class Engine;
    int sceneIndex_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void()>> completed_;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (there is one at a time). Throws std::logic_error when none exists.
    static Engine& Current();
    static bool HasCurrent();

    // ---- scenes ----
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    // Replaces the active scene now: every object not kept with DontDestroyOnLoad is destroyed, then the
    // builder runs. Returns the new scene. Throws std::invalid_argument for an index that was not registered.
    Scene& LoadScene(int index);
    // Starts a background load (takes a few frames; `loadSeconds` of game time before progress reaches 0.9).
    // The load activates in phase 1 of the first frame after progress reached 0.9 with activation allowed.
    // The returned object lives as long as the engine.
    SceneLoad& LoadSceneAsync(int index, float loadSeconds = 0.5f);
    Scene& activeScene();  // throws std::logic_error when no scene is loaded
    bool HasActiveScene() const { return active_ != nullptr; }
    // Keeps a top-level node alive across scene loads (it moves to the kept root, still found by FindNode).
    void DontDestroyOnLoad(Node* node);
    Node& keptRoot() { return *kept_; }
    // A path from the active scene's root, then from the kept root.
    Node* FindNode(std::string_view path) const;

    // ---- time ----
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    int64_t frameCount() const { return frameCount_; }
    Phase currentPhase() const { return phase_; }

    // ---- the loop ----
    // Runs one frame of dt seconds (dt < 0, NaN or infinite counts as 0). A Step from inside a frame is
    // refused.
    void Step(float dt);
    // Runs a job at phase 1 of the next frame (service callbacks use this: never inside the call that caused
    // it). Jobs posted during phase 1 run in the frame after. Safe to call from another thread.
    void Post(std::function<void()> job);

    // ---- pause and quit ----
    // Pauses or resumes: OnApplicationPause(paused) reaches every live component and service. Repeated calls
    // with the same value are ignored (exactly one resume per pause).
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Shuts down: sends pause(true) if not paused, OnApplicationQuit to components and services, destroys
    // every scene object, then runs phase 9 one last time (so the store commits). Called inside a frame, that
    // last phase 9 is the frame's own. A second call does nothing.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- services ----
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>();
        T& ref = *s;
        services_.emplace(std::type_index(typeid(T)), std::move(s));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Runs fn, catching and logging any exception with the given context. Returns false if it threw.
    static bool Guard(std::string_view context, const std::function<void()>& fn);

    // ---- used by Node (not for game code) ----
    void RegisterComponent(Component* c);  // a component was created: queue its Start
    // A component may have become ready to start (enabled, activated, moved into the world): the next phase 3
    // looks at the waiting ones again.
    void WakeStarts();
    void QueueDestroy(std::unique_ptr<Node> n);
    void QueueDestroy(std::unique_ptr<Component> c);
    // QueueDestroy on the live engine; with none (bare node trees) the memory is kept until an engine starts.
    static void Dispose(std::unique_ptr<Node> n);
    static void Dispose(std::unique_ptr<Component> c);
    // Logs an error and returns an empty handle when the host is destroyed or inactive.
    RoutineHandle StartRoutine(Node* host, Wait first, RoutineStep step, bool runFirstNow);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Node* host);
    bool IsRoutineRunning(RoutineHandle h) const;

  private:
    struct Impl;
    struct Routine;
    std::unique_ptr<Impl> impl_;

    Scene& ActivateScene(int index);
    void RunJobs();
    void RunSceneLoads();
    void RunStarts();
    void RunUpdates();
    void RunRoutines(Phase phase);
    void RunServices(Phase phase, float dt);
    void RunCleanup();
    void FreeDestroyed();
    void DestroyAllObjects();
    void CollectAllComponents(std::vector<Component*>& out) const;
    // Enabled components under n (active nodes) that have an Update of their own, in scene order.
    static void CollectUpdatable(Node& n, std::vector<Component*>& out);
    bool InWorld(const Node* n) const;
    void ResumeRoutine(const std::shared_ptr<Routine>& r);
    void ScheduleRoutine(Routine& r, Wait w);
    void EndRoutine(const std::shared_ptr<Routine>& r);
    std::map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Node> kept_;
    float deltaTime_ = 0;
    double time_ = 0;
    int64_t frameCount_ = 0;
    Phase phase_ = Phase::Cleanup;
    bool paused_ = false;
    bool quitRequested_ = false;
};

// Shorthands for game code.
namespace Time {
inline float deltaTime() {
    return Engine::Current().deltaTime();
}
inline double time() {
    return Engine::Current().time();
}
inline int64_t frameCount() {
    return Engine::Current().frameCount();
}
}  // namespace Time

}  // namespace eng
