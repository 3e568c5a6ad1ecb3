// idlegame: the game on the desktop (a window) or headless, driven by its command line (see AppOptions.h).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"

namespace {
void OnStopSignal(int) {
    GameApp::stopRequested.store(true);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    try {
        options = AppOptions::Parse(args);
    } catch (const OptionError& e) {
        std::fprintf(stderr, "idlegame: %s\n%s", e.what(), AppOptions::Usage());
        return GameApp::kExitFailure;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    GameApp app(std::move(options));
    return app.Run();
}
