// The frame's update list follows every change to the tree: components added deep in subtrees that had none,
// nodes moved, reordered, switched off and on, components disabled and destroyed, trees brought in from code,
// copies, kept objects. Each step changes one thing and checks the whole next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"

namespace eng {
namespace {

using test::Probe;
using test::TakeTrace;
using Lines = std::vector<std::string>;

struct Plain : Component {  // no Update of its own
    const char* TypeName() const override { return "Plain"; }
};

TEST(UpdateWalk, EveryFrameUpdatesWhatTheTreeHoldsNowInSceneOrder) {
    TakeTrace();
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* a = scene.CreateNode("a");
    auto* probeA = a->AddComponent<Probe>("A");
    Node* b = scene.CreateNode("b");
    Node* deep = b->CreateChild("b1")->CreateChild("b2");
    Node* c = scene.CreateNode("c");
    c->AddComponent<Plain>();
    Node loose("loose");  // owned by code: wakes, never updates until it joins the scene
    Node* looseKid = loose.CreateChild("l1");
    looseKid->AddComponent<Probe>("L");
    Node tmpl("tmpl");
    tmpl.CreateChild("t1")->AddComponent<Probe>("T");
    Probe* probeB = nullptr;
    TakeTrace();

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines want;  // the trace of the next frame
    };
    const Step steps[] = {
        {"as built", [] {}, {"A.Start", "A.Update"}},
        {"a component deep in a subtree that held none",
         [&] { probeB = deep->AddComponent<Probe>("B"); },
         {"B.Awake", "B.OnEnable", "B.Start", "A.Update", "B.Update"}},
        {"its branch moved under the node that has only a component without Update",
         [&] { deep->SetParent(c); },
         {"A.Update", "B.Update"}},
        {"that node made first", [&] { c->SetAsFirstSibling(); }, {"B.Update", "A.Update"}},
        {"switched off", [&] { c->SetActive(false); }, {"B.OnDisable", "A.Update"}},
        {"switched on", [&] { c->SetActive(true); }, {"B.OnEnable", "B.Update", "A.Update"}},
        {"a component disabled", [&] { probeA->SetEnabled(false); }, {"A.OnDisable", "B.Update"}},
        {"enabled", [&] { probeA->SetEnabled(true); }, {"A.OnEnable", "B.Update", "A.Update"}},
        {"a branch of a tree owned by code joins the scene",
         [&] { looseKid->SetParent(b); },
         {"L.Start", "B.Update", "A.Update", "L.Update"}},
        {"a component destroyed",
         [&] { Destroy(probeB); },
         {"B.OnDisable", "B.OnDestroy", "A.Update", "L.Update"}},
        {"a copy of a tree",
         [&] { Instantiate(tmpl, b); },
         {"T.Awake", "T.OnEnable", "T.Start", "A.Update", "L.Update", "T.Update"}},
        {"an updating component beside one without Update",
         [&] { c->AddComponent<Probe>("C"); },
         {"C.Awake", "C.OnEnable", "C.Start", "C.Update", "A.Update", "L.Update", "T.Update"}},
        {"kept across loads: after the scene",
         [&] { engine.DontDestroyOnLoad(a); },
         {"C.Update", "L.Update", "T.Update", "A.Update"}},
        {"a branch destroyed",
         [&] { Destroy(b); },
         {"L.OnDisable", "T.OnDisable", "L.OnDestroy", "T.OnDestroy", "C.Update", "A.Update"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        engine.Step(0.1f);
        EXPECT_EQ(TakeTrace(), s.want);
    }
}

}  // namespace
}  // namespace eng
