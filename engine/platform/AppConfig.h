#pragma once
// What the app tells the engine about the product it runs, once at start-up before anything reads it: the app
// id and version the outside services are given, the prefix of the settings' environment variables, and the
// words of the local stand-in ad. The engine names no product of its own: until these are handed over the ids
// are empty, no environment variable is read and the stand-in ad carries no words.
#include <string>

#include "engine/platform/LocalAdOverlay.h"

namespace eng {

struct AppConfig {
    std::string appId;              // "com.example.game"
    std::string appVersion;         // "1.0.0"
    std::string environmentPrefix;  // "GAME_": the setting "ads.mode" is read from GAME_ADS_MODE
    LocalAdOverlay::Texts adTexts;

    // Hands each part to the module that uses it: Device, Settings, LocalAdOverlay.
    static void Apply(const AppConfig& config);
};

}  // namespace eng
