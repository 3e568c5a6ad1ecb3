// Cost of one tween update with 10,000 running tweens (endless yoyo moves on 10,000 nodes).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// Fills one scene with 10,000 child nodes, each given a move tween that never ends, then times
// nothing but TweenManager::Update at a step of 1/60 s. The setup stays outside the timed loop,
// and the endless loops keep tweens from finishing while it runs.
static void BM_Update10000Tweens(benchmark::State& state) {
    eng::Engine engine;
    engine.RegisterScene(0, "bench", [](eng::Scene&) {});
    engine.LoadScene(0);
    eng::Node* root = engine.activeScene().CreateNode("root");
    for (int i = 0; i < 10000; ++i) {
        eng::Node* n = root->CreateChild("n");
        eng::tw::DOAnchorPos(n, {static_cast<float>(i % 100), 50}, 1.f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    auto& manager = engine.Service<eng::TweenManager>();
    for (auto _ : state) manager.Update(1.f / 60);
    state.counters["tweens"] = manager.ActiveCount();
}
BENCHMARK(BM_Update10000Tweens)->Unit(benchmark::kMicrosecond);
