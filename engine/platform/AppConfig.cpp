/*
 * Spreads one config object over the static setters of three modules; calling it again sets every
 * value anew, empty ones included.
 */
#include "engine/platform/AppConfig.h"

#include "engine/base/Settings.h"
#include "engine/platform/Device.h"

namespace eng {

void AppConfig::Apply(const AppConfig& config) {
    Device::SetAppId(config.appId);
    Device::SetAppVersion(config.appVersion);
    Settings::SetEnvironmentPrefix(config.environmentPrefix);
    LocalAdOverlay::SetTexts(config.adTexts);
}

}  // namespace eng
