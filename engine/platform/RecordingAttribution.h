#pragma once
// An attribution service that records every call (service "attribution"):
//   SetDevKey, Init    name "set" (the key is never kept; "" when none was given)
//   SetAppId           name = the app id
//   SetCollection      name "imei" / "androidId", properties {"collect": bool}
//   Start              name ""
//   SendEvent          name = the event, properties = its string values
#include "engine/platform/CallRecorder.h"
#include "engine/platform/IAttribution.h"

namespace eng {

class RecordingAttribution final : public IAttribution, public CallRecorder {
  public:
    RecordingAttribution() : CallRecorder("attribution") {}
    void SetDevKey(const std::string& devKey) override;
    void SetAppId(const std::string& appId) override;
    void SetCollection(Collection what, bool collect) override;
    void Init(const std::string& devKey) override;
    void Start() override;
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) override;
};

}  // namespace eng
