#pragma once
// The install-attribution service of this build: nothing leaves the device, every call is appended to the
// event log (service "attribution"), in the same shape as the recording fake:
//   SetDevKey, Init    name "set" ("" when no key was given): the key itself is never kept, logged or written
//   SetAppId           name = the app id
//   SetCollection      name "imei" / "androidId", properties {"collect": bool}
//   Start              name ""
//   SendEvent          name = the event, properties = its string values
// Without a log the calls are dropped. A dev key that is not 22 letters and digits is reported (without its
// value) as a warning; the service runs with or without a key.
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/platform/IAttribution.h"

namespace eng {

class EventLog;

class LocalAttribution final : public IAttribution {
  public:
    // `log` may be null; it must outlive this service.
    explicit LocalAttribution(EventLog* log = nullptr) : log_(log) {}

    void SetDevKey(const std::string& devKey) override;
    void SetAppId(const std::string& appId) override;
    void SetCollection(Collection what, bool collect) override;
    void Init(const std::string& devKey) override;
    void Start() override;
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) override;

    bool hasDevKey() const { return hasDevKey_; }
    bool initialised() const { return initialised_; }
    bool started() const { return started_; }
    const std::string& appId() const { return appId_; }
    bool collects(Collection what) const {
        return what == Collection::Imei ? collectImei_ : collectAndroidId_;
    }

    // 22 ASCII letters and digits.
    static bool IsWellFormedDevKey(std::string_view key);

  private:
    void Write(std::string call, std::string name, nlohmann::json properties = nlohmann::json::object());
    void CheckKey(const std::string& devKey);
    EventLog* log_;
    bool hasDevKey_ = false;
    bool initialised_ = false;
    bool started_ = false;
    bool collectImei_ = true;
    bool collectAndroidId_ = true;
    bool warnedKey_ = false;
    std::string appId_;
};

}  // namespace eng
