#pragma once
// The event bus: per EventName a chain of callbacks of one shape, called synchronously in the order they were
// added. A callback belongs to an owner (any object address) and is told apart from the owner's other
// callbacks on the same event by an optional key; two callbacks are equal when owner and key are equal.
//
//   EventCenter::AddListener<int, int>(EventName::ProfitLevelUp, this, [this](int id, int n) { ... });
//   EventCenter::Broadcast(EventName::ProfitLevelUp, id, n);
//   EventCenter::RemoveListener<int, int>(EventName::ProfitLevelUp, this);
//   ~Panel() { EventCenter::RemoveAllOf(this); }
//
// A broadcast calls the chain as it stood when the broadcast started (callbacks removed meanwhile are still
// called, callbacks added meanwhile are not), except that an owner gone through RemoveAllOf is never called
// again. An exception thrown by a callback ends the broadcast there.
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/foundations/CallBack.h"
#include "framework/foundations/EventCenterError.h"
#include "framework/foundations/EventName.h"

class EventCenter {
  public:
    // Throws EventCenterError ("尝试为事件…添加不同类型的委托…") when the event's chain holds another shape,
    // and when owner is null (every callback needs an owner to be removed by).
    template <class... A>
    static void AddListener(EventName eventType, const void* owner,
                            std::type_identity_t<CallBack<A...>> callBack, int key = 0) {
        auto entry = std::make_shared<Entry<A...>>();
        entry->fn = std::move(callBack);
        Add(eventType, Shape::Of<A...>(), owner, key, std::move(entry));
    }

    // Removes the last callback of this owner and key. Logs when the event has no listeners; throws
    // EventCenterError when the chain holds another shape.
    template <class... A>
    static void RemoveListener(EventName eventType, const void* owner, int key = 0) {
        Remove(eventType, Shape::Of<A...>(), owner, key);
    }

    // The shape is the argument types as passed (decayed): pass int, BigNum::Value or the enum itself.
    // Throws EventCenterError ("广播事件错误：…") when the chain holds another shape.
    template <class... Args>
    static void Broadcast(EventName eventType, const Args&... args) {
        using E = Entry<std::decay_t<Args>...>;
        const std::vector<std::shared_ptr<EntryBase>> chain =
            Snapshot(eventType, Shape::Of<std::decay_t<Args>...>());
        for (const auto& entry : chain)
            if (*entry->alive) static_cast<E&>(*entry).fn(args...);
    }

    // Removes every callback of the owner from every event; they are not called even by a broadcast already
    // running. Call it from the destructor of every listener.
    static void RemoveAllOf(const void* owner);

    static bool HasEvent(EventName eventType);
    static size_t ListenerCount(EventName eventType);

  private:
    struct Shape {
        std::type_index type;
        std::string (*name)();
        template <class... A>
        static Shape Of() {
            return {std::type_index(typeid(std::tuple<A...>)), &CallBackShapeName<A...>};
        }
    };
    struct EntryBase {
        virtual ~EntryBase() = default;
        const void* owner = nullptr;
        int key = 0;
        std::shared_ptr<bool> alive;  // shared by all entries of one owner; false once the owner is removed
    };
    template <class... A>
    struct Entry final : EntryBase {
        CallBack<A...> fn;
    };

    struct Tables;
    static Tables& State();
    static void Add(EventName eventType, const Shape& shape, const void* owner, int key,
                    std::shared_ptr<EntryBase> entry);
    static void Remove(EventName eventType, const Shape& shape, const void* owner, int key);
    static std::vector<std::shared_ptr<EntryBase>> Snapshot(EventName eventType, const Shape& shape);
};
