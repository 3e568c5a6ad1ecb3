#pragma once
// One run of the game as the idlegame command line asks for it: sets up the simulated device, clock, random
// seed, save file and services, opens the window (or not, headless), boots the game, runs the script and the
// frames, and quits as a closed window does (pause, shutdown, store committed).
// Exit codes: 0 done; 1 a bad command line or a start-up failure (no window, no assets); 2 a configuration
// error (a bad table line, a missing template); 3 a script failure (a tap that does not reach its node, a bad
// script line); 4 the save file cannot be opened or read (it is left untouched).
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ScriptHost.h"

namespace eng {
class Engine;
class DesktopHost;
class LocalServices;
class PrefStore;
class AudioBackend;
class LayoutAllowList;
}  // namespace eng
class AppClock;

class GameApp final : public ScriptHost {
  public:
    // Settings ("key = value" lines) read from the save file's folder: the ad and attribution keys.
    static constexpr const char* kSettingsFileName = "settings.conf";
    static constexpr int kExitOk = 0, kExitFailure = 1, kExitConfig = 2, kExitScript = 3, kExitSave = 4;

    explicit GameApp(AppOptions options);
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    int Run();

    // ---- what the script runner drives ----
    // One frame (window: events first; while the window is in the background the game does not step).
    // False once the window was closed or a quit was asked for.
    bool Frame() override;
    // Runs frames covering `seconds` of game time. While the game is paused no frame runs and the clock
    // moves.
    bool RunSeconds(double seconds) override;
    void Pause() override;
    void Resume() override;
    void Away(double seconds) override;
    bool Shot(const std::string& pngPath) override;
    // Against the allow-list of the assets (kLayoutAllowList), read at the first check.
    std::vector<std::string> LayoutFaults() override;
    static constexpr const char* kLayoutAllowList = "Layout/allow.txt";
    eng::Engine& engine() override { return *engine_; }
    float frameStep() const { return dt_; }

    // Set by SIGINT / SIGTERM: the run ends as a closed window does.
    static std::atomic<bool> stopRequested;

  private:
    int Start();
    void CheckConfiguration();
    int Loop();
    void Shutdown();
    bool Finished() const;

    AppOptions options_;
    float dt_ = 1.0f / 60;
    std::unique_ptr<AppClock> clock_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::LocalServices> services_;
    std::unique_ptr<eng::AudioBackend> audio_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::DesktopHost> host_;
    std::chrono::steady_clock::time_point lastFrame_;  // real time of the last windowed frame
    bool closed_ = false;
    std::unique_ptr<eng::LayoutAllowList> layoutAllow_;
};
