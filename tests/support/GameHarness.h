#pragma once
// The real game, headless, inside a GoogleTest test: boots BootGame on an in-memory store (through
// eng::testing's Harness: fake clock, recording services, captured log) and plays it as a player would.
//
//   GameHarness game;                 // a fresh install, at the loading screen
//   game.RunToGameScene();            // through the loading screen into the game scene
//   game.TapOrFail("Canvas/gamePanel(Clone)/upLvBtn");
//   EXPECT_EQ(game.SavedInt("level"), 1);
//   game.Restart();                   // quit and start again on the same store (a fresh process: new Model)
//
// Every boot builds the Model anew, as a new process would. Unexpected errors in the log fail the test.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "engine/testing/Harness.h"
#include "framework/foundations/BigNum.h"
#include "game/GameBoot.h"

struct GameHarnessOptions {
    eng::HarnessOptions engine;
    // Game tests start past the opening story and without the tutorial overlay unless they ask for them
    // (boot.playStory = true, boot.playTutorial = true).
    GameBootOptions boot = NoStory();
    static GameBootOptions NoStory() {
        GameBootOptions o;
        o.playStory = false;
        o.playTutorial = false;
        return o;
    }
};

class GameHarness {
  public:
    explicit GameHarness(GameHarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    eng::Harness& harness() { return *harness_; }
    eng::Engine& engine() { return harness_->engine(); }
    eng::FakeClock& clock() { return harness_->clock(); }
    eng::RecordingAnalytics& analytics() { return harness_->analytics(); }
    eng::RecordingAds& ads() { return harness_->ads(); }
    eng::RecordingAttribution& attribution() { return harness_->attribution(); }

    // ---- scenes ----
    // Runs frames until the game scene is active and its start-up step has run (at most maxSeconds of game
    // time, then a test failure). Returns whether it got there.
    bool RunToGameScene(double maxSeconds = 10);
    // The game scene is active and the panel manager exists.
    bool InGameScene() const;

    // ---- time ----
    void Step(int frames = 1) { harness_->Step(frames); }
    void RunSeconds(double seconds) { harness_->RunSeconds(seconds); }
    // The clock jumps on while the game runs (no pause): a long frame seen from the wall clock only.
    void JumpClock(int64_t seconds) { harness_->clock().Jump(seconds); }
    // The device's local date and time becomes `local` (the next frames go on from there).
    void SetClock(const eng::DateTime& local) { harness_->clock().Set(local); }
    eng::DateTime Now() const;

    // ---- pause and restart ----
    void Pause() { harness_->Pause(); }
    void Resume() { harness_->Resume(); }
    // Leaves for `seconds` (pause, clock jump, resume) and runs one frame so that the resume's work is done.
    void Away(int64_t seconds);
    // Quits (pause, quit, store committed) and boots again on the same store with a fresh Model.
    void Restart();

    // ---- nodes and taps ----
    eng::Node* Find(std::string_view path) const { return harness_->Find(path); }
    eng::TapResult Tap(std::string_view path) { return harness_->Tap(path); }
    void TapOrFail(std::string_view path) { harness_->TapOrFail(path); }
    std::string Text(std::string_view path) { return harness_->Text(path); }

    // ---- the saved game (keys as the game names them, under its prefix) ----
    int SavedInt(std::string_view key) const;
    std::string SavedString(std::string_view key) const;
    bool SavedBool(std::string_view key) const;
    BigNum::Value SavedBigNum(std::string_view key) const;
    bool HasSaved(std::string_view key) const;
    void SetSavedInt(std::string_view key, int value);
    void SetSavedString(std::string_view key, std::string_view value);
    void SetSavedBool(std::string_view key, bool value);

    // ---- the log ----
    void ExpectErrors(std::string fragment) { harness_->ExpectErrors(std::move(fragment)); }
    const eng::LogCapture& log() const { return harness_->log(); }

  private:
    void Boot(eng::Engine& engine);

    GameHarnessOptions options_;
    std::unique_ptr<eng::Harness> harness_;
};
