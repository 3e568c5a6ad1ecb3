#pragma once
// The command line of idlegame (fixed: tools and tests drive it):
//   --headless                 no window, no audio device; frames as fast as possible with a fixed step
//   --dt S                     fixed frame step in seconds (default 1/60 headless; the window uses real time)
//   --frames N | --seconds S   run that many frames or seconds of game time, then quit as a closed window
//   does
//   --save FILE                the preference store (default $XDG_DATA_HOME/idlegame/save.db)
//   --assets DIR               the asset root (default: the built assets next to the executable)
//   --clock "YYYY-MM-DD HH:MM:SS"   the device's local clock at start (headless: it moves with game time)
//   --lang zh-Hans|zh-Hant|en  --device WxH@DPI  --seed N
//   --ads fill|nofill|noreward --events FILE  --script FILE  --shot FILE
//   --dev-give-money           shows the developer's gold-and-diamonds button on the main screen
//   --layout-check             a script's every shot also runs the layout check (as `check` does)
//   --help
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/platform/Device.h"

class OptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::optional<float> dt;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string savePath;   // "" = the default
    std::string assetsDir;  // "" = the default
    std::optional<eng::DateTime> clock;
    std::optional<eng::SystemLanguage> language;
    int deviceWidth = 1080, deviceHeight = 1920;
    float deviceDpi = 440;
    std::optional<uint64_t> seed;
    std::string ads;  // "" = not given
    std::string eventsPath;
    std::string scriptPath;
    std::string shotPath;
    bool devGiveMoney = false;
    bool layoutCheck = false;

    // Throws OptionError naming the option and what is wrong with it.
    static AppOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // The default save file: $XDG_DATA_HOME/idlegame/save.db, else ~/.local/share/idlegame/save.db, else
    // ./save.db when no home is known.
    static std::string DefaultSavePath();
    // The built assets beside the executable: <exe dir>/../assets (build/<preset>/app/idlegame).
    static std::string DefaultAssetsDir();
    // "zh-Hans", "zh-Hant" or "en" (Other reads as "en").
    static const char* LanguageTag(eng::SystemLanguage language);
};
