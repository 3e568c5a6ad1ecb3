#pragma once
// The install-attribution service client: dev key, app id, data-collection switches, start, and named events
// with string values.
#include <map>
#include <string>

namespace eng {

enum class Collection { Imei, AndroidId };

class IAttribution {
  public:
    virtual ~IAttribution() = default;
    // The dev key is a secret: implementations never log it or write it anywhere.
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    // Switches collection of one kind of device identifier on or off.
    virtual void SetCollection(Collection what, bool collect) = 0;
    virtual void Init(const std::string& devKey) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& eventName,
                           const std::map<std::string, std::string>& values) = 0;

    static const char* CollectionName(Collection what) {
        return what == Collection::Imei ? "imei" : "androidId";
    }
};

}  // namespace eng
