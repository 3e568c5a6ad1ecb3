// A frame's commit of 200 changed keys to a save file (WAL, synchronous=NORMAL), as a busy frame writes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountedLoop.h"
#include "engine/prefs/PrefStore.h"

namespace {

void BM_Commit200Keys(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("idle_prefs_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto store = eng::PrefStore::OpenFile((dir / "save.db").string());
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("profitItemLv_" + std::to_string(i));
    for (const auto& k : keys) store->SetInt(k, 0);  // a save of 1000 keys
    store->Commit();
    int round = 0;
    {
        bench::CountedLoop counted(state);
        for (auto _ : state) {
            // Changing the keys is left out of the timing, so only the commit is measured.
            state.PauseTiming();
            ++round;
            for (int i = 0; i < 200; ++i) {
                // Each round takes the next block of 200 keys: round 1 writes 200 to 399, round 5
                // wraps to 0 to 199. The values contain the round number, so a rewritten key
                // really changes.
                const std::string& k = keys[(round * 200 + i) % keys.size()];
                if (i % 3 == 0)
                    store->SetString(k, "gold " + std::to_string(round));
                else if (i % 3 == 1)
                    store->SetFloat(k, round * 0.5f);
                else
                    store->SetInt(k, round);
            }
            state.ResumeTiming();
            store->Commit();
        }
    }
    // The store is closed before its directory is deleted.
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_Commit200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
