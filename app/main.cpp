// idlegame: the game on the desktop (a window) or headless, driven by its command line (see AppOptions.h).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppOptions.h"
#include "app/GameApp.h"

namespace {
void OnStopSignal(int) {
    GameApp::stopRequested.store(true);
}
}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures are large and short-lived (a page is cut into its sprites' textures and freed): with a
    // fixed threshold they stay in blocks of their own that go back to the system when freed, instead of the
    // threshold rising past them and the heap keeping their peak.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
