/*
 * Pushes pending preference changes to disk at the engine's cleanup phase, on pause and on quit.
 * The three hooks go through CommitNow, which turns what the store throws into a log line, a count
 * and a false result. The failing_ flag lives on between calls, so a run of failures is logged
 * when it starts and again when it ends.
 */
#include "engine/platform/StoreCommitService.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

namespace eng {

void StoreCommitService::OnPhase(Phase phase, float) {
    if (phase == Phase::Cleanup) CommitNow();
}

void StoreCommitService::OnPause(bool paused) {
    if (paused) CommitNow();
}

void StoreCommitService::OnQuit() {
    if (!CommitNow(kQuitWaitMs))
        log::Error("quitting without the last changes: the save file could not be written within " +
                   std::to_string(kQuitWaitMs / 1000) + " s");
}

bool StoreCommitService::CommitNow(int busyWaitMs) {
    // No store, or nothing pending, counts as success and leaves failing_ as it was.
    if (!PrefStore::HasCurrent()) return true;
    PrefStore& store = PrefStore::Current();
    if (!store.HasPendingChanges()) return true;
    std::string error;
    bool busy = false;
    // PrefStoreBusy also derives from std::exception, so its handler has to come first.
    try {
        store.Commit(busyWaitMs);
    } catch (const PrefStoreBusy& e) {
        error = e.what();
        busy = true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    if (!error.empty()) {
        ++failedCommits_;
        // A store that cannot be written fails every frame; one error per run of failures is enough.
        if (!failing_) {
            if (busy)
                log::Warning(
                    "the save file is busy (another program holds it); saving is retried every frame: " +
                    error);
            else
                log::Error("saving the game failed (retried every frame): " + error);
        }
        failing_ = true;
        return false;
    }
    if (failing_) log::Info("saving the game works again");
    failing_ = false;
    return true;
}

}  // namespace eng
