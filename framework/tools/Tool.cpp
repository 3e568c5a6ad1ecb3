/*
 * Builds delays, countdown routines, small tween effects and the canvas fitting used across the
 * game. Delays and effects start tweens and return at once, while the two countdown methods only
 * build a step function that does nothing until a host runs it. Callbacks keep their state in
 * shared objects and hold nodes through Refs, since both can fire long after the call that made
 * them. MatchScreen relies on CheckPad to choose the layout before it stores the canvas size.
 */
#include "framework/tools/Tool.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

namespace {

// A wait must be a real duration; anything else waits one frame.
float SaneSeconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.f;
}

// Tells whether a routine's linked node is gone (an unlinked routine never is).
struct LinkGuard {
    // An empty Ref alone cannot tell a destroyed node from a link that was never given, so the
    // constructor records which case it is.
    explicit LinkGuard(eng::Node* n) : linked(n != nullptr), node(n) {}
    bool Gone() const { return linked && !node; }
    bool linked;
    eng::Ref<eng::Node> node;
};

}  // namespace

eng::Tween Tool::Delay(float delayTime, std::function<void()> callback, eng::Node* link) {
    eng::Tween t = eng::tw::Timer(SaneSeconds(delayTime));
    if (callback) t.OnComplete(std::move(callback));
    if (link) t.SetLink(link);
    return t;
}

void Tool::DelayRepeat(float delayTime, std::function<void()> callback, int repeat, eng::Node* link) {
    eng::Tween t = eng::tw::Timer(SaneSeconds(delayTime));
    t.SetLoops(repeat < 0 ? -1 : repeat, eng::LoopType::Restart);
    if (callback) t.OnStepComplete(std::move(callback));
    if (link) t.SetLink(link);
}

eng::RoutineStep Tool::StartTimeDown(int totalTime, float intervalTime, std::function<void()> updateAction,
                                     std::function<void()> endAction, eng::Node* link) {
    struct State {
        int left;
        bool armed = false;
    };
    // The count lives on the heap because the step is called again for each tick and its copies
    // must share it. It is used up by one run, so build a new step for each start.
    auto st = std::make_shared<State>(State{totalTime});
    const float interval = SaneSeconds(intervalTime);
    LinkGuard guard(link);
    return
        [st, interval, guard, update = std::move(updateAction), end = std::move(endAction)]() -> eng::Wait {
            if (guard.Gone()) return eng::Wait::Done();
            if (!st->armed) {  // the start: only arm the first wait
                st->armed = true;
                return (st->left == -1 || st->left > 0) ? eng::Wait::For(interval) : eng::Wait::Done();
            }
            if (st->left == -1) {
                if (update) update();
                return eng::Wait::For(interval);
            }
            // With totalTime 3 and interval 1, the first call only waits; the ticks at 1, 2 and 3
            // s leave 2, 1 and 0, and the end action follows the third at once.
            st->left -= 1;
            if (update) update();
            // The update may itself have destroyed the linked node, and then the end action must
            // not run.
            if (guard.Gone()) return eng::Wait::Done();
            if (st->left <= 0) {
                if (end) end();
                return eng::Wait::Done();
            }
            return eng::Wait::For(interval);
        };
}

eng::RoutineStep Tool::Timerdown(float timer, std::function<void()> action, eng::Node* link) {
    // Tells the first call, which starts the wait, from the second, which runs the action.
    auto armed = std::make_shared<bool>(false);
    const float wait = SaneSeconds(timer);
    LinkGuard guard(link);
    return [armed, wait, guard, action = std::move(action)]() -> eng::Wait {
        if (guard.Gone()) return eng::Wait::Done();
        if (!*armed) {
            *armed = true;
            return eng::Wait::For(wait);
        }
        if (action) action();
        return eng::Wait::Done();
    };
}

void Tool::ScaleWarn(eng::Node* target, float scaleSize, float scaleTime) {
    if (!target || !target->IsAlive()) {
        eng::log::Error("Tool::ScaleWarn: no target to punch");
        return;
    }
    eng::tw::Rewind(target);
    // Rewinding goes back to where the dropped tween began, which need not be scale 1.
    target->localScale = {1, 1, 1};
    eng::tw::NewSequence()
        .Append(eng::tw::DOScale(target, scaleSize, scaleTime).SetEase(eng::Ease::OutQuad))
        .Append(eng::tw::DOScale(target, 1.f, scaleTime))
        .SetLink(target);
}

