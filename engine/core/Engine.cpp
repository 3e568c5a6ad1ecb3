#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Dispatch.h"

namespace eng {

namespace detail {
void LogDispatchFailure(std::string_view context, std::string_view what) {
    std::string m(context);
    m += ": ";
    m += what;
    log::Error(m);
}
}  // namespace detail

namespace {

Engine* g_current = nullptr;

// Float steps add up in a double clock with rounding: a wait of 0.3 s after three 0.1 s frames must count as
// over.
constexpr double kTimeSlack = 1e-6;

// Objects destroyed while no engine runs (bare node trees in tests). Kept, not freed, because the caller may
// still be inside them; freed when an engine starts. Reachable through a plain pointer, so no exit-time
// destructor runs.
struct Graveyard {
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<Component>> components;
};
Graveyard*& TheGraveyard() {
    static Graveyard* g = nullptr;
    return g;
}
void FreeGraveyard() {
    if (Graveyard* g = TheGraveyard()) {
        TheGraveyard() = nullptr;
        delete g;
    }
}

std::string Where(const Node* n) {
    if (!n) return "a destroyed node";
    const std::string p = n->Path();
    return "'" + (p.empty() ? n->name : p) + "'";
}

// "eng::TweenManager" rather than the mangled type name, for error messages.
std::string ServiceName(const EngineService* s) {
    const char* raw = typeid(*s).name();
    int status = 0;
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = (status == 0 && nice) ? nice : raw;
    std::free(nice);
    return "service " + out;
}

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Time:
            return "Time";
        case Phase::Input:
            return "Input";
        case Phase::Update:
            return "Update";
        case Phase::Routines:
            return "Routines";
        case Phase::Tweens:
            return "Tweens";
        case Phase::Layout:
            return "Layout";
        case Phase::Render:
            return "Render";
        case Phase::EndOfFrame:
            return "EndOfFrame";
        case Phase::Cleanup:
            return "Cleanup";
    }
    return "?";
}

}  // namespace

struct Engine::Routine {
    uint64_t id = 0;
    Ref<Node> host;
    const Node* hostId = nullptr;  // identity only (the host may already read as destroyed)
    RoutineStep step;
    Wait::Kind kind = Wait::Kind::Done;
    double resumeAt = 0;      // Seconds: game time to reach
    int64_t resumeFrame = 0;  // earliest frame to resume in
    bool stopped = false;
};

struct Engine::Impl {
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        SceneLoad* load = nullptr;
        double startTime = 0;
        float seconds = 0;
        bool ready = false;  // reached 0.9 in an earlier phase 1
    };
    std::map<int, SceneEntry> scenes;
    std::vector<std::unique_ptr<SceneLoad>> allLoads;  // kept for the engine's life: callers hold references
    std::vector<PendingLoad> loads;
    std::vector<Ref<Component>> pendingStart;
    // Set when a component may have become ready to start (created, enabled, activated, moved into the
    // world): until then the waiting ones are not looked at again.
    bool startsWoken = false;
    std::vector<std::shared_ptr<Routine>> routines;
    uint64_t nextRoutineId = 0;
    std::mutex jobsMutex;
    std::vector<std::function<void()>> jobs;
    std::vector<std::unique_ptr<Node>> deadNodes;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<Scene>> deadScenes;
    // Enabled components with an Update on active nodes, in scene order, as of tree version
    // updateListVersion; collected again only once the tree changed.
    std::vector<Component*> updateList;
    uint64_t updateListVersion = 0;
    bool updateListValid = false;
    bool stepping = false;
    bool quitDone = false;
    bool quitCleanupPending = false;
};

// ---------------------------------------------------------------- SceneLoad

void SceneLoad::OnCompleted(std::function<void()> cb) {
    if (!cb) return;
    if (done_) {
        // Never inside the call that added it.
        if (Engine::HasCurrent()) Engine::Current().Post(std::move(cb));
        return;
    }
    completed_.push_back(std::move(cb));
}

// ---------------------------------------------------------------- life

Engine::Engine() {
    if (g_current)
        throw std::logic_error(
            "Engine: an engine is already running; destroy it before creating another one");
    impl_ = std::make_unique<Impl>();
    kept_ = std::make_unique<Node>("DontDestroyOnLoad");
    kept_->sizeDelta = {0, 0};
    g_current = this;
    FreeGraveyard();
}

