#pragma once
// Commits the installed preference store at the end of every frame (phase 9, after deferred destroys), when
// the game pauses and when it quits, so a crash loses at most the frame in progress. Frames and pauses never
// wait for a save file that another program holds busy (the commit fails at once and is retried on the next
// frame, warned once); a quit waits for it at most kQuitWaitMs and says so when the last changes are lost. A
// commit that fails is logged as an error (once per run of failures, with the store's message) and never
// thrown: the pending changes stay in the store and go out with the next commit that works. Install it with
// engine.Service<StoreCommitService>().
#include "engine/core/Engine.h"

namespace eng {

class StoreCommitService final : public EngineService {
  public:
    void OnPhase(Phase phase, float dt) override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    // Commits now if a store is installed and has pending changes, waiting at most busyWaitMs for a save file
    // that another program holds busy. Returns false if the commit failed.
    bool CommitNow(int busyWaitMs = 0);
    // How long a quit waits for the last commit.
    static constexpr int kQuitWaitMs = 2000;
    int failedCommits() const { return failedCommits_; }

  private:
    int failedCommits_ = 0;
    bool failing_ = false;
};

}  // namespace eng
