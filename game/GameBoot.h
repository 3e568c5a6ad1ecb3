#pragma once
// The game's entry for every host (the desktop app, the headless runner, the test harness): registers the
// game's scenes on the engine and loads the first one.
#include "engine/core/Engine.h"

struct GameBootOptions {
    // Start in the game scene directly: no loading screen, so the ad and attribution services are never
    // started (ad requests find no video and show the no-ad prompt).
    bool skipLoadingScene = false;
    // Play the opening story on a game that has not seen it (game tests of other features start past it).
    bool playStory = true;
    // Show the tutorial overlay when a segment starts (game tests of other features keep tapping freely).
    bool playTutorial = true;
};

void BootGame(eng::Engine& engine, const GameBootOptions& options = {});

// Adds the table rules of the layers above the framework (the battles') to the checks the model runs as it
// reads the tables. BootGame calls it; a host that builds the model before booting calls it first.
void AddTableRules();