Engine::~Engine() {
    // Everything gets its OnDisable/OnDestroy while the engine can still be reached, then the memory goes,
    // then the services in reverse order of creation.
    DestroyAllObjects();
    impl_->routines.clear();
    impl_->pendingStart.clear();
    impl_->loads.clear();
    {
        std::lock_guard lock(impl_->jobsMutex);
        impl_->jobs.clear();
    }
    FreeDestroyed();
    active_.reset();
    kept_.reset();
    FreeDestroyed();
    while (!serviceOrder_.empty()) {
        EngineService* s = serviceOrder_.back();
        serviceOrder_.pop_back();
        for (auto it = services_.begin(); it != services_.end(); ++it) {
            if (it->second.get() != s) continue;
            std::unique_ptr<EngineService> holder = std::move(it->second);
            services_.erase(it);
            holder.reset();
            break;
        }
    }
    services_.clear();
    impl_->routines.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current)
        throw std::logic_error("Engine::Current: no engine is running (create an eng::Engine first)");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

bool Engine::Guard(std::string_view context, const std::function<void()>& fn) {
    return detail::Dispatch(context, [&fn] {
        if (fn) fn();
    });
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    impl_->scenes[index] = {std::move(name), std::move(builder)};
}

Scene& Engine::ActivateScene(int index) {
    auto it = impl_->scenes.find(index);
    if (it == impl_->scenes.end())
        throw std::invalid_argument("LoadScene: scene " + std::to_string(index) + " is not registered");
    const Impl::SceneEntry entry = it->second;  // a copy: the builder may register scenes
    if (active_) {
        std::vector<Node*> tops;
        for (auto& ch : active_->root().children_) tops.push_back(ch.get());
        for (Node* n : tops) Destroy(n);
        // Destroyed nodes still point at their scene until they are freed.
        impl_->deadScenes.push_back(std::move(active_));
    }
    active_ = std::make_unique<Scene>(index, entry.name);
    Scene& scene = *active_;
    if (entry.builder)
        detail::Dispatch([&] { return "scene builder of '" + entry.name + "'"; },
                         [&] { entry.builder(scene); });
    return *active_;
}

Scene& Engine::LoadScene(int index) {
    return ActivateScene(index);
}

SceneLoad& Engine::LoadSceneAsync(int index, float loadSeconds) {
    if (!impl_->scenes.count(index))
        throw std::invalid_argument("LoadSceneAsync: scene " + std::to_string(index) + " is not registered");
    auto load = std::make_unique<SceneLoad>();
    load->sceneIndex_ = index;
    Impl::PendingLoad p;
    p.load = load.get();
    p.startTime = time_;
    p.seconds = (loadSeconds > 0 && std::isfinite(loadSeconds)) ? loadSeconds : 0;
    impl_->loads.push_back(p);
    impl_->allLoads.push_back(std::move(load));
    return *impl_->allLoads.back();
}

Scene& Engine::activeScene() {
    if (!active_) throw std::logic_error("Engine::activeScene: no scene is loaded");
    return *active_;
}

void Engine::DontDestroyOnLoad(Node* node) {
    if (!node || !node->IsAlive()) return;
    if (node->parent_ == kept_.get()) return;
    Node* p = node->parent_;
    if (!p || p->parent_ || !p->scene_ || &p->scene_->root() != p) {
        log::Error("DontDestroyOnLoad: " + Where(node) + " is not a top-level object of a scene");
        return;
    }
    std::unique_ptr<Node> owned = node->TakeFromParent();
    node->parent_ = kept_.get();
    kept_->children_.push_back(std::move(owned));
    kept_->AddSubtreeKinds(node->subtreeKinds_);
    Node::TreeChanged();
    node->SetSceneRecursive(nullptr);
}

Node* Engine::FindNode(std::string_view path) const {
    if (active_)
        if (Node* n = active_->Find(path)) return n;
    return kept_->Find(path);
}

