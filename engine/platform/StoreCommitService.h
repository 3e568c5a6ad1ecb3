#pragma once
// Commits the installed preference store at the end of every frame (phase 9, after deferred destroys), when
// the game pauses and when it quits, so a crash loses at most the frame in progress. Frames and pauses never
// wait for a save file that another program holds busy (the commit fails at once and is retried on the next
// frame, warned once); a quit waits for it at most kQuitWaitMs and says so when the last changes are lost. A
// commit that fails is logged as an error (once per run of failures, with the store's message) and never
// thrown: the pending changes stay in the store and go out with the next commit that works. Install it with
// engine.Service<StoreCommitService>().
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class StoreCommitService final : public EngineService {
  public:
    enum class Trouble { DiskFull, CannotWrite };

    void OnPhase(Phase phase, float dt) override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    // Commits now if a store is installed and has pending changes, waiting at most busyWaitMs for a save file
    // that another program holds busy. Returns false if the commit failed.
    bool CommitNow(int busyWaitMs = 0);
    // How long a quit waits for the last commit.
    static constexpr int kQuitWaitMs = 2000;
    // While frames keep failing to save, the player is told again after this many seconds of play.
    static constexpr float kRetellSeconds = 180;
    // A save file held busy is told only once it has stayed so this long (a tool holds it for moments).
    static constexpr float kBusyTellSeconds = 5;
    int failedCommits() const { return failedCommits_; }

    // The game's way of telling the player that progress cannot be saved (a prompt banner). Called at the
    // end of a frame whose commit failed: for the first failure of a run and again every kRetellSeconds
    // while they go on. Returns false when nothing could be shown yet (no screen up), so it is asked again
    // at the next failed frame. Unfilled, failures are only logged.
    std::function<bool(Trouble)> tellPlayer;

  private:
    void TellIfDue(float dt);

    int failedCommits_ = 0;
    bool failing_ = false;
    bool busy_ = false;     // the current run of failures is a busy file
    bool full_ = false;     // the last failure was a full disk
    bool told_ = false;     // the player was told in this run of the game
    float failingFor_ = 0;  // seconds of play the current run of failures has lasted
    float sinceTold_ = 0;   // seconds of play since the player was last told
    std::string lastError_;
};

}  // namespace eng
