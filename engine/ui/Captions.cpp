/*
 * Keeps one process-wide table from written caption to converted caption, filled by pairing two
 * JSON lists by index. Use clears the table before loading, so a failed load leaves it empty, and
 * Shown then returns its input unchanged.
 */
#include "engine/ui/Captions.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

struct State {
    std::string language{Captions::kWritten};
    // The transparent std::less<> lets Shown search with a string_view without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> shown;  // written -> converted
};

State& TheState() {
    static State state;
    return state;
}

// The list of a language, or nothing (with the reason) when it cannot be read.
bool ReadList(std::string_view language, nlohmann::json& out, std::string& why) {
    const std::string path = std::string(Captions::kFolder) + std::string(language);
    const std::optional<std::string> text = Resources::TryLoadText(path);
    if (!text) {
        why = "no file " + path + ".json";
        return false;
    }
    try {
        out = JsonFields::Parse(*text, path + ".json");
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    if (!out.is_array()) {
        why = path + ".json is not a list of texts";
        return false;
    }
    return true;
}

}  // namespace

void Captions::Use(std::string_view language) {
    Reset();
    if (language == kWritten) return;
    State& s = TheState();
    nlohmann::json written, converted;
    std::string why;
    // The || stops at the first list that fails, so why holds that list's reason.
    if (!ReadList(kWritten, written, why) || !ReadList(language, converted, why)) {
        log::Warning("template captions are shown as written: " + why);
        return;
    }
    // Entry i of one list belongs to entry i of the other, so with unequal lengths captions could
    // get a neighbour's text.
    if (written.size() != converted.size()) {
        log::Warning("template captions are shown as written: the lists of " + std::string(kWritten) +
                     " and " + std::string(language) + " differ in length");
        return;
    }
    // Pairs with a non-string on either side are skipped; for a repeated written caption, emplace
    // keeps the first conversion.
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i].is_string() && converted[i].is_string())
            s.shown.emplace(written[i].get<std::string>(), converted[i].get<std::string>());
    // Set last, so after any early return language() still reports kWritten.
    s.language = language;
}

std::string Captions::Shown(std::string_view written) {
    const State& s = TheState();
    auto it = s.shown.find(written);
    return it == s.shown.end() ? std::string(written) : it->second;
}

const std::string& Captions::language() {
    return TheState().language;
}

void Captions::Reset() {
    TheState() = State{};
}

}  // namespace eng
