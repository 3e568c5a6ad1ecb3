/*
 * Edits a sequence's timeline through its weak handle. Each building call locks the core with
 * Build, which logs and yields null for a dead handle, then leaves the placing to SequenceCore.
 * The handle is returned even when a step was refused, so a chain goes on with its remaining
 * calls.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/tween/SequenceCore.h"

namespace eng {

std::shared_ptr<SequenceCore> Sequence::Build(const char* what) const {
    // The cast is unchecked, so the handle must have been made around a SequenceCore.
    auto c = std::static_pointer_cast<SequenceCore>(Lock());
    if (!c || c->killed) {
        log::Error(std::string(what) + ": the sequence is empty or already killed");
        return nullptr;
    }
    return c;
}

Sequence Sequence::Append(Tween t) {
    if (auto c = Build("Sequence.Append")) c->Place(c->duration, CoreOf(t), "Sequence.Append");
    return *this;
}

Sequence Sequence::Join(Tween t) {
    // Uses the start of the last placed tween, not its end; intervals and callbacks added since
    // then do not move that point.
    if (auto c = Build("Sequence.Join")) c->Place(c->lastPlacedAt, CoreOf(t), "Sequence.Join");
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween t) {
    if (auto c = Build("Sequence.Insert")) c->Place(atSeconds, CoreOf(t), "Sequence.Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (auto c = Build("Sequence.AppendInterval")) {
        // An interval adds no entry and just moves the end, so the started check made by Place has
        // to be repeated here.
        if (c->updated || c->started)
            log::Error(
                "Sequence.AppendInterval: the sequence has already started; build it before its first "
                "update");
        else if (std::isfinite(seconds) && seconds > 0)
            c->duration += seconds;
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (auto c = Build("Sequence.PrependInterval")) c->Shift(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> cb) {
    if (auto c = Build("Sequence.AppendCallback")) c->PlaceCallback(c->duration, std::move(cb));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> cb) {
    if (auto c = Build("Sequence.InsertCallback")) c->PlaceCallback(atSeconds, std::move(cb));
    return *this;
}

float Sequence::Duration() const {
    auto c = Lock();
    return c ? c->duration : 0.f;
}

}  // namespace eng
