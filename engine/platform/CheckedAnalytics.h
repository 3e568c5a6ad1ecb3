#pragma once
// The analytics calls as every service of this build keeps them, with the argument checks they share:
//   EnableAutoTrack                       name ""
//   SetUserProperty / ...Once / Add...    name = the property, properties {"value": v}
//   Track                                 name = the event, properties = the event's properties
// AddUserProperty with a value that is not a number, and Track with properties that are neither null nor a
// JSON object, are the caller's mistakes: each is logged as an error; the property is kept as given, the
// event goes on with no properties. A service says only where a checked call goes (Keep).
#include <string>

#include "engine/platform/IAnalytics.h"

namespace eng {

class CheckedAnalytics : public IAnalytics {
  public:
    void EnableAutoTrack() final;
    void SetUserProperty(const std::string& name, const nlohmann::json& value) final;
    void SetUserPropertyOnce(const std::string& name, const nlohmann::json& value) final;
    void AddUserProperty(const std::string& name, const nlohmann::json& value) final;
    void Track(const std::string& eventName, const nlohmann::json& properties) final;

    // Whether EnableAutoTrack was called.
    bool autoTrack() const { return autoTrack_; }

  protected:
    // One checked call; properties is always a JSON object.
    virtual void Keep(std::string call, std::string name, nlohmann::json properties) = 0;

  private:
    bool autoTrack_ = false;
};

}  // namespace eng
