// bench_late_save FILE: writes the benchmarks' levelled save (every business at level 100, past the story and
// the tutorial) with every bottom tab unlocked to a save file, for runs of the built game.
#include <cstdio>
#include <exception>

#include "bench/support/LevelledGame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_late_save FILE\n");
        return 1;
    }
    try {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(argv[1]);
        eng::PrefStore::SetCurrent(store.get());
        Model::Build();
        bench::WriteLevelledSave();
        for (int id : {100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(id), 1);
        LocalData::SetBool("guideReward", true);
        Model::Release();
        store->Commit();
        eng::PrefStore::SetCurrent(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_late_save: %s\n", e.what());
        return 1;
    }
    return 0;
}
