#pragma once
// This game's own details, which the engine is handed at start-up (eng::AppConfig): the app id and version
// the outside services see, the prefix of its environment settings (README "Settings": IDLEGAME_ADS_APPKEY
// ...) and the words of the local stand-in ad. The game harness and the build tools hand over the same.
#include "engine/platform/AppConfig.h"

class Product {
  public:
    static constexpr const char* kWindowTitle = "放置商业大亨";
    static eng::AppConfig Config();
};
