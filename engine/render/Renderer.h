#pragma once
// The renderer, an engine service drawing in phase 7 (Render). Two modes:
//   window     draws into an SDL window with an accelerated, vsynced renderer (software when no accelerated
//              one opens) at the window's own pixel size (a 540 x 960 window shows the phone at half scale,
//              drawn at that scale rather than full size and shrunk), then presents; a window of another
//              shape shows the phone in the largest centred rectangle of its proportions (eng::Letterbox,
//              the renderer's viewport) with black bars, and a resized one is followed from the next frame;
//   offscreen  draws with the software renderer onto a surface (the device's size unless told): no display is
//              needed, so headless runs and tests can take screenshots. Offscreen it draws only when asked
//              (Capture, DrawNow) unless drawEveryFrame is set, so headless frames stay cheap.
// Capture writes a PNG of the current frame at the device's full size in either mode (through an offscreen
// copy of that size when the main target has another size). Not installed at all in a headless run that takes
// no screenshot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SceneDrawer;

class Renderer final : public EngineService {
  public:
    Renderer();
    ~Renderer() override;

    // The running engine's renderer, or nullptr when none is installed.
    static Renderer* Find();

    // Draws into this window from now on. False (and an error) when no renderer can be made for it.
    bool AttachWindow(SDL_Window* window, bool vsync = true);
    // Draws onto a surface of the device's screen size (or of width x height pixels, the scene scaled to
    // fit). False (and an error) when it cannot be made.
    bool OpenOffscreen();
    bool OpenOffscreen(int width, int height);
    bool isWindow() const { return window_ != nullptr; }
    bool isOpen() const { return main_ != nullptr; }
    bool drawEveryFrame = false;  // offscreen only; a window always draws

    // Draws the scene now (and presents in window mode).
    void DrawNow();
    // Draws the scene offscreen and writes it as a PNG (its folder is created). False, with an error, on
    // failure.
    bool Capture(const std::string& pngPath);
    // The offscreen surface after DrawNow or Capture (ARGB8888, the size it was opened at); nullptr in window
    // mode.
    SDL_Surface* surface() const;
    SceneDrawer* drawer() const;
    // Window mode: where the device is drawn in the window's pixels (the whole output when the shapes match).
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Area area() const { return area_; }
    // Draws the scene offscreen at the device's size, as Capture does, with every text left out, into argb
    // (ARGB8888, the top row first). Returns the drawer it drew with (its text cache measures labels as they
    // are drawn), nullptr on failure.
    SceneDrawer* DrawWithoutText(std::vector<uint32_t>& argb);

    void OnPhase(Phase phase, float dt) override;

  private:
    struct Target;
    std::unique_ptr<Target> main_;
    std::unique_ptr<Target> shots_;  // window mode: the offscreen copy for captures
    SDL_Window* window_ = nullptr;
    Area area_;
    int outputW_ = 0, outputH_ = 0;
    void FollowWindowSize();
    bool libraries_ = false;
    static std::unique_ptr<Target> MakeOffscreen(int width, int height);
    // The target of screenshots: the main one when it is offscreen at the device's size, else a copy.
    Target* FullSizeTarget();
};

}  // namespace eng
