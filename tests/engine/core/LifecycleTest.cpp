/*
 * Fixes when components receive their callbacks and when their memory goes, by comparing recorded
 * trace lines with exact lists. The first test lays out two complete frames, and the others take
 * up one topic each: switching on and off, destruction during an update, waiting for Start, and
 * copying a tree. The common thread is that Awake and OnEnable run as soon as a component is
 * active, Start and Update wait for Step, and Destroy takes effect at once while the memory lasts
 * until cleanup. Raw pointers to destroyed objects may therefore be used up to the end of that
 * frame and no longer.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"

namespace eng {
namespace {

using test::Note;
using test::Probe;
using test::TakeTrace;
using Lines = std::vector<std::string>;

// One scene and every kind of event in two frames: the phase order, where lifecycle calls, routines, jobs and
// deferred frees fall within it.
TEST(FrameOrder, PhasesLifecycleRoutinesJobsAndFreesComeInTheDocumentedOrder) {
    TakeTrace();
    Engine engine;
    engine.Service<test::RecService<1>>();
    Node* victim = nullptr;
    engine.RegisterScene(0, "main", [&](Scene& s) {
        Node* host = s.CreateNode("Host");
        auto* a = host->AddComponent<Probe>("A");
        host->CreateChild("Kid")->AddComponent<Probe>("B");
        victim = s.CreateNode("Victim");
        auto* v = victim->AddComponent<Probe>("V");
        v->traceDestructor = true;
        // Awake has already run on attach, but Start waits for the first Step, so a hook set here
        // is still in time.
        a->onStart = [host](Probe&) {
            Engine::Current().Post([] { Note("job"); });
            // The routine's return value says when it runs next. The mutable counter lives in the
            // closure: the first call notes r.next and asks for the end of the frame, the second
            // notes r.eof and finishes.
            host->StartRoutineAfter(Wait::NextFrame(), [n = 0]() mutable {
                Note(n++ == 0 ? "r.next" : "r.eof");
                return n == 1 ? Wait::EndOfFrame() : Wait::Done();
            });
        };
        a->onUpdate = [host](Probe& self) {
            // updates is already 1 when the hook sees the first Update, so this work is done in
            // frame one alone.
            if (self.updates != 1) return;
            host->AddComponent<Probe>("C");  // made in phase 3: starts next frame
            host->StartRoutineAfter(Wait::EndOfFrame(), [] {
                Note("eof.same");
                return Wait::Done();
            });
        };
    });
    engine.LoadScene(0);
    Probe* b = engine.FindNode("Host/Kid")->GetComponent<Probe>();
    b->onUpdate = [&](Probe& self) {
        if (self.updates == 1) Destroy(victim);  // V comes later in this Update pass
    };
    EXPECT_EQ(TakeTrace(),
              (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "V.Awake", "V.OnEnable"}));

    engine.Step(0.1f);
    // V has started but gets no Update, because B destroys it first. The end-of-frame routine
    // started during Update still runs in this frame, between P7 and P8, and V is freed just
    // before the services' P9.
    EXPECT_EQ(TakeTrace(),
              (Lines{"svc1.P1",    "svc1.P2",  "A.Start",     "B.Start",     "V.Start", "A.Update", "C.Awake",
                     "C.OnEnable", "B.Update", "V.OnDisable", "V.OnDestroy", "svc1.P3", "svc1.P4",  "svc1.P5",
                     "svc1.P6",    "svc1.P7",  "eof.same",    "svc1.P8",     "V.~",     "svc1.P9"}));
    engine.Step(0.1f);
    // The job posted from Start comes before P1. C updates between A and B because it sits on
    // Host, which is visited before its child Kid. The NextFrame routine resumes after P3, once
    // all updates are done.
    EXPECT_EQ(TakeTrace(),
              (Lines{"job", "svc1.P1", "svc1.P2", "C.Start", "A.Update", "C.Update", "B.Update", "svc1.P3",
                     "r.next", "svc1.P4", "svc1.P5", "svc1.P6", "svc1.P7", "r.eof", "svc1.P8", "svc1.P9"}));
    EXPECT_EQ(engine.frameCount(), 2);
    EXPECT_NEAR(engine.time(), 0.2, 1e-6);
}

TEST(Lifecycle, ActivityAndEnabledTransitionsCallAwakeEnableDisableOnce) {
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* p = scene.CreateNode("P");
    // Being inactive before the component is added holds Awake back, so the steps below can show
    // when it comes.
    p->SetActive(false);
    Node* q = p->CreateChild("Q");
    auto* probe = q->AddComponent<Probe>("Q");
    TakeTrace();

    struct Step {
        std::function<void()> act;
        Lines want;
    };
    // The steps share one tree and run in order, each relying on the state before it. The second
    // Destroy(p) must come before the following Step, which frees the tree and leaves p dangling.
    const Step steps[] = {
        {[&] { engine.Step(0.1f); }, {}},  // inactive: no Awake, no Start
        {[&] { p->SetActive(true); }, {"Q.Awake", "Q.OnEnable"}},
        {[&] { p->SetActive(true); }, {}},
        {[&] { p->SetActive(false); }, {"Q.OnDisable"}},
        {[&] { q->SetActive(false); }, {}},             // already inactive in the hierarchy
        {[&] { p->SetActive(true); }, {}},              // Q itself is off
        {[&] { q->SetActive(true); }, {"Q.OnEnable"}},  // no second Awake
        {[&] { probe->SetEnabled(false); }, {"Q.OnDisable"}},
        {[&] { engine.Step(0.1f); }, {}},  // a disabled component neither starts nor updates
        {[&] { probe->SetEnabled(true); }, {"Q.OnEnable"}},
        {[&] { engine.Step(0.1f); }, {"Q.Start", "Q.Update"}},
        {[&] { engine.Step(0.1f); }, {"Q.Update"}},
        {[&] { Destroy(p); }, {"Q.OnDisable", "Q.OnDestroy"}},
        {[&] { Destroy(p); }, {}},
        {[&] { engine.Step(0.1f); }, {}},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(TakeTrace(), s.want) << "step " << i;
        ++i;
    }
}

TEST(Lifecycle, DestroyDuringUpdateIsImmediateForLookupsAndDeferredForMemory) {
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* list = scene.CreateNode("list");
    Node* n0 = list->CreateChild("n0");
    Node* n1 = list->CreateChild("n1");
    Node* n2 = list->CreateChild("n2");
    auto* self = n0->AddComponent<Probe>("self");
    auto* killer = n0->AddComponent<Probe>("killer");
    auto* sib = n0->AddComponent<Probe>("sib");
    auto* inN1 = n1->AddComponent<Probe>("n1");
    auto* last = n2->AddComponent<Probe>("n2");
    for (Probe* pr : {self, killer, sib, inN1, last}) pr->traceDestructor = true;
    Ref<Probe> sibRef = sib;
    Ref<Node> n1Ref = n1;
    // A component may destroy itself inside its own Update: it counts as dead at once, but the
    // object must outlive the call, since the hook still reads it.
    self->onUpdate = [](Probe& me) {
        Destroy(&me);
        Note(std::string("self alive: ") + (me.IsAlive() ? "yes" : "no"));  // its memory is still there
    };
    killer->onUpdate = [&](Probe& me) {
        if (me.updates != 1) return;
        Destroy(sib);  // the next component of this node
        Destroy(n1);   // the next node
        // Lookups reflect the Destroy calls immediately: n0 and n2 remain as children, both Refs
        // are empty, and n0 has just killer left because self went earlier in this frame.
        Note("n1 found: " + std::string(list->Find("n1") ? "yes" : "no") + ", children " +
             std::to_string(list->childCount()) + ", refs " + (sibRef || n1Ref ? "set" : "empty") +
             ", components " + std::to_string(n0->components().size()));
        Destroy(n1);  // twice: harmless
        Destroy(static_cast<Node*>(nullptr));
        Destroy(static_cast<Component*>(nullptr));
    };
    last->onUpdate = [&](Probe& me) {
        if (me.updates == 2) Destroy(list);  // its own grandparent, with a probe updated before it
    };
    TakeTrace();

    engine.Step(0.1f);
    // n1 started but has no Update line, since it was destroyed before the pass reached it. The
    // three destructors run at the end of the frame, in the order of the Destroy calls.
    EXPECT_EQ(TakeTrace(), (Lines{"self.Start", "killer.Start", "sib.Start", "n1.Start", "n2.Start",
                                  "self.Update", "self.OnDisable", "self.OnDestroy", "self alive: no",
                                  "killer.Update", "sib.OnDisable", "sib.OnDestroy", "n1.OnDisable",
                                  "n1.OnDestroy", "n1 found: no, children 2, refs empty, components 1",
                                  "n2.Update", "self.~", "sib.~", "n1.~"}));
    engine.Step(0.1f);
    // Within one destroyed tree every OnDisable comes before the first OnDestroy, so no component
    // sees a sibling destroyed while it is still enabled.
    EXPECT_EQ(TakeTrace(), (Lines{"killer.Update", "n2.Update", "killer.OnDisable", "n2.OnDisable",
                                  "killer.OnDestroy", "n2.OnDestroy", "killer.~", "n2.~"}));
    EXPECT_EQ(scene.root().childCount(), 0);
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), Lines{});
}

TEST(Lifecycle, StartWaitsForActivationAndTheWorld) {
    TakeTrace();
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* off = scene.CreateNode("off");
    off->SetActive(false);
    auto* late = off->AddComponent<Probe>("late");
    // With Update lines off, the trace shows Start by itself, and the updates counter at the end
    // proves that Update ran in the same frame.
    late->traceUpdate = false;
    Node loose("loose");  // not under any scene: wakes, but never starts nor updates
    loose.AddComponent<Probe>("loose");
    EXPECT_EQ(TakeTrace(), (Lines{"loose.Awake", "loose.OnEnable"}));
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), Lines{});  // neither the inactive node's component nor the loose one starts
    off->SetActive(true);
    EXPECT_EQ(TakeTrace(), (Lines{"late.Awake", "late.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), (Lines{"late.Start"}));
    EXPECT_EQ(late->updates, 1);
}

TEST(Lifecycle, InstantiateCopiesTheTreeAndRunsTheCopysOwnLifecycle) {
    struct Plain : Component {  // not copyable: the copy lacks it
        const char* TypeName() const override { return "Plain"; }
    };
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* canvas = scene.CreateNode("Canvas");
    Node* tmpl = scene.CreateNode("card");
    tmpl->anchorMin = {0, 1};
    tmpl->anchorMax = {1, 1};
    tmpl->pivot = {0.5f, 1};
    tmpl->anchoredPosition = {3, -4};
    tmpl->sizeDelta = {-10, 80};
    tmpl->localScale = {0.5f, 0.5f, 1};
    tmpl->localRotation = 12;
    // Passes x and y back unchanged so that only z becomes 7; the copy has to carry z as well.
    tmpl->SetLocalPosition({tmpl->localPosition().x, tmpl->localPosition().y, 7});
    auto* probe = tmpl->AddComponent<Probe>("T");
    probe->traceUpdate = false;
    tmpl->AddComponent<Plain>();
    Node* icon = tmpl->CreateChild("icon");
    icon->AddComponent<Probe>("I")->traceUpdate = false;
    // The original icon probe woke before this line, but its copy is created inactive and has to
    // wait for its own Awake.
    icon->SetActive(false);
    Node* disabledHolder = tmpl->CreateChild("d");
    disabledHolder->AddComponent<Probe>("D")->SetEnabled(false);
    // Gives the originals their Start now, so that a Start seen after the copy can only be the
    // copy's.
    engine.Step(0.1f);
    TakeTrace();

    // D's copy gets Awake without OnEnable: its node is active, but the component was copied in
    // its disabled state.
    Node* copy = Instantiate(*tmpl, canvas);
    // Whole tree first, then the copy's components wake in scene order (the inactive icon's stays asleep).
    EXPECT_EQ(TakeTrace(), (Lines{"T.Awake", "T.OnEnable", "D.Awake"}));
    EXPECT_EQ(copy->name, "card(Clone)");
    EXPECT_EQ(copy->Path(), "Canvas/card(Clone)");
    EXPECT_EQ(copy->Find("icon")->name, "icon");
    EXPECT_FALSE(copy->Find("icon")->activeSelf());
    EXPECT_EQ(copy->anchorMin, tmpl->anchorMin);
    EXPECT_EQ(copy->anchorMax, tmpl->anchorMax);
    EXPECT_EQ(copy->pivot, tmpl->pivot);
    EXPECT_EQ(copy->anchoredPosition, tmpl->anchoredPosition);
    EXPECT_EQ(copy->sizeDelta, tmpl->sizeDelta);
    EXPECT_EQ(copy->localScale, tmpl->localScale);
    EXPECT_EQ(copy->localRotation, tmpl->localRotation);
    EXPECT_EQ(copy->localPosition().z, 7);
    // Just the Probe was copied; Plain was left out without making the whole call fail.
    EXPECT_EQ(copy->components().size(), 1u);
    auto* copied = copy->GetComponent<Probe>();
    EXPECT_NE(copied, probe);
    EXPECT_EQ(copied->tag, "T");
    EXPECT_EQ(copied->node(), copy);
    EXPECT_FALSE(copy->Find("d")->GetComponent<Probe>()->enabled());

    // The copy does not begin at zero, so the check below compares with this value and not with 1.
    const int copiedUpdates = copied->updates;  // a value field: copied from the original
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), Lines{"T.Start"});  // the disabled copy neither starts nor updates
    EXPECT_EQ(copied->updates, copiedUpdates + 1);

    Node* under = Instantiate(*copy, nullptr);  // nullptr: the scene root
    EXPECT_EQ(under->name, "card(Clone)(Clone)");
    EXPECT_EQ(under->parent(), &scene.root());
    Destroy(tmpl);
    // No Step has run since the Destroy, so tmpl's memory still exists and the call can see that
    // the node is dead and throw.
    EXPECT_THROW(Instantiate(*tmpl, canvas), std::logic_error);
}

}  // namespace
}  // namespace eng
