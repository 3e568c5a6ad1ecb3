/*
 * Owns an SDL window and turns its events into engine calls. PumpEvents and WaitEvents take events
 * from SDL's queue and pass them to Handle, which sends left-button input to the current
 * EventSystem in device pixels and keeps the flags for closing, focus and minimising. Changes of
 * those flags reach the engine through UpdatePause. The screen saver follows Device::keepAwake(),
 * which is compared with the last applied state after each pump.
 */
#include "engine/sdl/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace eng {

DesktopHost::DesktopHost(Engine& engine, const std::string& title, int windowWidth, int windowHeight)
    : engine_(engine), width_(std::max(1, windowWidth)), height_(std::max(1, windowHeight)) {
    // If this throws, the destructor does not run, as the object was never completed. The window
    // failure below therefore has to shut the video subsystem down itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("the window system cannot start: ") + SDL_GetError());
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        // Copied before the shutdown, because SDL_GetError returns a shared buffer that later SDL
        // calls may overwrite.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("the window cannot be opened: " + err);
    }
    // Takes the size SDL really gave the window, which may differ from the one asked for; pointer
    // conversion relies on it.
    SDL_GetWindowSize(window_, &width_, &height_);
    Device::SetKeepAwake(true);
    ApplyKeepAwake();
}

DesktopHost::~DesktopHost() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 DesktopHost::WindowToDevice(int x, int y, int windowW, int windowH, int deviceW, int deviceH) {
    const float fx = static_cast<float>(deviceW) / std::max(1, windowW);
    const float fy = static_cast<float>(deviceH) / std::max(1, windowH);
    // The half pixel aims at the pixel's centre, and the subtraction flips the y axis. With a 540
    // x 960 window on a 1080 x 1920 device, pixel (0, 0) becomes (1, 1919) and (539, 959) becomes
    // (1079, 1).
    return {(x + 0.5f) * fx, deviceH - (y + 0.5f) * fy};
}

void DesktopHost::DefaultWindowSize(int deviceW, int deviceH, int& windowW, int& windowH) {
    deviceW = std::max(1, deviceW);
    deviceH = std::max(1, deviceH);
    windowH = std::min(960, deviceH);
    // Multiplies in 64 bits before dividing, so large sizes do not overflow and the ratio is not
    // cut early: 1080 * 960 / 1920 = 540. A device of 800 x 600 is below the height limit and
    // keeps its size.
    windowW = std::max(1, static_cast<int>(static_cast<long long>(deviceW) * windowH / deviceH));
}

bool DesktopHost::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    ApplyKeepAwake();
    return !closed_;
}

bool DesktopHost::WaitEvents(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        Handle(e);
        // The first event was already taken from the queue, so it is handled above and the pump
        // deals with those that piled up behind it.
        return PumpEvents();
    }
    return !closed_;
}

void DesktopHost::Handle(const SDL_Event& e) {
    const Uint32 id = window_ ? SDL_GetWindowID(window_) : 0;
    auto device = [&](int x, int y) {
        return WindowToDevice(x, y, width_, height_, Screen::width(), Screen::height());
    };
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            // Runs after any event of this window, even one that changed no flag. Focus and
            // minimising are kept apart, so regaining one does not resume while the other still
            // holds.
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.windowID != id) break;
            mouseDown_ = true;
            EventSystem::Current().PointerDown(device(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) break;
            EventSystem::Current().PointerMove(device(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press this window accepted. Its window is not checked,
            // so a drag that ends elsewhere still gets its PointerUp.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            EventSystem::Current().PointerUp(device(e.button.x, e.button.y));
            break;
        default:
            break;
    }
}

void DesktopHost::UpdatePause() {
    // The engine ignores a repeated value, so a pause is followed by exactly one resume.
    if (!closed_) engine_.SetPaused(backgrounded());
}

void DesktopHost::ApplyKeepAwake() {
    const bool want = Device::keepAwake();
    // Calls SDL only when the wish changed, since this runs after each pump.
    if (want == screenSaverOff_) return;
    screenSaverOff_ = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace eng
