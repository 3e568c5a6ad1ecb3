/*
 * Opens an SDL window and turns its events into pointer calls on the current EventSystem and pause
 * calls on the engine. The constructor starts SDL video, settles the size and creates the window;
 * afterwards PumpEvents or WaitEvents feeds events one by one to Handle. Handle keeps the window
 * size and the closed, focus, minimised and mouse flags, and later events are read against them.
 * Both calls report the closed flag, which is never cleared again.
 */
#include "engine/sdl/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/Screen.h"

namespace eng {
namespace {
// Whether a comma-separated list of driver names ("x11,offscreen") names the driver.
bool Named(const char* list, const std::string& driver) {
    if (!list) return false;
    const std::string names(list);
    // The last name has no comma after it: find gives npos, the minimum turns that into the
    // length, and start then passes the length and ends the loop. "x11,offscreen" is cut at 0 to 3
    // and 4 to 13.
    for (size_t start = 0; start <= names.size();) {
        const size_t end = std::min(names.find(',', start), names.size());
        if (SDL_strcasecmp(names.substr(start, end - start).c_str(), driver.c_str()) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

DesktopHost::DesktopHost(Engine& engine, const std::string& title, int windowWidth, int windowHeight)
    : engine_(engine), width_(windowWidth), height_(windowHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("the window system cannot start: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that shows nothing: the game would run invisibly. Such a
    // driver is accepted only when it was asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && !IsDisplayDriver(driver)) {
        if (!Named(SDL_getenv("SDL_VIDEODRIVER"), driver)) {
            // A constructor that throws gets no destructor call, so video has to be shut down
            // here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(std::string(kNoDisplay) + ": SDL found only its \"" + driver +
                                     "\" video driver");
        }
    }
    // One missing dimension is enough to have both replaced by the fitted size.
    if (width_ <= 0 || height_ <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = {0, 0, 1 << 14, 1 << 14};  // unknown: only the height limit counts
        // A dpi of 0 (unknown) ends as scale 1 through the maximum. The 0.25 lets a display
        // slightly under a half step reach it: 132 dpi gives floor(3.0) / 2 = 1.5, while 120 gives
        // floor(2.75) / 2 = 1.
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
        // A display of 144 dpi or more shows 1.5 or 2 ... pixels where a usual one shows 1.
        const float scale = std::max(1.0f, std::floor(dpi / 96 * 2 + 0.25f) / 2);
        FitWindowSize(Screen::width(), Screen::height(), usable.w, usable.h, scale, width_, height_);
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before the shutdown, which could change SDL's error text.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("the window cannot be opened: " + err);
    }
    // Small enough for any screen, large enough to tap on.
    int minW = 0, minH = 0;
    // Nothing fits a usable area of 1 x 1, so this yields the smallest step: 90 x 160 for a 1080 x
    // 1920 device.
    FitWindowSize(Screen::width(), Screen::height(), 1, 1, 1, minW, minH);
    // The minimum never exceeds the size asked for, so a small requested window is not forced to
    // grow.
    SDL_SetWindowMinimumSize(window_, std::min(minW, width_), std::min(minH, height_));
    // The window may have opened at another size than requested, and the mouse conversion depends
    // on the real one.
    SDL_GetWindowSize(window_, &width_, &height_);
    Device::SetKeepAwake(true);
    ApplyKeepAwake();
}

DesktopHost::~DesktopHost() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopHost::IsDisplayDriver(const std::string& driver) {
    return driver != "offscreen" && driver != "dummy";
}

Vec2 DesktopHost::WindowToDevice(int x, int y, int windowW, int windowH, int deviceW, int deviceH,
                                 bool* inside) {
    const Letterbox box = Letterbox::Fit(windowW, windowH, deviceW, deviceH);
    const float fx = static_cast<float>(deviceW) / box.w;
    const float fy = static_cast<float>(deviceH) / box.h;
    if (inside) *inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
    // The half point aims at the centre of the window point. With a 540 x 960 box at 0, 0 and a
    // 1080 x 1920 device, point 0, 0 becomes 1, 1919. Points on the bars convert too, to positions
    // outside the device.
    return {(x - box.x + 0.5f) * fx, deviceH - (y - box.y + 0.5f) * fy};
}

void DesktopHost::FitWindowSize(int deviceW, int deviceH, int usableW, int usableH, float displayScale,
                                int& windowW, int& windowH) {
    deviceW = std::max(1, deviceW);
    deviceH = std::max(1, deviceH);
    const double tallest = std::min<double>(960.0 * std::max(1.0f, displayScale), usableH - kTitleBarRoom);
    const double lowest = std::min(160, deviceH);
    // With 1080 x 1920, scale 1 and a usable height of 800, the limit is 768: halves 2, 3 and 4
    // give heights 1920, 1280 and 960, and 5 gives 432 x 768, which fits if the width does. The
    // loop must end, because the next height finally drops below lowest, which is at least 1.
    for (int halves = 2;; ++halves) {  // r = halves / 2 device pixels per window pixel
        const int w = std::max(1, static_cast<int>(std::lround(deviceW * 2.0 / halves)));
        const int h = std::max(1, static_cast<int>(std::lround(deviceH * 2.0 / halves)));
        const bool fits = h <= tallest && w <= usableW;
        // The next step would be below the smallest window worth having: this one, fitting or not.
        const bool last = std::lround(deviceH * 2.0 / (halves + 1)) < lowest;
        if (fits || last) {
            windowW = w;
            windowH = h;
            return;
        }
    }
}

bool DesktopHost::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Game code can change the keep-awake wish at any time, so each pump compares it again.
    ApplyKeepAwake();
    return !closed_;
}

bool DesktopHost::WaitEvents(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        Handle(e);
        // The wait delivers a single event; the rest of the queue is drained here without waiting.
        return PumpEvents();
    }
    return !closed_;
}

void DesktopHost::Handle(const SDL_Event& e) {
    const Uint32 id = window_ ? SDL_GetWindowID(window_) : 0;
    auto device = [&](int x, int y, bool* inside = nullptr) {
        return WindowToDevice(x, y, width_, height_, Screen::width(), Screen::height(), inside);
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
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A size of zero is ignored, so the conversion keeps a usable window size.
                    if (e.window.data1 > 0 && e.window.data2 > 0) {
                        width_ = e.window.data1;
                        height_ = e.window.data2;
                    }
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
                    // Clears only the minimised flag: a restored window without focus stays paused
                    // until the focus comes back.
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT || e.button.windowID != id) break;
            bool inside = false;
            const Vec2 at = device(e.button.x, e.button.y, &inside);
            // mouseDown_ stays false here, so the release that follows is dropped as well.
            if (!inside) break;  // the bars beside the device
            mouseDown_ = true;
            EventSystem::Current().PointerDown(at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) break;
            EventSystem::Current().PointerMove(device(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // The window is not compared, and the release may lie off the device: a press that was
            // passed on still gets its end.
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
    // SDL is called only when the wish changes; screenSaverOff_ holds the state applied last.
    if (want == screenSaverOff_) return;
    screenSaverOff_ = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace eng
