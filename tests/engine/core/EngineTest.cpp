/*
 * Drives whole engines and compares what happened with exact lists of trace lines. Probes and
 * services add a line for each callback, and TakeTrace returns the lines so far and empties the
 * record, so a bare call to it drops the setup noise before the part under test. One engine can
 * exist at a time, which is why the tests keep theirs in local scope and let its destructor end
 * it. Scenes are registered under an index first and then loaded, at once or over several frames,
 * and Step runs one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"

namespace eng {
namespace {

using test::Note;
using test::Probe;
using test::TakeTrace;
using Lines = std::vector<std::string>;

TEST(Engine, OneAtATimeAndTeardownDestroysObjectsThenServicesInReverse) {
    TakeTrace();
    EXPECT_FALSE(Engine::HasCurrent());
    EXPECT_THROW(Engine::Current(), std::logic_error);
    {
        Engine engine;
        EXPECT_EQ(&Engine::Current(), &engine);
        EXPECT_THROW({ Engine second; }, std::logic_error);
        EXPECT_EQ(&Engine::Current(), &engine);  // the refused one did not unseat it
        // Service 2 is created before service 1 so that reverse teardown shows in the trace: svc1
        // is destroyed first and svc2 last.
        engine.Service<test::RecService<2>>();
        engine.Service<test::RecService<1>>();
        EXPECT_EQ(&engine.Service<test::RecService<2>>(), engine.FindService<test::RecService<2>>());
        engine.RegisterScene(0, "main", nullptr);
        engine.LoadScene(0).CreateNode("A")->AddComponent<Probe>("A");
        Node* kept = engine.activeScene().CreateNode("K");
        // The hook runs while the engine's destructor is at work, so it shows that Engine::Current
        // still serves objects that are being torn down.
        kept->AddComponent<Probe>("K")->onDestroy = [](Probe&) {
            Note(std::string("engine reachable: ") + (Engine::HasCurrent() ? "yes" : "no"));
        };
        engine.DontDestroyOnLoad(kept);
        // Drops the lines from creation. The closing brace below destroys the engine, so the next
        // TakeTrace holds teardown alone.
        TakeTrace();
    }
    EXPECT_EQ(TakeTrace(), (Lines{"A.OnDisable", "A.OnDestroy", "K.OnDisable", "K.OnDestroy",
                                  "engine reachable: yes", "svc1.~", "svc2.~"}));
    EXPECT_FALSE(Engine::HasCurrent());
    Engine again;  // a new one may start once the old one is gone
    EXPECT_TRUE(Engine::HasCurrent());
}

TEST(Engine, ExceptionsAreLoggedWithContextAndTheFrameGoesOn) {
    LogCapture cap;
    // Guard returns false when the callable throws and logs the context in front of the message. A
    // thrown value that is not a std::exception has no text, so the log says "unknown exception".
    EXPECT_FALSE(Engine::Guard("ctx", [] { throw std::runtime_error("bad"); }));
    EXPECT_FALSE(Engine::Guard("ctx2", [] { throw 42; }));
    EXPECT_TRUE(Engine::Guard("fine", [] {}));
    EXPECT_TRUE(cap.Contains("ctx: bad"));
    EXPECT_TRUE(cap.Contains("ctx2: unknown exception"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);

    Engine engine;
    auto& svc = engine.Service<test::RecService<1>>();
    svc.tracePhases = false;
    svc.onPhase = [](Phase p) {
        if (p == Phase::Input) throw std::runtime_error("svc failed");
    };
    engine.RegisterScene(0, "main", [](Scene& s) {
        Node* n = s.CreateNode("N");
        auto waking =
            std::make_unique<Probe>("awake");  // the hook must be set before Awake, which runs on attach
        waking->onAwake = [](Probe&) { throw std::runtime_error("awake failed"); };
        n->AttachComponent(std::move(waking));
        // Setting this hook after AddComponent is early enough, because Start waits for the first
        // Step.
        n->AddComponent<Probe>("start")->onStart = [](Probe&) { throw std::runtime_error("start failed"); };
        n->AddComponent<Probe>("update")->onUpdate = [](Probe&) {
            Ref<Node> empty;
            empty->name = "x";  // an empty Ref throws instead of crashing
        };
        n->AddComponent<Probe>("after");
    });
    engine.LoadScene(0);
    engine.Post([] { throw std::runtime_error("job failed"); });
    TakeTrace();
    engine.Step(0.1f);
    engine.Step(0.1f);
    const Lines trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after.Update"), 2);
    // The probe notes its Update before its hook throws, and a failed Update does not switch the
    // component off, so both frames show a line.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update.Update"), 2);
    for (const char* m :
         {"Awake of Probe on 'N': awake failed", "Start of Probe on 'N': start failed",
          "Update of Probe on 'N': use of a destroyed or empty object reference", "posted job: job failed",
          "service eng::test::RecService<1> phase Input: svc failed"})
        EXPECT_TRUE(cap.Contains(m)) << m;
    // cap has been open since the top of the test: 2 from Guard, 1 Awake, 1 Start, 2 Updates (one
    // per frame), 1 job and 2 from the service make 9.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2 + 1 + 1 + 2 + 1 + 2);
}

TEST(Engine, StepRefusesNestingAndCountsBadStepsAsZero) {
    Engine engine;
    auto& svc = engine.Service<test::RecService<1>>();
    svc.tracePhases = false;
    svc.onPhase = [&](Phase p) {
        // The nested call is refused and logged, so the outer frame is the one that counts and
        // frameCount is 1 afterwards.
        if (p == Phase::Update) engine.Step(1);
    };
    LogCapture cap;
    engine.Step(0.25f);
    EXPECT_TRUE(cap.Contains("Engine::Step: called from inside a frame"));
    EXPECT_EQ(engine.frameCount(), 1);
    svc.onPhase = nullptr;
    // A bad step still runs a frame, but with a delta of 0: time stays at 0.25 while the frame
    // count goes from 1 to 4. Letting NaN into the running time would spoil every later value.
    for (float bad : {-1.0f, std::nanf(""), INFINITY}) {
        engine.Step(bad);
        EXPECT_EQ(engine.deltaTime(), 0) << bad;
        EXPECT_EQ(engine.time(), 0.25) << bad;
    }
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_EQ(engine.currentPhase(), Phase::Cleanup);
}

TEST(Engine, PostedJobsRunInPhaseOneOfTheNextFrame) {
    TakeTrace();
    Engine engine;
    engine.Service<test::RecService<1>>().onPhase = nullptr;
    engine.Post([&] {
        Note("first");
        // A job posted while jobs are running waits for the next frame, so a job that keeps
        // posting itself cannot hold up the current one.
        engine.Post([] { Note("posted from a job"); });
    });
    Note("after Post");
    std::thread other([&] { engine.Post([] { Note("from another thread"); }); });
    // Joining before the first Step fixes the queue order: "first" was posted before the thread
    // began, and the thread's job is in the queue before any job runs.
    other.join();
    engine.Step(0.1f);
    engine.Step(0.1f);
    const Lines trace = TakeTrace();
    const Lines want = {"after Post",        "first",   "from another thread",
                        "svc1.P1",           "svc1.P2", "svc1.P3",
                        "svc1.P4",           "svc1.P5", "svc1.P6",
                        "svc1.P7",           "svc1.P8", "svc1.P9",
                        "posted from a job", "svc1.P1"};
    // The comparison covers the first 14 lines and ignores the rest of frame two. This assertion
    // has to stop the test on a shorter trace, or the range below would run past its end.
    ASSERT_GE(trace.size(), want.size());
    EXPECT_EQ(Lines(trace.begin(), trace.begin() + static_cast<long>(want.size())), want);
}

TEST(EngineScenes, LoadSceneReplacesAllButKeptObjects) {
    TakeTrace();
    Engine engine;
    engine.RegisterScene(0, "loading", [&](Scene& s) {
        s.CreateNode("Canvas")->AddComponent<Probe>("L");
        Node* host = s.CreateNode("Host");
        host->AddComponent<Probe>("H");
        host->CreateChild("inner");
        engine.DontDestroyOnLoad(host);
        s.CreateNode("Shared")->name = "Shared";
    });
    engine.RegisterScene(1, "game", [](Scene& s) {
        Note("build game");
        s.CreateNode("Canvas")->AddComponent<Probe>("G");
    });
    Scene& loading = engine.LoadScene(0);
    EXPECT_EQ(loading.name(), "loading");
    Node* host = engine.FindNode("Host");
    ASSERT_NE(host, nullptr);
    // Keeping an object moves it under the kept root, taking its children along, and its path is
    // then counted from that root.
    EXPECT_EQ(host->parent(), &engine.keptRoot());
    EXPECT_EQ(host->Path(), "Host");
    EXPECT_EQ(engine.FindNode("Host/inner"), host->Find("inner"));
    Ref<Node> oldCanvas = engine.FindNode("Canvas");
    EXPECT_TRUE(oldCanvas);

    LogCapture cap;
    engine.DontDestroyOnLoad(host->Find("inner"));
    EXPECT_TRUE(cap.Contains("DontDestroyOnLoad: 'Host/inner' is not a top-level object"));
    Destroy(&engine.activeScene().root());
    EXPECT_TRUE(cap.Contains("is a scene root"));
    // Canvas and Shared are left, since Host has moved to the kept root and the refused Destroy
    // removed nothing.
    EXPECT_EQ(engine.activeScene().root().childCount(), 2);
    EXPECT_THROW(engine.LoadScene(7), std::invalid_argument);
    EXPECT_THROW(engine.LoadSceneAsync(7), std::invalid_argument);

    // Found in the active scene first, then among the kept objects.
    engine.keptRoot().CreateChild("Shared")->CreateChild("keptOnly");
    EXPECT_EQ(engine.FindNode("Shared"), engine.activeScene().Find("Shared"));
    // The search tries the whole path in each root. The active Shared has no keptOnly child, so
    // the lookup goes on to the kept Shared.
    EXPECT_NE(engine.FindNode("Shared/keptOnly"), nullptr);

    TakeTrace();
    Scene& game = engine.LoadScene(1);
    // The old scene's objects get their last callbacks before the new builder runs. H is absent
    // because its node was kept.
    EXPECT_EQ(TakeTrace(), (Lines{"L.OnDisable", "L.OnDestroy", "build game", "G.Awake", "G.OnEnable"}));
    EXPECT_EQ(&game, &engine.activeScene());
    EXPECT_EQ(game.index(), 1);
    // The Ref empties as soon as its node is destroyed, although the memory is still there until
    // the Step below.
    EXPECT_FALSE(oldCanvas);
    EXPECT_EQ(engine.FindNode("Host"), host);
    EXPECT_TRUE(host->IsAlive());
    EXPECT_EQ(engine.FindNode("Canvas")->GetComponent<Probe>()->tag, "G");
    engine.Step(0.1f);  // the old scene's memory goes here
    // Start follows the order of creation, H before G, while Update visits the active scene before
    // the kept objects.
    EXPECT_EQ(TakeTrace(), (Lines{"H.Start", "G.Start", "G.Update", "H.Update"}));
}

TEST(EngineScenes, AsyncLoadProgressHoldsAndActivatesInPhaseOne) {
    TakeTrace();
    Engine engine;
    auto& svc = engine.Service<test::RecService<1>>();
    svc.tracePhases = false;
    svc.onPhase = [](Phase p) {
        if (p == Phase::Time) Note("P1");
    };
    engine.RegisterScene(0, "loading", [](Scene& s) {
        auto* p = s.CreateNode("bar")->AddComponent<Probe>("S0");
        p->traceUpdate = false;
    });
    engine.RegisterScene(1, "game", [](Scene&) { Note("build game"); });
    engine.LoadScene(0);
    engine.Step(0.1f);

    SceneLoad& load = engine.LoadSceneAsync(1, 0.5f);
    load.allowSceneActivation = false;
    load.OnCompleted([] { Note("completed"); });
    EXPECT_EQ(load.progress(), 0);
    // Progress is 0.9 times the share of the load time that has passed: 0.1 of 0.5 gives 0.18, and
    // the fifth step reaches 0.9. It stays there for as long as activation is held back.
    const float want[] = {0.18f, 0.36f, 0.54f, 0.72f, 0.9f, 0.9f, 0.9f};
    for (float w : want) {
        engine.Step(0.1f);
        EXPECT_NEAR(load.progress(), w, 1e-4f);
        EXPECT_FALSE(load.isDone());
    }
    EXPECT_EQ(engine.activeScene().index(), 0);
    TakeTrace();

    load.allowSceneActivation = true;
    engine.Step(0.1f);
    // The switch completes before the services see phase 1: old scene torn down, new one built,
    // callbacks run, then P1.
    EXPECT_EQ(TakeTrace(), (Lines{"S0.OnDisable", "S0.OnDestroy", "build game", "completed", "P1"}));
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(load.progress(), 1);
    EXPECT_EQ(engine.activeScene().name(), "game");

    // Added after the end: not inside the call, but in the next frame's phase 1.
    load.OnCompleted([] { Note("late"); });
    EXPECT_EQ(TakeTrace(), Lines{});
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), (Lines{"late", "P1"}));

    // Allowed from the start, no load time: ready in the next frame, active in the one after.
    SceneLoad& quick = engine.LoadSceneAsync(0, 0);
    engine.Step(0.1f);
    EXPECT_EQ(quick.progress(), 0.9f);
    EXPECT_EQ(engine.activeScene().index(), 1);
    engine.Step(0.1f);
    EXPECT_TRUE(quick.isDone());
    EXPECT_EQ(engine.activeScene().index(), 0);
}

TEST(Engine, PauseAndQuitReachEveryLiveComponentThenTheServices) {
    TakeTrace();
    Engine engine;
    engine.Service<test::RecService<1>>();
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Probe* a = scene.CreateNode("A")->AddComponent<Probe>("A");
    Node* off = scene.CreateNode("Off");
    // Switched off before the probe is added, so O does not wake. It still gets Pause, Resume and
    // Quit.
    off->SetActive(false);
    Probe* o = off->AddComponent<Probe>("O");
    Node* kept = scene.CreateNode("K");
    Probe* k = kept->AddComponent<Probe>("K");
    engine.DontDestroyOnLoad(kept);
    Probe* gone = scene.CreateNode("D")->AddComponent<Probe>("D");
    // No Step follows, so D's memory has not been freed yet, but a destroyed component must get
    // none of the calls below.
    Destroy(gone->node());
    for (Probe* p : {a, o, k}) p->traceDestructor = true;
    TakeTrace();

    engine.SetPaused(true);
    engine.SetPaused(true);  // repeated: ignored
    EXPECT_EQ(TakeTrace(), (Lines{"A.Pause", "O.Pause", "K.Pause", "svc1.Pause"}));
    EXPECT_TRUE(engine.paused());
    engine.SetPaused(false);
    EXPECT_EQ(TakeTrace(), (Lines{"A.Resume", "O.Resume", "K.Resume", "svc1.Resume"}));

    engine.Quit();
    // Quit pauses first, because the engine had been resumed, then tells everyone to quit,
    // destroys both trees and runs the cleanup phase, which frees them. O has no OnDisable or
    // OnDestroy because it never woke.
    EXPECT_EQ(TakeTrace(), (Lines{"A.Pause", "O.Pause", "K.Pause", "svc1.Pause", "A.Quit", "O.Quit", "K.Quit",
                                  "svc1.Quit", "A.OnDisable", "A.OnDestroy", "K.OnDisable", "K.OnDestroy",
                                  "A.~", "O.~", "K.~", "svc1.P9"}));
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.activeScene().root().childCount(), 0);
    EXPECT_EQ(engine.keptRoot().childCount(), 0);
    engine.Quit();  // once only
    engine.SetPaused(true);
    EXPECT_EQ(TakeTrace(), Lines{});
}

TEST(Engine, QuitFromAnUpdateFreesAtThisFramesCleanup) {
    TakeTrace();
    Engine engine;
    engine.Service<test::RecService<1>>();
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Probe* q = scene.CreateNode("Q")->AddComponent<Probe>("Q");
    Probe* l = scene.CreateNode("L")->AddComponent<Probe>("L");
    q->onUpdate = [](Probe&) { Engine::Current().Quit(); };
    q->traceDestructor = l->traceDestructor = true;
    TakeTrace();
    engine.Step(0.1f);
    // L gets no Update, since Q's Quit destroyed it before its turn. The remaining phases still
    // run, and both probes are freed just before the services' P9, when no Update is on the stack
    // any more.
    EXPECT_EQ(TakeTrace(),
              (Lines{"svc1.P1",     "svc1.P2",     "Q.Start",     "L.Start", "Q.Update",  "Q.Pause",
                     "L.Pause",     "svc1.Pause",  "Q.Quit",      "L.Quit",  "svc1.Quit", "Q.OnDisable",
                     "Q.OnDestroy", "L.OnDisable", "L.OnDestroy", "svc1.P3", "svc1.P4",   "svc1.P5",
                     "svc1.P6",     "svc1.P7",     "svc1.P8",     "Q.~",     "L.~",       "svc1.P9"}));
}

}  // namespace
}  // namespace eng
