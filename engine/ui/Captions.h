#pragma once
// The fixed captions of the templates in the script of the device's language. The build lists every caption
// of every template in Captions/Chinese.json (a JSON list of texts as written, one a line) and converts that
// list line for line into Captions/<language>.json (tools/langconv); Use(language) pairs the two lists, and
// every template "text" read from then on shows its converted form. The written language, and any language
// whose list is missing or does not pair up (a warning), show the captions as written. The fixed captions that
// game code sets go through Shown with a literal, so the build finds and lists them as well.
#include <string>
#include <string_view>

namespace eng {

class Captions {
  public:
    static constexpr std::string_view kWritten = "Chinese";
    static constexpr std::string_view kFolder = "Captions/";
    // Reads the lists under the current resource root.
    static void Use(std::string_view language);
    // The caption as the chosen language shows it (the written one when the list has no other). Game code
    // passes its fixed captions as literals, Shown("领取"): the build lists those too.
    static std::string Shown(std::string_view written);
    static const std::string& language();
    // Back to the captions as written.
    static void Reset();
};

}  // namespace eng
