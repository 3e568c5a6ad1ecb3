#pragma once
// The desktop's language: the locale named by LC_ALL, then LC_MESSAGES, then LANG (the first that is set and
// is not "C" or "POSIX"), else SDL's preferred locale. "zh_TW", "zh_HK", "zh_MO" and any "Hant" read as
// traditional Chinese (Device::ParseLanguage).
#include <string>

#include "engine/platform/Device.h"

namespace eng {

class SystemLocale {
  public:
    static std::string Name();
    static SystemLanguage Detect();
};

}  // namespace eng
