#pragma once
// Finds the CJK font the game draws with (WenQuanYi Micro Hei, Debian package fonts-wqy-microhei):
//   1. the setting "font.path" (or its environment variable, <prefix>FONT_PATH), when that file exists;
//   2. what fontconfig (fc-match) gives for "WenQuanYi Micro Hei", when it is that font's file;
//   3. the Debian path /usr/share/fonts/truetype/wqy/wqy-microhei.ttc.
// Returns "" when none exists (text then draws nothing and one error says how to install the font).
#include <string>

namespace eng {

class FontFile {
  public:
    static std::string Locate();
    static constexpr const char* kSetting = "font.path";
    static constexpr const char* kDebianPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

}  // namespace eng
