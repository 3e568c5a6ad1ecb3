/*
 * Drives the store's commits from the engine's phase, pause and quit events and keeps track of
 * runs of failures. Each Cleanup phase first commits and then decides whether to tell the player,
 * so that decision uses this frame's result. CommitNow turns exceptions into flags and a message
 * that OnQuit and TellIfDue read.
 */
#include "engine/platform/StoreCommitService.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

namespace eng {

void StoreCommitService::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Cleanup) return;
    CommitNow();
    TellIfDue(dt);
}

void StoreCommitService::OnPause(bool paused) {
    if (paused) CommitNow();
}

void StoreCommitService::OnQuit() {
    if (CommitNow(kQuitWaitMs)) return;
    if (busy_)
        log::Error("quitting without the last changes: the save file could not be written within " +
                   std::to_string(kQuitWaitMs / 1000) + " s");
    else
        log::Error("quitting without the last changes: " + lastError_);
}

void StoreCommitService::TellIfDue(float dt) {
    // Frames without elapsed time advance neither clock.
    if (dt > 0) {
        sinceTold_ += dt;
        if (failing_) failingFor_ += dt;
    }
    if (!failing_ || !tellPlayer) return;
    // told_ survives a recovery: a new run of failures 60 seconds after the last message waits
    // another 120.
    if (told_ && sinceTold_ < kRetellSeconds) return;
    if (busy_ && failingFor_ < kBusyTellSeconds) return;
    bool shown = false;
    try {
        shown = tellPlayer(full_ ? Trouble::DiskFull : Trouble::CannotWrite);
    } catch (const std::exception& e) {
        log::WarningOnce(std::string("telling the player that saving fails threw: ") + e.what());
    }
    if (!shown) return;
    told_ = true;
    sinceTold_ = 0;
}

bool StoreCommitService::CommitNow(int busyWaitMs) {
    if (!PrefStore::HasCurrent()) return true;
    PrefStore& store = PrefStore::Current();
    if (!store.HasPendingChanges()) return true;
    std::string error;
    bool busy = false, full = false;
    try {
        store.Commit(busyWaitMs);
    } catch (const PrefStoreBusy& e) {
        error = e.what();
        busy = true;
    } catch (const PrefStoreFull& e) {
        error = e.what();
        full = true;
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
        // A run counts as busy only while every failure in it was busy. After a full disk, a later
        // busy failure leaves busy_ false, so the kBusyTellSeconds delay does not come back.
        if (!failing_ || !busy) busy_ = busy;
        full_ = full;
        lastError_ = error;
        failing_ = true;
        return false;
    }
    // Reached only after a real commit; the early returns above leave the failure state as it was.
    if (failing_) log::Info("saving the game works again");
    failing_ = false;
    busy_ = false;
    failingFor_ = 0;
    return true;
}

}  // namespace eng
