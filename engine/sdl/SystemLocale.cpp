/*
 * Finds the user's locale name from the environment or, failing that, from SDL, and Detect turns
 * that name into a SystemLanguage.
 */
#include "engine/sdl/SystemLocale.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {

std::string SystemLocale::Name() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string s(v);
        // Skips the neutral locales, including forms with an encoding such as "C.UTF-8", and moves
        // on to the next variable.
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        return s;
    }
    std::string out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
        SDL_free(list);
    }
    return out;
}

SystemLanguage SystemLocale::Detect() {
    return Device::ParseLanguage(Name());
}

}  // namespace eng
