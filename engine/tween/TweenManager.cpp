#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/tween/TweenCore.h"

namespace eng {

TweenManager::~TweenManager() = default;

void TweenManager::OnPhase(Phase phase, float dt) {
    if (phase == Phase::Tweens) Update(dt);
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    Tween handle(core);
    pending_.push_back(std::move(core));
    return handle;
}

void TweenManager::Update(float dt) {
    if (updating_) {
        log::Error("TweenManager::Update: called from inside a tween update; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    updating_ = true;
    // Tweens made since the last update join now; tweens made by callbacks below wait in pending_.
    for (auto& p : pending_)
        if (!p->killed && !p->nested) active_.push_back(std::move(p));
    pending_.clear();
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore& t = *active_[i];
        try {
            t.Advance(dt);
        } catch (const std::exception& e) {
            log::Error(std::string("tween update failed, tween killed: ") + e.what());
            t.Die();
        } catch (...) {
            log::Error("tween update failed, tween killed");
            t.Die();
        }
    }
    std::erase_if(active_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
    updating_ = false;
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Collect(const void* target) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    if (!target) return out;
    for (const auto* list : {&active_, &pending_})
        for (const auto& t : *list)
            if (t->target == target && !t->killed && !t->nested) out.push_back(t);
    return out;
}

int TweenManager::KillAll(const void* target, bool complete) {
    // Collected first: completion callbacks may add or kill tweens while we go.
    auto list = Collect(target);
    for (auto& t : list) t->Kill(complete);
    return static_cast<int>(list.size());
}

int TweenManager::Rewind(const void* target) {
    auto list = Collect(target);
    // The latest started goes back first, so the start value of the earliest one is what remains; tweens that
    // never started (still in their delay) have nothing to put back.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->startSerial > b->startSerial; });
    for (auto& t : list) t->RewindAndKill();
    return static_cast<int>(list.size());
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&active_, &pending_})
        for (const auto& t : *list)
            if (!t->killed && !t->nested) ++n;
    return n;
}

}  // namespace eng