bool Engine::InWorld(const Node* n) const {
    const Node* top = n;
    while (top->parent_) top = top->parent_;
    return top == kept_.get() || (active_ && top == &active_->root());
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float dt) {
    if (impl_->stepping) {
        log::Error("Engine::Step: called from inside a frame; ignored");
        return;
    }
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    impl_->stepping = true;
    struct EndFrame {
        bool& flag;
        ~EndFrame() { flag = false; }
    } endFrame{impl_->stepping};

    phase_ = Phase::Time;
    ++frameCount_;
    deltaTime_ = dt;
    time_ += dt;
    RunJobs();
    RunSceneLoads();
    RunServices(Phase::Time, dt);

    phase_ = Phase::Input;
    RunServices(Phase::Input, dt);

    phase_ = Phase::Update;
    RunStarts();
    RunUpdates();
    RunServices(Phase::Update, dt);

    phase_ = Phase::Routines;
    RunRoutines(Phase::Routines);
    RunServices(Phase::Routines, dt);

    for (Phase p : {Phase::Tweens, Phase::Layout, Phase::Render}) {
        phase_ = p;
        RunServices(p, dt);
    }

    phase_ = Phase::EndOfFrame;
    RunRoutines(Phase::EndOfFrame);
    RunServices(Phase::EndOfFrame, dt);

    phase_ = Phase::Cleanup;
    impl_->quitCleanupPending = false;
    RunCleanup();
    // Quit() called during this phase 9 still gets a full cleanup after it.
    if (impl_->quitCleanupPending) {
        impl_->quitCleanupPending = false;
        RunCleanup();
    }
}

void Engine::Post(std::function<void()> job) {
    if (!job) return;
    std::lock_guard lock(impl_->jobsMutex);
    impl_->jobs.push_back(std::move(job));
}

void Engine::RunJobs() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(impl_->jobsMutex);
        jobs.swap(impl_->jobs);
    }
    // Jobs posted by these go to the next frame.
    for (auto& job : jobs) detail::Dispatch("posted job", job);
}

void Engine::RunSceneLoads() {
    for (size_t i = 0; i < impl_->loads.size();) {
        Impl::PendingLoad& p = impl_->loads[i];
        SceneLoad* load = p.load;
        if (p.ready && load->allowSceneActivation) {
            impl_->loads.erase(impl_->loads.begin() + static_cast<std::ptrdiff_t>(i));
            ActivateScene(load->sceneIndex_);
            load->progress_ = 1;
            load->done_ = true;
            std::vector<std::function<void()>> callbacks;
            callbacks.swap(load->completed_);
            for (auto& cb : callbacks) detail::Dispatch("scene load completion callback", cb);
            continue;  // the builder or a callback may have started loads: index i now names the next one
        }
        const double elapsed = time_ - p.startTime;
        if (p.seconds <= 0 || elapsed + kTimeSlack >= p.seconds) {
            load->progress_ = 0.9f;
            p.ready = true;
        } else {
            load->progress_ = std::min(0.9f, static_cast<float>(0.9 * elapsed / p.seconds));
        }
        ++i;
    }
}

void Engine::RegisterComponent(Component* c) {
    if (!c) return;
    impl_->pendingStart.emplace_back(c);
    impl_->startsWoken = true;
}

void Engine::WakeStarts() {
    impl_->startsWoken = true;
}

void Engine::RunStarts() {
    if (!impl_->startsWoken) return;
    impl_->startsWoken = false;
    std::vector<Ref<Component>> batch;
    batch.swap(impl_->pendingStart);
    std::vector<Ref<Component>> waiting;
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        // Start waits for the first frame the component is enabled on an active node of the world.
        if (!c->isActiveAndEnabled() || !InWorld(c->node_)) {
            waiting.push_back(ref);
            continue;
        }
        c->started_ = true;
        detail::Dispatch([c] { return "Start of " + c->Where(); }, [c] { c->Start(); });
    }
    // Components created during this phase start in the next frame's phase 3.
    waiting.insert(waiting.end(), impl_->pendingStart.begin(), impl_->pendingStart.end());
    impl_->pendingStart.swap(waiting);
}

void Engine::CollectUpdatable(Node& n, std::vector<Component*>& out) {
    if (!n.activeSelf() || !n.IsAlive() || !(n.subtreeKinds_ & kind::Updates)) return;
    if (n.componentKinds_ & kind::Updates)
        for (auto& c : n.components())
            if (c->IsAlive() && c->enabled() && !c->noUpdate_) out.push_back(c.get());
    for (auto& ch : n.children_) CollectUpdatable(*ch, out);
}

