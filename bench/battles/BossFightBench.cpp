// One frame of a boss fight: five roles whose timers run out in that frame (five lunges) and a draining bar.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battles/boss/BossFight.h"

namespace {

void BM_BossFightFrame(benchmark::State& state) {
    BossFight fight;
    std::vector<BossFight::RolePtr> team;
    for (int i = 0; i < 5; ++i) team.push_back(std::make_shared<BossBattleRole>(true, i, 1000 + i, 1.f / 60));
    fight.Begin(team, std::make_shared<BossBattleRole>(false, 1, 2000000000, 1e9f));
    int lunges = 0;
    BossFight::Listener listener;
    listener.barChanged = [] {};
    listener.lunge = [&lunges](const BossFight::RolePtr&) { ++lunges; };
    for (auto _ : state) {
        // A bar held above empty so that every frame drains it.
        fight.SetFill(0.7f);
        fight.stopClickTimer = 0;
        fight.Step(1.f / 60, nullptr, listener);
        benchmark::DoNotOptimize(fight.fill);
    }
    state.counters["lunges"] = lunges;
}
BENCHMARK(BM_BossFightFrame);

}  // namespace
