// The desktop host on SDL's dummy video driver (no display needed), fed with synthetic events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/sdl/DesktopHost.h"
#include "engine/sdl/SystemLocale.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace eng {
namespace {

// Keeps the OnPause values in order, so a test can check both what was sent and how many times.
class PauseCounter : public EngineService {
  public:
    std::vector<bool> calls;
    void OnPause(bool paused) override { calls.push_back(paused); }
};

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the host is built, since SDL reads the variable when its video
        // subsystem starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::Reset();
        // The service is owned by the engine; the fixture keeps a plain pointer that is valid as
        // long as the engine is.
        counter = &engine.Service<PauseCounter>();
        host = std::make_unique<DesktopHost>(engine, "test", 540, 960);
    }
    void TearDown() override {
        // The host was built on the engine, so it goes first, while the engine is still alive.
        host.reset();
        Screen::Reset();
    }
    // Hands a window event straight to Handle without going through SDL's queue. The id is that of
    // the host's own window.
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(host->window());
        e.window.event = what;
        host->Handle(e);
    }
    Engine engine;
    PauseCounter* counter = nullptr;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, FocusAndMinimisePauseAndResumeExactlyOnce) {
    Window(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(counter->calls.empty()) << "no resume at start-up";
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);  // still without focus: stays paused
    EXPECT_TRUE(engine.paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine.paused());
    // Four events after start-up give two calls: losing focus pauses, minimising adds no second
    // pause, restoring changes nothing, and regaining focus resumes.
    EXPECT_EQ(counter->calls, (std::vector<bool>{true, false}));
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(host->closed());
    EXPECT_FALSE(host->PumpEvents());
}

TEST_F(DesktopHostTest, TheMouseIsThePrimaryPointerInDevicePixels) {
    EventSystem& es = engine.Service<EventSystem>();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(host->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = 0;
    host->Handle(e);
    es.Process();
    // The window's top-left pixel is the device's top-left 2 x 2 block; device y runs up from the bottom.
    EXPECT_FLOAT_EQ(es.PointerPosition().x, 1);
    EXPECT_FLOAT_EQ(es.PointerPosition().y, 1919);
    EXPECT_NE(es.PressedPointer(), nullptr);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 539;
    e.button.y = 959;
    host->Handle(e);
    es.Process();
    EXPECT_EQ(es.PressedPointer(), nullptr);
    // The window is 540 x 960 for a 1080 x 1920 device, so the scale is 2 and the pixel's centre
    // is used: (539 + 0.5) * 2 = 1079, and for y 1920 - (959 + 0.5) * 2 = 1.
    EXPECT_FLOAT_EQ(es.PointerPosition().x, 1079);
    EXPECT_FLOAT_EQ(es.PointerPosition().y, 1);
}

TEST(DesktopHost, TheWindowOpensAtTheLargestHalfStepThatFitsTheScreen) {
    struct Case {
        int deviceW, deviceH, usableW, usableH;
        float scale;
        int w, h;
    };
    const Case cases[] = {
        {1080, 1920, 1920, 1050, 1, 540, 960},    // a usual desktop: half the device
        {1080, 1920, 1366, 740, 1, 360, 640},     // a 768-high laptop with its panel: a third
        {1080, 1920, 1440, 870, 1, 432, 768},     // 900 high: 2.5 device pixels a window pixel
        {1080, 1920, 1024, 768, 1, 360, 640},     // no panel, but room for a title bar
        {1080, 1920, 3840, 2100, 2, 1080, 1920},  // a high-DPI screen: the device at full size
        {1080, 1920, 400, 2000, 1, 360, 640},     // a narrow screen limits the width
        {720, 1280, 1920, 1050, 1, 480, 853},     // 1.5 device pixels a window pixel
        {300, 400, 1920, 1050, 1, 300, 400},      // a small device at its own size, never magnified
        {1080, 1920, 100, 100, 1, 90, 160},       // nothing fits: the smallest window worth having
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        DesktopHost::FitWindowSize(c.deviceW, c.deviceH, c.usableW, c.usableH, c.scale, w, h);
        EXPECT_EQ(w, c.w) << c.deviceW << "x" << c.deviceH << " on " << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.deviceW << "x" << c.deviceH << " on " << c.usableW << "x" << c.usableH;
    }
}

TEST(DesktopHost, AWindowOfAnotherShapeMapsTheMouseThroughTheLetterbox) {
    struct Case {
        int x, y, windowW, windowH;
        float deviceX, deviceY;
        bool inside;
    };
    // 1080 x 1920 in 1080 x 960: 540 x 960 in the middle, bars 270 wide on either side.
    const Case cases[] = {
        {270, 0, 1080, 960, 1, 1919, true},       // the picture's top-left pixel
        {809, 959, 1080, 960, 1079, 1, true},     // its bottom-right one
        {269, 480, 1080, 960, -1, 959, false},    // the left bar
        {810, 480, 1080, 960, 1081, 959, false},  // the right bar
        {0, 240, 540, 1440, 1, 1919, true},       // a tall window: bars above and below
        {0, 239, 540, 1440, 1, 1921, false},
    };
    for (const Case& c : cases) {
        bool inside = !c.inside;
        const Vec2 p = DesktopHost::WindowToDevice(c.x, c.y, c.windowW, c.windowH, 1080, 1920, &inside);
        EXPECT_FLOAT_EQ(p.x, c.deviceX) << c.x << "," << c.y << " in " << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(p.y, c.deviceY) << c.x << "," << c.y << " in " << c.windowW << "x" << c.windowH;
        EXPECT_EQ(inside, c.inside) << c.x << "," << c.y << " in " << c.windowW << "x" << c.windowH;
    }
}

// LC_ALL wins over LANG when it names a language, but the value "C" is passed over and LANG
// decides. A null lcAll stands for an unset variable.
TEST(SystemLocale, ReadsTheFirstLocaleVariableThatIsSet) {
    struct Case {
        const char* lcAll;
        const char* lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {nullptr, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {nullptr, "zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {nullptr, "zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"en_US.UTF-8", "zh_CN.UTF-8", SystemLanguage::English},
        {"C", "zh_Hant_TW", SystemLanguage::ChineseTraditional},
    };
    for (const Case& c : cases) {
        if (c.lcAll)
            setenv("LC_ALL", c.lcAll, 1);
        else
            unsetenv("LC_ALL");
        // Cleared so that a value from the machine running the test can't decide the result.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(SystemLocale::Detect(), c.expected) << (c.lcAll ? c.lcAll : "") << " " << c.lang;
    }
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace eng
