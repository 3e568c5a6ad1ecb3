#pragma once
// The desktop window around the simulated device, and what its events mean to the game:
//   - the window has the device's proportions (default 540 x 960 showing a 1080 x 1920 device), not
//   resizable;
//   - the left mouse button is the primary pointer (press, drag, release), converted from window pixels
//   (origin
//     top-left) to device pixels (origin bottom-left), the screen space of eng::Screen and the cameras;
//   - losing the focus or being minimised pauses the engine (SetPaused(true)); getting both back resumes it,
//   so
//     every pause has exactly one resume and start-up sends none;
//   - closing the window asks the game to quit (the caller then runs Engine::Quit: pause, shutdown, commit);
//   - the screen saver stays off while Device::keepAwake() is on (turned on when the host starts).
#include <string>

#include "engine/base/Math.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;

class DesktopHost {
  public:
    // Opens the window (SDL video is started here). Throws std::runtime_error naming SDL's error when it
    // cannot.
    DesktopHost(Engine& engine, const std::string& title, int windowWidth, int windowHeight);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    SDL_Window* window() const { return window_; }
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }

    // Handles every pending event. Returns false once the window was closed.
    bool PumpEvents();
    // Waits up to timeoutMs for an event and handles what came (used while paused: the frame loop is frozen).
    bool WaitEvents(int timeoutMs);
    // One event (public so tests can feed synthetic ones).
    void Handle(const SDL_Event& e);
    bool closed() const { return closed_; }
    // Focus lost or minimised.
    bool backgrounded() const { return focusLost_ || minimised_; }

    // Window pixel (origin top-left) -> device pixel (origin bottom-left), at the pixel's centre.
    static Vec2 WindowToDevice(int x, int y, int windowW, int windowH, int deviceW, int deviceH);
    // The default window for a device: its proportions, at most 960 pixels tall (1080 x 1920 -> 540 x 960).
    static void DefaultWindowSize(int deviceW, int deviceH, int& windowW, int& windowH);

  private:
    void UpdatePause();
    void ApplyKeepAwake();
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    int width_, height_;
    bool closed_ = false;
    bool focusLost_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    bool screenSaverOff_ = false;
};

}  // namespace eng