void Engine::RunUpdates() {
    std::vector<Component*>& list = impl_->updateList;
    if (!impl_->updateListValid || impl_->updateListVersion != Node::treeVersion()) {
        list.clear();
        if (active_) CollectUpdatable(active_->root(), list);
        CollectUpdatable(*kept_, list);
        impl_->updateListVersion = Node::treeVersion();
        impl_->updateListValid = true;
    }
    // The list is this frame's snapshot: what an Update changes in the tree is collected next frame, and
    // whatever it destroys stays in memory until phase 9 and is skipped here (a destroy moves the version on,
    // so a freed component is never in a list that is used again).
    for (Component* c : list) {
        if (!c->IsAlive() || !c->started_ || c->noUpdate_ || !c->isActiveAndEnabled()) continue;
        detail::Dispatch([c] { return "Update of " + c->Where(); }, [c] { c->Update(); });
        // Its Update was the base's empty one: the walk can leave its node out from now on.
        if (c->noUpdate_ && c->IsAlive() && c->node_) c->node_->RecountKinds();
    }
}

void Engine::RunServices(Phase phase, float dt) {
    const std::vector<EngineService*> services = serviceOrder_;
    for (EngineService* s : services)
        detail::Dispatch([&] { return ServiceName(s) + " phase " + PhaseName(phase); },
                         [&] { s->OnPhase(phase, dt); });
}

void Engine::RunCleanup() {
    FreeDestroyed();
    RunServices(Phase::Cleanup, deltaTime_);
}

void Engine::QueueDestroy(std::unique_ptr<Node> n) {
    if (n) impl_->deadNodes.push_back(std::move(n));
}

void Engine::QueueDestroy(std::unique_ptr<Component> c) {
    if (c) impl_->deadComponents.push_back(std::move(c));
}

void Engine::Dispose(std::unique_ptr<Node> n) {
    if (!n) return;
    if (g_current) return g_current->QueueDestroy(std::move(n));
    if (!TheGraveyard()) TheGraveyard() = new Graveyard;
    TheGraveyard()->nodes.push_back(std::move(n));
}

void Engine::Dispose(std::unique_ptr<Component> c) {
    if (!c) return;
    if (g_current) return g_current->QueueDestroy(std::move(c));
    if (!TheGraveyard()) TheGraveyard() = new Graveyard;
    TheGraveyard()->components.push_back(std::move(c));
}

