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

TEST(DesktopHost, TheDefaultWindowKeepsTheDevicesProportions) {
    int w = 0, h = 0;
    DesktopHost::DefaultWindowSize(1080, 1920, w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // 720 x 1280 is scaled by 0.75 to the same 540 x 960, whereas the smaller 300 x 400 below
    // keeps its size and is not enlarged.
    DesktopHost::DefaultWindowSize(720, 1280, w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    DesktopHost::DefaultWindowSize(300, 400, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);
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
