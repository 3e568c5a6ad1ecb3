// The game's window on a small virtual screen (Xvfb at 1024 x 768, on a display number of its own): it opens
// inside the screen, follows a resize to another shape with the device's proportions kept, and a mouse click
// after the resize reaches the node drawn under it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/probe/TapProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/sdl/DesktopHost.h"
#include "engine/ui/Screen.h"
#include "tests/support/GameHarness.h"

// The GL driver SDL loads for the window is unloaded with allocations it never frees, which the leak checker
// can no longer name; the headless tests check the game's own allocations.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

// An Xvfb server on a free display number (it picks one and tells it through -displayfd), stopped when
// this goes.
class VirtualDisplay {
  public:
    VirtualDisplay(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // The number comes on one line once the server listens.
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

void Click(eng::DesktopHost& host, int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(host.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    host.PumpEvents();
}

TEST(GameWindow, FitsASmallScreenFollowsAResizeAndMapsTheMouseThroughIt) {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display(1024, 768);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");

    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    {
        eng::DesktopHost host(game.engine(), "test");
        eng::Renderer& renderer = game.engine().Service<eng::Renderer>();
        ASSERT_TRUE(renderer.AttachWindow(host.window(), false));

        // 960 tall does not fit under 768, nor does 768 with a title bar: a third of the device.
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(host.window(), &x, &y);
        SDL_GetWindowSize(host.window(), &w, &h);
        EXPECT_EQ(w, 360);
        EXPECT_EQ(h, 640);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 1024);
        EXPECT_LE(y + h, 768);

        // Wider than the device: the device fills the height, centred, with bars left and right.
        SDL_SetWindowSize(host.window(), 700, 600);
        for (int i = 0; i < 200 && host.windowWidth() != 700; ++i) {
            SDL_Delay(10);
            host.PumpEvents();
        }
        ASSERT_EQ(host.windowWidth(), 700);
        ASSERT_EQ(host.windowHeight(), 600);
        game.Step();
        const eng::Renderer::Area area = renderer.area();
        EXPECT_EQ(area.x, 181);
        EXPECT_EQ(area.y, 0);
        EXPECT_EQ(area.w, 338);  // 600 x 1080 / 1920, the device's proportions
        EXPECT_EQ(area.h, 600);
        ASSERT_NE(renderer.drawer(), nullptr);
        EXPECT_EQ(renderer.drawer()->width(), 338);
        EXPECT_EQ(renderer.drawer()->height(), 600);

        // The level-up mode button, clicked where it is drawn now: its label moves on by one mode.
        const std::string button = "Canvas/gamePanel(Clone)/upLvBtn";
        ASSERT_EQ(game.Text(button + "/lv"), "X1");
        eng::Node* node = game.Find(button);
        ASSERT_NE(node, nullptr);
        const eng::Vec2 p = eng::TapProbe::ScreenCentre(*node);
        const int wx = 181 + static_cast<int>(p.x * 338 / eng::Screen::width());
        const int wy = static_cast<int>((eng::Screen::height() - p.y) * 600 / eng::Screen::height());
        Click(host, wx, wy);
        game.Step(2);
        EXPECT_EQ(game.Text(button + "/lv"), "X10") << "clicked at " << wx << "," << wy;
        // On the bar beside the device at the same height nothing is touched.
        Click(host, 20, wy);
        game.Step(2);
        EXPECT_EQ(game.Text(button + "/lv"), "X10");
        // The window's renderer goes before the window.
        ASSERT_TRUE(renderer.OpenOffscreen(1, 1));
    }
}

}  // namespace