void Engine::FreeDestroyed() {
    // Destructors may destroy more; loop until nothing is left.
    while (!impl_->deadNodes.empty() || !impl_->deadComponents.empty() || !impl_->deadScenes.empty()) {
        std::vector<std::unique_ptr<Component>> comps;
        comps.swap(impl_->deadComponents);
        comps.clear();
        std::vector<std::unique_ptr<Node>> nodes;
        nodes.swap(impl_->deadNodes);
        nodes.clear();
        std::vector<std::unique_ptr<Scene>> scenes;
        scenes.swap(impl_->deadScenes);
        scenes.clear();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Node* host, Wait first, RoutineStep step, bool runFirstNow) {
    if (!host || !host->IsAlive()) {
        log::Error("StartRoutine: the host node is destroyed");
        return {};
    }
    if (!host->activeInHierarchy()) {
        log::Error("StartRoutine: the host " + Where(host) +
                   " is inactive; a routine runs only on an active node");
        return {};
    }
    if (!step) {
        log::Error("StartRoutine on " + Where(host) + ": the step is empty");
        return {};
    }
    auto r = std::make_shared<Routine>();
    r->id = ++impl_->nextRoutineId;
    r->host = host;
    r->hostId = host;
    r->step = std::move(step);
    impl_->routines.push_back(r);
    const RoutineHandle h{r->id};
    if (runFirstNow)
        ResumeRoutine(r);
    else
        ScheduleRoutine(*r, first);
    return h;
}

void Engine::ScheduleRoutine(Routine& r, Wait w) {
    r.kind = w.kind;
    switch (w.kind) {
        case Wait::Kind::Seconds:
            r.resumeAt = time_ + ((w.seconds > 0 && std::isfinite(w.seconds)) ? w.seconds : 0.0);
            // At most one step per frame: even a wait of 0 resumes in the next frame.
            r.resumeFrame = frameCount_ + 1;
            break;
        case Wait::Kind::NextFrame:
            r.resumeFrame = frameCount_ + 1;
            break;
        case Wait::Kind::EndOfFrame:
            r.resumeFrame = (impl_->stepping && phase_ < Phase::EndOfFrame) ? frameCount_ : frameCount_ + 1;
            break;
        case Wait::Kind::Done:
            r.stopped = true;
            break;
    }
    if (r.stopped) {
        auto& v = impl_->routines;
        v.erase(std::remove_if(v.begin(), v.end(), [&r](const auto& p) { return p.get() == &r; }), v.end());
    }
}

void Engine::EndRoutine(const std::shared_ptr<Routine>& r) {
    r->stopped = true;
    auto& v = impl_->routines;
    v.erase(std::remove(v.begin(), v.end(), r), v.end());
}

void Engine::ResumeRoutine(const std::shared_ptr<Routine>& r) {
    Node* host = r->host.get();
    if (!host || !host->activeInHierarchy()) return EndRoutine(r);
    Wait next;
    // r is held by the caller, so the step survives a Stop from inside itself.
    const bool ok =
        detail::Dispatch([&] { return "routine on " + Where(r->host.get()); }, [&] { next = r->step(); });
    if (r->stopped) return;
    host = r->host.get();
    if (!ok || !host || !host->activeInHierarchy()) return EndRoutine(r);
    ScheduleRoutine(*r, next);
}

void Engine::RunRoutines(Phase phase) {
    const std::vector<std::shared_ptr<Routine>> snapshot = impl_->routines;
    for (const auto& r : snapshot) {
        if (r->stopped || frameCount_ < r->resumeFrame) continue;
        bool due = false;
        if (phase == Phase::Routines)
            due = r->kind == Wait::Kind::NextFrame ||
                  (r->kind == Wait::Kind::Seconds && time_ + kTimeSlack >= r->resumeAt);
        else
            due = r->kind == Wait::Kind::EndOfFrame;
        if (due) ResumeRoutine(r);
    }
}

void Engine::StopRoutine(RoutineHandle h) {
    if (!h) return;
    for (const auto& r : impl_->routines) {
        if (r->id == h.id) {
            const std::shared_ptr<Routine> keep = r;
            EndRoutine(keep);
            return;
        }
    }
}

void Engine::StopRoutinesOf(const Node* host) {
    if (!host) return;
    std::vector<std::shared_ptr<Routine>> ending;
    for (const auto& r : impl_->routines)
        if (r->hostId == host) ending.push_back(r);
    for (const auto& r : ending) EndRoutine(r);
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
    if (!h) return false;
    for (const auto& r : impl_->routines)
        if (r->id == h.id) return !r->stopped;
    return false;
}

// ---------------------------------------------------------------- pause and quit

void Engine::CollectAllComponents(std::vector<Component*>& out) const {
    auto collect = [&out](Node& root) {
        root.Visit([&out](Node& n) {
            for (auto& c : n.components())
                if (c->IsAlive()) out.push_back(c.get());
        });
    };
    if (active_) collect(active_->root());
    collect(*kept_);
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<Component*> comps;
    CollectAllComponents(comps);
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        detail::Dispatch([c] { return "OnApplicationPause of " + c->Where(); },
                         [c, paused] { c->OnApplicationPause(paused); });
    }
    // Services last, so that the store commits what the components wrote.
    const std::vector<EngineService*> services = serviceOrder_;
    for (EngineService* s : services)
        detail::Dispatch([s] { return ServiceName(s) + " OnPause"; }, [s, paused] { s->OnPause(paused); });
}

void Engine::DestroyAllObjects() {
    std::vector<Node*> tops;
    if (active_)
        for (auto& ch : active_->root().children_) tops.push_back(ch.get());
    for (auto& ch : kept_->children_) tops.push_back(ch.get());
    for (Node* n : tops) Destroy(n);
}

void Engine::Quit() {
    if (impl_->quitDone) return;
    impl_->quitDone = true;
    quitRequested_ = true;
    if (!paused_) SetPaused(true);
    std::vector<Component*> comps;
    CollectAllComponents(comps);
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        detail::Dispatch([c] { return "OnApplicationQuit of " + c->Where(); },
                         [c] { c->OnApplicationQuit(); });
    }
    const std::vector<EngineService*> services = serviceOrder_;
    for (EngineService* s : services)
        detail::Dispatch([s] { return ServiceName(s) + " OnQuit"; }, [s] { s->OnQuit(); });
    DestroyAllObjects();
    if (impl_->stepping) {
        // Inside a frame the memory must outlive the dispatch loops up the stack: this frame's phase 9 frees
        // it.
        impl_->quitCleanupPending = true;
        return;
    }
    phase_ = Phase::Cleanup;
    RunCleanup();
}

}  // namespace eng
