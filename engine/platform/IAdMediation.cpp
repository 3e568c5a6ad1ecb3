/*
 * Carries ad events from a service client to the game's handlers. An implementation calls Deliver,
 * which posts a closure to the engine; the closure picks the handler by event type when it runs,
 * not when it is queued.
 */
#include "engine/platform/IAdMediation.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace eng {

// The number is never read; only the pointer's lifetime matters, as it ends with this object.
IAdMediation::IAdMediation() : alive_(std::make_shared<int>(0)) {}
IAdMediation::~IAdMediation() = default;

const char* IAdMediation::EventName(AdEventType type) {
    switch (type) {
        case AdEventType::Reward:
            return "reward";
        case AdEventType::Shown:
            return "shown";
        case AdEventType::Closed:
            return "closed";
        case AdEventType::Failed:
            return "failed";
        case AdEventType::Clicked:
            return "clicked";
    }
    return "?";
}

void IAdMediation::Deliver(AdEvent event) {
    if (!Engine::HasCurrent()) {
        log::Warning(std::string("ad event \"") + EventName(event.type) + "\" dropped: no engine is running");
        return;
    }
    // A weak pointer lets the closure notice that the client is gone without prolonging alive_.
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([this, alive, event = std::move(event)] {
        // Must precede any use of callbacks, since this may already be destroyed.
        if (alive.expired()) return;
        AdCallback* slot = nullptr;
        switch (event.type) {
            case AdEventType::Reward:
                slot = &callbacks.onReward;
                break;
            case AdEventType::Shown:
                slot = &callbacks.onShown;
                break;
            case AdEventType::Closed:
                slot = &callbacks.onClosed;
                break;
            case AdEventType::Failed:
                slot = &callbacks.onFailed;
                break;
            case AdEventType::Clicked:
                slot = &callbacks.onClicked;
                break;
        }
        // A copy: the handler may replace itself while it runs, which would destroy the running closure.
        AdCallback handler = slot ? *slot : AdCallback{};
        // An event without a handler is skipped silently.
        if (handler) handler(event);
    });
}

}  // namespace eng