void Tool::Warning(eng::CanvasGroup* cg, std::function<void()> action, float initPosy, float movePosy,
                   float moveTime) {
    if (!cg || !cg->IsAlive() || !cg->node()) {
        eng::log::Error("Tool::Warning: no canvas group to fade");
        return;
    }
    eng::Node* n = cg->node();
    // The fade belongs to the canvas group and the move to its node, so a prompt shown again
    // midway has to drop the tweens of both.
    eng::tw::Rewind(cg);
    eng::tw::Rewind(n);
    cg->alpha = 1;
    n->SetLocalPosition({0, initPosy, 0});
    eng::tw::DOLocalMoveY(n, movePosy, moveTime).SetEase(eng::Ease::OutCubic);
    eng::Ref<eng::Node> node(n);
    // The fade is created together with the move but delayed by moveTime: with moveTime 1, it runs
    // from 1 s to 1.3 s. The position is reset before the action, which may hide or reuse the
    // prompt.
    eng::tw::DOFade(cg, 0.f, 0.3f).SetDelay(moveTime).SetLink(n).OnComplete([node, initPosy, action] {
        if (node) node->SetLocalPosition({0, initPosy, 0});
        if (action) action();
    });
}

void Tool::Rorate(eng::Node* target, float /*time: the turn always takes 5 s*/, bool isTrue) {
    if (!target || !target->IsAlive()) {
        eng::log::Error("Tool::Rorate: no target to spin");
        return;
    }
    eng::tw::Rewind(target);
    target->localRotation = 0;
    // A full turn ends at the angle it started from, so the jump back to 0 at each restart is
    // invisible.
    eng::tw::DORotate(target, isTrue ? -360.f : 360.f, 5.f, eng::RotateMode::FastBeyond360)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

void Tool::Collect(const std::vector<eng::Image*>& images, eng::Node* target, float time,
                   std::function<void()> action) {
    if (images.empty()) return;
    if (!target || !target->IsAlive()) {
        eng::log::Error("Tool::Collect: no target to fly into");
        return;
    }
    struct Flight {
        eng::Ref<eng::Node> target;
        std::function<void()> action;
        bool first = true;
        int inFlight = 0;
    };
    auto flight = std::make_shared<Flight>();
    flight->target = target;
    flight->action = std::move(action);
    // Arrivals count this number down to zero, so it must be complete before the first flight
    // starts and must skip exactly the images the loop below skips.
    for (eng::Image* img : images)
        if (img && img->IsAlive() && img->node()) ++flight->inFlight;
    if (flight->inFlight == 0) return;

    const eng::Vec3 end = target->position();
    const float t = SaneSeconds(time);
    for (eng::Image* img : images) {
        if (!img || !img->IsAlive() || !img->node()) continue;
        eng::Node* n = img->node();
        const float d = eng::Random::Range(t / 3, t);
        // The delay makes shrinking and flight end together: for d = 0.6 the shrink waits 0.36 s
        // and takes 0.24 s.
        eng::tw::DOScale(n, 0.f, 0.4f * d).SetDelay(d - 0.4f * d).SetEase(eng::Ease::InCirc);
        eng::tw::DOMove(n, end, d).SetEase(eng::Ease::InQuad).OnComplete([this, flight] {
            if (flight->first) {
                flight->first = false;
                // The target may be gone by now; the punch is then skipped, but arrivals are still
                // counted and the action still runs.
                if (flight->target) ScaleWarn(flight->target.get(), 1.15f, 0.15f);
            }
            if (--flight->inFlight == 0 && flight->action) flight->action();
        });
    }
}

bool Tool::CheckPad() const {
    const int w = eng::Screen::width();
    const int h = eng::Screen::height();
    if (eng::Device::platform() == kDesktopPlatform)
        return static_cast<float>(w) / static_cast<float>(h) > 0.5625f;
    // The squares are summed in 64 bits: 32-bit sums overflow past about 46000 pixels a side.
    const double diagonal =
        std::sqrt(static_cast<double>(static_cast<int64_t>(w) * w + static_cast<int64_t>(h) * h));
    const double dpi = eng::Screen::dpi();
    if (dpi <= 0) return true;  // no density reported: the quotient is infinite
    // For example, 3840 x 2160 has a diagonal of about 4406 pixels: at 160 dpi the quotient is 9.2
    // (large), at 264 dpi 5.6 (not large).
    return diagonal / (3 * dpi) >= 7;
}

void Tool::MatchScreen(eng::CanvasScaler* scaler) {
    if (!scaler) {
        eng::log::Error("Tool::MatchScreen: no canvas scaler given");
        return;
    }
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    if (CheckPad()) {
        // With the reference equal to the screen and the height matched, k below becomes 1, so the
        // stored size is the screen's pixel size.
        scaler->referenceResolution = {w, h};
        scaler->matchWidthOrHeight = 1;
        scaler->Apply();
    }
    // Any weight but 0 counts as fitting the height.
    const float k = scaler->matchWidthOrHeight != 0 ? scaler->referenceResolution.y / h
                                                    : scaler->referenceResolution.x / w;
    // A 1080 x 1920 reference with weight 0 on a 720 x 1560 screen gives k = 1.5 and a canvas of
    // 1080 x 2340 units.
    screenWidth = k * w;
    screenHeight = k * h;
}
