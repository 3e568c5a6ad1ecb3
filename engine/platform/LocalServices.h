#pragma once
// The three local services of a played or headless game (ads, analytics, attribution) and the event log they
// write to, installed in Services for as long as this object lives.
//
// Settings (eng::Settings; a settings file, the environment <prefix>ADS_MODE ..., or the command line):
//   "ads.mode"            fill | nofill | noreward (default fill)
//   "events.file"         the event log (default kEventsFileName beside the save file)
//   "ads.appKey"          the ad-mediation app key (8 lowercase hexadecimal characters)
//   "attribution.devKey"  the attribution dev key (22 letters and digits)
// The two keys are secrets: the game hands them to the services, which never log or write them. Without them
// the services run all the same.
#include <memory>
#include <string>

#include "engine/platform/LocalAdMediation.h"

namespace eng {

class EventLog;
class LocalAnalytics;
class LocalAttribution;

struct LocalServicesOptions {
    LocalAdMediation::Mode adsMode = LocalAdMediation::Mode::Fill;
    std::string eventsPath;  // "" = the calls are written nowhere
};

class LocalServices {
  public:
    static constexpr const char* kAdsModeKey = "ads.mode";
    static constexpr const char* kEventsFileKey = "events.file";
    static constexpr const char* kAppKeyKey = "ads.appKey";
    static constexpr const char* kDevKeyKey = "attribution.devKey";
    static constexpr const char* kEventsFileName = "events.jsonl";

    // Creates the services and installs them in Services.
    explicit LocalServices(const LocalServicesOptions& options);
    // Uninstalls those still installed, then frees them.
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    LocalAdMediation& ads() { return *ads_; }
    LocalAnalytics& analytics() { return *analytics_; }
    LocalAttribution& attribution() { return *attribution_; }
    EventLog* eventLog() { return log_.get(); }

    // Copies the four settings above from the environment.
    static void LoadEnvironment();
    // The options the settings ask for. Throws std::invalid_argument naming a bad "ads.mode".
    static LocalServicesOptions FromSettings(const std::string& savePath);
    // kEventsFileName in the folder of the save file (the working folder when it has none).
    static std::string DefaultEventsPath(const std::string& savePath);

  private:
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<LocalAdMediation> ads_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalAttribution> attribution_;
};

}  // namespace eng
