#pragma once
// The desktop window around the simulated device, and what its events mean to the game:
//   - the window opens at the largest size, in steps of whole and half device pixels per window pixel, that
//     fits the display's usable area and is at most 960 tall (times the display's scale): 540 x 960 for a
//     1080 x 1920 device where that fits, 432 x 768 or 360 x 640 on a lower screen;
//   - it can be resized to any shape: the device keeps its proportions, drawn in the largest centred
//     rectangle that fits (eng::Letterbox) with black bars beside it; on a high-DPI display the drawing
//     uses the window's real pixels (the renderer asks for them), the mouse stays in window points;
//   - the left mouse button is the primary pointer (press, drag, release), converted from window points
//     (origin top-left) through that rectangle to device pixels (origin bottom-left), the screen space of
//     eng::Screen and the cameras; a press on the bars touches nothing;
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
    // cannot, and when SDL finds no display (it falls back to a driver that shows nothing) unless that
    // driver was asked for by name in SDL_VIDEODRIVER.
    // A window size of 0 x 0 picks the fitting size for the device (Screen) on the display (FitWindowSize).
    DesktopHost(Engine& engine, const std::string& title, int windowWidth = 0, int windowHeight = 0);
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

    // The start of the message a window run without a display stops with.
    static constexpr const char* kNoDisplay = "no display to open the window on";
    // Whether an SDL video driver shows windows on a screen (not "offscreen" or "dummy").
    static bool IsDisplayDriver(const std::string& driver);
    // Window point (origin top-left) -> device pixel (origin bottom-left), at the point's centre, through the
    // letterbox of the device in the window. inside (optional) tells whether the point is on the device.
    static Vec2 WindowToDevice(int x, int y, int windowW, int windowH, int deviceW, int deviceH,
                               bool* inside = nullptr);
    // The window a device opens in: device / r for the least r of 1, 1.5, 2, 2.5, ... with which it fits
    // usableW x usableH (less room for a title bar) and is at most 960 x displayScale tall; the smallest
    // step that is still at least 160 tall when nothing fits.
    static void FitWindowSize(int deviceW, int deviceH, int usableW, int usableH, float displayScale,
                              int& windowW, int& windowH);
    // Room kept above the window for the title bar a window manager adds.
    static constexpr int kTitleBarRoom = 32;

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
