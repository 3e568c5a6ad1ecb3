/*
 * Holds the simulated device's values in one shared state object that the static getters and
 * setters read and write. Nothing is locked, so all access belongs on one thread. ParseLanguage
 * and LanguageName stand apart: they work on their argument alone and leave the stored language
 * untouched.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace eng {

namespace {

struct DeviceState {
    int width = 1080;
    int height = 1920;
    float dpi = 440;
    SystemLanguage language = SystemLanguage::ChineseSimplified;
    std::string platform = "Headless";
    std::string appId;
    std::string appVersion;
    bool keepAwake = false;
};

// The object is built on first use, so it is ready even when another file's static initialiser
// calls a setter.
DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

int Device::screenWidth() {
    return State().width;
}
int Device::screenHeight() {
    return State().height;
}
float Device::dpi() {
    return State().dpi;
}
SystemLanguage Device::systemLanguage() {
    return State().language;
}
// This and the two getters below return references into the state, so a caller holding one sees
// later changes, including a Reset.
const std::string& Device::platform() {
    return State().platform;
}
const std::string& Device::appId() {
    return State().appId;
}
const std::string& Device::appVersion() {
    return State().appVersion;
}
bool Device::keepAwake() {
    return State().keepAwake;
}

void Device::SetScreen(int widthPixels, int heightPixels, float dpi) {
    DeviceState& s = State();
    s.width = widthPixels < 1 ? 1 : widthPixels;
    s.height = heightPixels < 1 ? 1 : heightPixels;
    // The isfinite test is needed for infinity, which would pass dpi > 0.
    s.dpi = (std::isfinite(dpi) && dpi > 0) ? dpi : 0;
}

void Device::SetSystemLanguage(SystemLanguage language) {
    State().language = language;
}
void Device::SetPlatform(std::string name) {
    State().platform = std::move(name);
}
void Device::SetAppId(std::string id) {
    State().appId = std::move(id);
}
void Device::SetAppVersion(std::string version) {
    State().appVersion = std::move(version);
}
void Device::SetKeepAwake(bool on) {
    State().keepAwake = on;
}
void Device::Reset() {
    // Assigning a fresh object also empties the app id and version, which must then be handed over
    // again.
    State() = DeviceState{};
}

SystemLanguage Device::ParseLanguage(std::string_view locale) {
    // Drop the encoding and modifier, then split into lower-case parts: "zh-Hant-TW" -> zh, hant, tw.
    const size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    // Starting with one empty part keeps parts[0] valid for an empty locale, which ends up as
    // Other.
    std::vector<std::string> parts(1);
    for (char c : locale) {
        if (c == '_' || c == '-') {
            parts.emplace_back();
        } else {
            // The cast matters because tolower is undefined for negative char values, which
            // non-ASCII bytes can be.
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (parts[0] == "en") return SystemLanguage::English;
    if (parts[0] != "zh") return SystemLanguage::Other;
    // Every part after the language is searched, whatever its position: "zh-Hant-CN" is
    // traditional through "hant", while "zh_SG" matches nothing and falls through to simplified.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
}

const char* Device::LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Other:
            return "Other";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Other";
}

}  // namespace eng
