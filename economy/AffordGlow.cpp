/*
 * Turns an affordability flag into changes: the button's own interactable flag is the remembered
 * state, so a repeated call with the same answer touches neither the node nor the tween.
 */
#include "economy/AffordGlow.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

AffordGlow::Change AffordGlow::Update(bool affordable, eng::Button& button, eng::Image* glow) {
    if (affordable && !button.interactable) {
        button.interactable = true;
        if (glow) {
            glow->node()->localScale = {1, 1, 1};
            glow->color = eng::Color::White();
            // The fade repeats forever, so the old one is stopped before its handle is
            // overwritten.
            tween_.Kill();
            tween_ =
                eng::tw::DOFade(glow, 0.f, 0.7f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
        }
        return Change::BecameAffordable;
    }
    if (!affordable && button.interactable) {
        button.interactable = false;
        if (glow) glow->node()->localScale = {0, 0, 0};
        tween_.Kill();
        return Change::BecameUnaffordable;
    }
    return Change::None;
}
