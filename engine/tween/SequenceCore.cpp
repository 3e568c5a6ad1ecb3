/*
 * Plays child tweens and callbacks from a list of timed entries. The list can be edited until the
 * first update; Capture then sorts it, Render turns loop time into a timeline position, and Goto
 * walks the entries to that position. Children do not advance on their own: Goto seeks them to an
 * absolute local time, which also lets one sequence sit inside another.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace eng {

namespace {
float Sane(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.f;
}
}  // namespace

bool SequenceCore::Place(float at, const std::shared_ptr<TweenCore>& t, const char* what) {
    std::string w = what;
    if (updated || started) {
        log::Error(w + ": the sequence has already started; build it before its first update");
        return false;
    }
    if (!t || t->killed) {
        log::Error(w + ": the tween is empty or already killed");
        return false;
    }
    if (t.get() == this) {
        log::Error(w + ": a sequence cannot contain itself");
        return false;
    }
    if (t->nested) {
        log::Error(w + ": the tween is already in a sequence");
        return false;
    }
    if (t->updated || t->started) {
        log::Error(w + ": the tween has already started; put it in the sequence in the call that makes it");
        return false;
    }
    if (t->loops < 0) {
        log::Warning(w + ": an endless tween inside a sequence plays once");
        t->loops = 1;
    }
    // From here on the child ignores Advance and its own handle's Kill; just this sequence moves
    // it.
    t->nested = true;
    at = Sane(at);
    entries_.push_back({at, t, {}, false});
    lastPlacedAt = at;
    // Span counts the delay and all loops: at 0.5, a delay of 0.1 and three loops of 0.2 end at
    // 1.2. It is measured now, so later changes to the child do not move the end.
    duration = std::max(duration, at + t->Span());
    if (!target) target = t->target;
    return true;
}

void SequenceCore::PlaceCallback(float at, std::function<void()> cb) {
    if (updated || started) {
        log::Error("Sequence callback: the sequence has already started; build it before its first update");
        return;
    }
    at = Sane(at);
    entries_.push_back({at, nullptr, std::move(cb), false});
    duration = std::max(duration, at);
}

void SequenceCore::Shift(float seconds) {
    if (updated || started) {
        log::Error(
            "Sequence.PrependInterval: the sequence has already started; build it before its first update");
        return;
    }
    seconds = Sane(seconds);
    for (auto& e : entries_) e.at += seconds;
    lastPlacedAt += seconds;
    duration += seconds;
}

void SequenceCore::Capture() {
    // Goto stops at the first entry still ahead, so it needs time order. The stable sort keeps
    // entries with equal times in the order they were added.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

void SequenceCore::ResetCallbacks() {
    for (auto& e : entries_) e.fired = false;
}

void SequenceCore::Render(float elapsed, int loop) {
    const bool reversed = loopType == LoopType::Yoyo && (loop & 1);
    if (loop != lastLoop_) {
        if (loopType != LoopType::Yoyo) {
            Goto(0, false);  // a new loop starts from the children's start values
            if (killed) return;
            // Goto(0) rearms just callbacks later than 0; this also rearms those placed at 0
            // itself.
            ResetCallbacks();
        } else if (!reversed) {
            ResetCallbacks();
        }
        lastLoop_ = loop;
    }
    const float pos = reversed ? duration - elapsed : elapsed;
    // An equal position counts as forward, so the very first render at 0 still starts the entries
    // placed there.
    Goto(pos, pos >= lastPos_);
}

void SequenceCore::RenderStart() {
    Goto(0, false);
}

void SequenceCore::Goto(float pos, bool forward) {
    if (forward) {
        // At the end of the timeline every child is at its end: pos - at can fall a hair short in float, and
        // the child would stop just before its end value.
        const bool atEnd = pos >= duration;
        for (auto& e : entries_) {
            // Any child or callback may kill the sequence, so this is checked before each entry.
            if (killed) return;
            if (pos < e.at) break;
            if (e.tween) {
                const float local = atEnd ? e.tween->Span() : std::min(pos - e.at, e.tween->Span());
                // A completed child is skipped, so its OnUpdate and OnComplete do not run again on
                // later frames.
                if (!e.tween->complete && !e.tween->killed) e.tween->Seek(local, true);
            } else if (!e.fired) {
                e.fired = true;
                Fire(e.callback, "sequence callback");
            }
        }
    } else {
        // Goes back in reverse order, so that when two children drive the same value, the earlier
        // one writes last and its start value remains.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            auto& e = *it;
            if (e.tween) {
                float local = std::clamp(pos - e.at, 0.f, e.tween->Span());
                // For a child at 1 with a span of 0.5, position 1.2 seeks to 0.2 and position 0.8
                // to 0. Children not yet started, or already at or before that point, are left
                // alone.
                if (e.tween->started && !e.tween->killed && local < e.tween->lastLocal)
                    e.tween->Seek(local, false);
            } else if (pos < e.at) {
                e.fired = false;
            }
        }
    }
    lastPos_ = pos;
}

void SequenceCore::OnKilled() {
    // Die rather than Kill: children end without their OnKill callbacks.
    for (auto& e : entries_)
        if (e.tween) e.tween->Die();
}

}  // namespace eng
