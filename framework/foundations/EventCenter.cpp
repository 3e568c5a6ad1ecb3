/*
 * Holds the event bus's shared tables and does the type-erased half of its work, while the
 * header's templates wrap callbacks in typed entries and call them. Add stamps an entry with its
 * owner, key and liveness flag and appends it to the event's chain. A broadcast walks a copy made
 * by Snapshot, so chains may change under it. RemoveAllOf reaches entries in such copies through
 * the flag alone.
 */
#include "framework/foundations/EventCenter.h"

#include <map>
#include <unordered_map>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

struct EventCenter::Tables {
    struct Chain {
        Shape shape;
        std::vector<std::shared_ptr<EntryBase>> entries;
    };
    // An event is present while its chain holds at least one callback.
    std::map<EventName, Chain> events;
    // One liveness flag per owner, shared by its entries; dropped when the owner is removed.
    std::unordered_map<const void*, std::weak_ptr<bool>> owners;
};

EventCenter::Tables& EventCenter::State() {
    static Tables tables;
    return tables;
}

void EventCenter::Add(EventName eventType, const Shape& shape, const void* owner, int key,
                      std::shared_ptr<EntryBase> entry) {
    if (!owner) throw EventCenterError("EventCenter::AddListener: a callback needs an owner (pass this)");
    Tables& t = State();
    auto it = t.events.find(eventType);
    // Both throws come before the first write, so a refused callback leaves the tables as they
    // were.
    if (it != t.events.end() && !it->second.entries.empty() && it->second.shape.type != shape.type) {
        throw EventCenterError(
            eng::Format("尝试为事件{0}添加不同类型的委托，当前事件所对应委托是{1}，要添加的委托类型为{2}",
                        ToString(eventType), it->second.shape.name(), shape.name()));
    }
    // The map holds the flag weakly and only entries own it, so lock() is null for a new owner or
    // once the last entry is gone. An address reused after RemoveAllOf gets a fresh flag, which
    // keeps the old owner's entries dead.
    std::shared_ptr<bool> alive = t.owners[owner].lock();
    if (!alive) {
        alive = std::make_shared<bool>(true);
        t.owners[owner] = alive;
    }
    entry->owner = owner;
    entry->key = key;
    entry->alive = std::move(alive);
    if (it == t.events.end()) it = t.events.emplace(eventType, Tables::Chain{shape, {}}).first;
    it->second.shape = shape;
    it->second.entries.push_back(std::move(entry));
}

void EventCenter::Remove(EventName eventType, const Shape& shape, const void* owner, int key) {
    Tables& t = State();
    const auto it = t.events.find(eventType);
    if (it == t.events.end()) {
        eng::log::Warning(eng::Format("移除监听错误：没有事件码{0}", ToString(eventType)));
        return;
    }
    auto& entries = it->second.entries;
    if (entries.empty()) {
        eng::log::Warning(eng::Format("移除监听错误：事件{0}没有对应的委托", ToString(eventType)));
        return;
    }
    if (it->second.shape.type != shape.type) {
        throw EventCenterError(eng::Format(
            "移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}",
            ToString(eventType), it->second.shape.name(), shape.name()));
    }
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if ((*e)->owner == owner && (*e)->key == key) {
            // A reverse iterator's base() lies one element further on, hence std::next: for the
            // last of two entries, base() is end() and std::next(e).base() is that entry.
            entries.erase(std::next(e).base());
            break;
        }
    }
    // Dropping the empty chain lets the event take another shape later.
    if (entries.empty()) t.events.erase(it);
    // A running broadcast's copy can still hold the flag; the slot then stays and a new callback
    // shares that flag.
    const auto o = t.owners.find(owner);
    if (o != t.owners.end() && o->second.expired()) t.owners.erase(o);
}

std::vector<std::shared_ptr<EventCenter::EntryBase>> EventCenter::Snapshot(EventName eventType,
                                                                           const Shape& shape) {
    Tables& t = State();
    const auto it = t.events.find(eventType);
    if (it == t.events.end()) return {};
    if (it->second.entries.empty() || it->second.shape.type != shape.type)
        throw EventCenterError(eng::Format("广播事件错误：事件{0}对应的委托有不同类型", ToString(eventType)));
    return it->second.entries;
}

void EventCenter::RemoveAllOf(const void* owner) {
    Tables& t = State();
    const auto o = t.owners.find(owner);
    if (o == t.owners.end()) return;
    // Cleared before the entries go, since a running broadcast tests it before each call.
    if (const auto alive = o->second.lock()) *alive = false;
    t.owners.erase(o);
    for (auto it = t.events.begin(); it != t.events.end();) {
        auto& entries = it->second.entries;
        std::erase_if(entries, [owner](const std::shared_ptr<EntryBase>& e) { return e->owner == owner; });
        it = entries.empty() ? t.events.erase(it) : std::next(it);
    }
}

bool EventCenter::HasEvent(EventName eventType) {
    return State().events.count(eventType) != 0;
}

size_t EventCenter::ListenerCount(EventName eventType) {
    const auto it = State().events.find(eventType);
    return it == State().events.end() ? 0 : it->second.entries.size();
}
