#pragma once
// The simulated device the game runs on: screen size in pixels, density, system language, platform, app id
// and version, and the keep-awake flag. It is separate from any window: a desktop window only shows this
// device. Defaults: 1080 x 1920 pixels at 440 dpi, simplified Chinese, platform "Headless"; the app id and
// version are empty until the app hands them over (AppConfig). Main thread only.
#include <string>
#include <string_view>

namespace eng {

enum class SystemLanguage { ChineseSimplified, ChineseTraditional, English, Other };

class Device {
  public:
    static int screenWidth();
    static int screenHeight();
    static float dpi();
    static SystemLanguage systemLanguage();
    static const std::string& platform();
    static const std::string& appId();
    static const std::string& appVersion();
    // Whether the screen is kept from sleeping (the game turns this on at start).
    static bool keepAwake();

    // Sizes below 1 pixel are raised to 1; a negative or non-finite dpi reads as 0 (a device that reports
    // none).
    static void SetScreen(int widthPixels, int heightPixels, float dpi);
    static void SetSystemLanguage(SystemLanguage language);
    static void SetPlatform(std::string name);
    static void SetAppId(std::string id);
    static void SetAppVersion(std::string version);
    static void SetKeepAwake(bool on);
    // Restores every default.
    static void Reset();

    // Reads a locale name: "zh_TW", "zh_HK", "zh_MO" and any "Hant" script are traditional Chinese; any other
    // "zh"
    // ("zh", "zh_CN", "zh-Hans", "zh_SG.UTF-8") is simplified; "en" with any region is English; the rest is
    // Other. Case, '-' or '_' separators, an encoding (".UTF-8") and a modifier ("@euro") do not matter.
    static SystemLanguage ParseLanguage(std::string_view locale);
    static const char* LanguageName(SystemLanguage language);
};

}  // namespace eng
