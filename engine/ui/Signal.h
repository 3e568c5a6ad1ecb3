#pragma once
// A list of listeners with ids, as buttons and toggles carry them (onClick, onValueChanged).
//  - Listeners run in the order they were added.
//  - The chain is fixed when Invoke starts: a listener added during the call runs from the next call on; a
//    listener removed during the call (and not yet run) does not run.
//  - A listener can be tied to an owner object: once the owner is destroyed it never runs again.
//  - An exception from a listener ends that call (the rest do not run) and propagates to the dispatcher,
//  which
//    catches and logs it (EventSystem guards every handler).
//  - Copying a Signal (a cloned button) copies no listeners: runtime listeners belong to the original.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

using ListenerId = uint64_t;

template <class... Args>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // Returns an id for RemoveListener (never 0).
    ListenerId AddListener(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        auto s = std::make_shared<Slot>();
        s->id = nextId_++;
        s->fn = std::move(fn);
        if (owner) {
            s->owner = owner->Life();
            s->owned = true;
        }
        slots_.push_back(std::move(s));
        return slots_.back()->id;
    }
    // False when no listener has this id (already removed, or 0).
    bool RemoveListener(ListenerId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                slots_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    // Listeners that would run now (owners alive).
    int listenerCount() const {
        int n = 0;
        for (auto& s : slots_)
            if (s->Live()) ++n;
        return n;
    }
    void Invoke(Args... args) {
        auto chain = slots_;  // shared: a listener that removes itself is not freed while it runs
        for (auto& s : chain)
            if (s->Live() && s->fn) s->fn(args...);
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return s->owned && !s->Live(); });
    }

  private:
    struct Slot {
        ListenerId id = 0;
        std::function<void(Args...)> fn;
        std::weak_ptr<ObjectLife> owner;
        bool owned = false;
        bool removed = false;
        bool Live() const {
            if (removed) return false;
            if (!owned) return true;
            auto l = owner.lock();
            return l && l->alive;
        }
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId nextId_ = 1;
};

}  // namespace eng
