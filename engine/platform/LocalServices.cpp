/*
 * Owns the local services and connects them to the global Services registry. FromSettings turns
 * settings into options, the constructor builds and installs from them, and the destructor undoes
 * the installation. LoadEnvironment has to run before FromSettings for environment values to
 * count.
 */
#include "engine/platform/LocalServices.h"

#include <filesystem>
#include <stdexcept>

#include "engine/base/Settings.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/Services.h"

namespace eng {

// log_ is declared first, so it is built before the two services that take its raw pointer and is
// destroyed after them.
LocalServices::LocalServices(const LocalServicesOptions& options)
    : log_(options.eventsPath.empty() ? nullptr : std::make_unique<EventLog>(options.eventsPath)),
      ads_(std::make_unique<LocalAdMediation>(options.adsMode)),
      analytics_(std::make_unique<LocalAnalytics>(log_.get())),
      attribution_(std::make_unique<LocalAttribution>(log_.get())) {
    Services::SetAds(ads_.get());
    Services::SetAnalytics(analytics_.get());
    Services::SetAttribution(attribution_.get());
}

LocalServices::~LocalServices() {
    // Services holds whatever was installed last, so the address is compared first; a service
    // installed later by someone else stays in place.
    if (&Services::Ads() == ads_.get()) Services::SetAds(nullptr);
    if (&Services::Analytics() == analytics_.get()) Services::SetAnalytics(nullptr);
    if (&Services::Attribution() == attribution_.get()) Services::SetAttribution(nullptr);
}

void LocalServices::LoadEnvironment() {
    Settings::LoadEnvironment({kAdsModeKey, kEventsFileKey, kAppKeyKey, kDevKeyKey});
}

LocalServicesOptions LocalServices::FromSettings(const std::string& savePath) {
    LocalServicesOptions o;
    const std::string mode = Settings::Get(kAdsModeKey, "fill");
    const auto parsed = LocalAdMediation::ParseMode(mode);
    // A misspelt mode stops here with an exception instead of quietly falling back to "fill",
    // which applies only when the setting is absent.
    if (!parsed)
        throw std::invalid_argument(std::string("setting ") + kAdsModeKey +
                                    " must be fill, nofill or noreward, not \"" + mode + "\"");
    o.adsMode = *parsed;
    o.eventsPath = Settings::Get(kEventsFileKey, DefaultEventsPath(savePath));
    return o;
}

std::string LocalServices::DefaultEventsPath(const std::string& savePath) {
    // "saves/game.json" gives "saves/events.jsonl"; a bare "game.json" has an empty parent and
    // gives "events.jsonl".
    return (std::filesystem::path(savePath).parent_path() / kEventsFileName).string();
}

}  // namespace eng
