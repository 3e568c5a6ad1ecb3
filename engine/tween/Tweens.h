#pragma once
// The tween helpers game code calls: #include "engine/tween/Tweens.h", then eng::tw::DOScale(node, 1, 0.2f)
// ... Every helper returns a Tween handle (see Tween.h for the timing rules). The default easing is OutQuad.
// Positions and sizes are in canvas units, world positions in world units (Node.h). A helper given a null
// target logs an error and returns an empty handle.
//
// Target identity for tw::KillAll / tw::Rewind: node helpers record the node, field helpers the component.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}

namespace eng::tw {

namespace detail {
template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// A value tween over a getter and a setter. `guard` (may be null) is the object whose destruction kills it.
template <class T>
Tween MakeValue(const Object* guard, const void* target, std::function<T()> get, std::function<void(T)> set,
                T end, float duration);
extern template Tween MakeValue<float>(const Object*, const void*, std::function<float()>,
                                       std::function<void(float)>, float, float);
extern template Tween MakeValue<Vec2>(const Object*, const void*, std::function<Vec2()>,
                                      std::function<void(Vec2)>, Vec2, float);
extern template Tween MakeValue<Vec3>(const Object*, const void*, std::function<Vec3()>,
                                      std::function<void(Vec3)>, Vec3, float);
extern template Tween MakeValue<Color>(const Object*, const void*, std::function<Color()>,
                                       std::function<void(Color)>, Color, float);
Tween MakeText(const Object* guard, const void* target, std::function<std::string()> get,
               std::function<void(const std::string&)> set, std::string fullText, float duration,
               bool richText);
// Logs "<what>: ... null target" and returns an empty handle.
Tween NullTarget(const char* what);
}  // namespace detail

// ---- generic ----

// Tweens any value through a getter and a setter; the end value's type (float, Vec2, Vec3, Color) picks the
// kind. No target is recorded (use SetTarget / SetLink to tie it to something).
template <class Get, class Set, class T>
Tween To(Get get, Set set, T end, float duration) {
    static_assert(detail::TweenValue<T>,
                  "tw::To: the end value must be float, Vec2, Vec3 or Color (write 0.f, not 0)");
    return detail::MakeValue<T>(nullptr, nullptr, std::function<T()>(std::move(get)),
                                std::function<void(T)>(std::move(set)), end, duration);
}
// A tween of nothing that lasts `seconds`: a timer for delays (OnComplete) and repeats (SetLoops +
// OnStepComplete).
Tween Timer(float seconds);
Sequence NewSequence();

// ---- nodes (target: the node) ----
Tween DOMove(Node* node, Vec3 world, float duration);
Tween DOMoveX(Node* node, float worldX, float duration);
Tween DOMoveY(Node* node, float worldY, float duration);
Tween DOLocalMove(Node* node, Vec3 local, float duration);
Tween DOLocalMoveX(Node* node, float x, float duration);
Tween DOLocalMoveY(Node* node, float y, float duration);
Tween DOAnchorPos(Node* node, Vec2 anchored, float duration);
Tween DOAnchorPosX(Node* node, float x, float duration);
Tween DOAnchorPosY(Node* node, float y, float duration);
Tween DOScale(Node* node, float uniform, float duration);  // all three axes
Tween DOScale(Node* node, Vec3 scale, float duration);
Tween DOScaleX(Node* node, float x, float duration);
Tween DOScaleY(Node* node, float y, float duration);
// Local z rotation in degrees (counter-clockwise).
Tween DORotate(Node* node, float z, float duration, RotateMode mode = RotateMode::Fast);
Tween DOSizeDelta(Node* node, Vec2 size, float duration);
// Shakes the local position (x and y) around where it is at the start and returns there: about `vibrato`
// shakes per second of `strength` units, each direction within `randomness` degrees of the reverse of the
// last (eng::Random draws), shrinking towards the end with fadeOut, rounded to whole units with snapping.
Tween DOShakePosition(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
// Moves to `end` while hopping `numJumps` times (at least 1), each arc `jumpPower` units high.
Tween DOJump(Node* node, Vec3 worldEnd, float jumpPower, int numJumps, float duration, bool snapping = false);
Tween DOLocalJump(Node* node, Vec3 localEnd, float jumpPower, int numJumps, float duration,
                  bool snapping = false);
Tween DOJumpAnchorPos(Node* node, Vec2 anchoredEnd, float jumpPower, int numJumps, float duration,
                      bool snapping = false);

// ---- component fields (target: the component; the component must be an eng::Object) ----

// Alpha of a canvas group (a member `alpha` or alpha()/SetAlpha) or of a graphic's `color`.
template <class G>
Tween DOFade(G* g, float alpha, float duration) {
    static_assert(std::is_base_of_v<Object, G>, "tw::DOFade needs an engine object (a component)");
    if (!g) return detail::NullTarget("tw::DOFade");
    if constexpr (requires(G * x) { x->alpha = 1.f; }) {
        return detail::MakeValue<float>(
            g, g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
    } else if constexpr (requires(G * x) { x->SetAlpha(1.f); }) {
        return detail::MakeValue<float>(
            g, g, [g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, alpha, duration);
    } else if constexpr (requires(G * x) { x->color.a = 1.f; }) {
        return detail::MakeValue<float>(
            g, g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
    } else {
        static_assert(
            requires(G * x) { x->SetColor(Color{}); }, "tw::DOFade needs `alpha` or `color`");
        return detail::MakeValue<float>(
            g, g, [g] { return g->color().a; },
            [g](float v) {
                Color c = g->color();
                c.a = v;
                g->SetColor(c);
            },
            alpha, duration);
    }
}

// Colour of a graphic (a member `color` or color()/SetColor), alpha included.
template <class G>
Tween DOColor(G* g, Color color, float duration) {
    static_assert(std::is_base_of_v<Object, G>, "tw::DOColor needs an engine object (a component)");
    if (!g) return detail::NullTarget("tw::DOColor");
    if constexpr (requires(G * x) { x->color = Color{}; }) {
        return detail::MakeValue<Color>(
            g, g, [g] { return g->color; }, [g](Color v) { g->color = v; }, color, duration);
    } else {
        return detail::MakeValue<Color>(
            g, g, [g] { return g->color(); }, [g](Color v) { g->SetColor(v); }, color, duration);
    }
}

// Fill amount of an image (member `fillAmount` or fillAmount()/SetFillAmount); written clamped to 0..1.
template <class G>
Tween DOFillAmount(G* g, float fill, float duration) {
    static_assert(std::is_base_of_v<Object, G>, "tw::DOFillAmount needs an engine object (a component)");
    if (!g) return detail::NullTarget("tw::DOFillAmount");
    if constexpr (requires(G * x) { x->fillAmount = 1.f; }) {
        return detail::MakeValue<float>(
            g, g, [g] { return g->fillAmount; }, [g](float v) { g->fillAmount = Clamp01(v); }, fill,
            duration);
    } else {
        return detail::MakeValue<float>(
            g, g, [g] { return g->fillAmount(); }, [g](float v) { g->SetFillAmount(Clamp01(v)); }, fill,
            duration);
    }
}

// Types `fullText` into a text (member `text` or text()/SetText) over `duration`: the shown prefix grows by
// UTF-16 units (an emoji outside the BMP counts 2 and is never split). With richText, the colour tags the
// text label reads (<color=#ff0000>...</color>) are not counted, are written whole, and are closed after a
// partial prefix; other '<' text is typed as it stands. The text read at the start is put back by tw::Rewind.
template <class T>
Tween DOText(T* t, std::string fullText, float duration, bool richText = true) {
    static_assert(std::is_base_of_v<Object, T>, "tw::DOText needs an engine object (a component)");
    if (!t) return detail::NullTarget("tw::DOText");
    if constexpr (requires(T * x) { x->text = std::string(); }) {
        return detail::MakeText(
            t, t, [t] { return std::string(t->text); }, [t](const std::string& s) { t->text = s; },
            std::move(fullText), duration, richText);
    } else {
        return detail::MakeText(
            t, t, [t] { return std::string(t->text()); }, [t](const std::string& s) { t->SetText(s); },
            std::move(fullText), duration, richText);
    }
}

// ---- by target ----

// Kills every tween of `target` (complete = true: each jumps to its end and runs OnComplete). Returns the
// count.
int KillAll(const void* target, bool complete = false);
// Puts every tween of `target` back to its start value (delays included: a tween still waiting is just
// dropped) and kills them. Returns the count.
int Rewind(const void* target);

}  // namespace eng::tw
