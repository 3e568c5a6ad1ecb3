/*
 * Plays a currency fly-in by reusing an idle burst or building a new one. A burst leaves the pool
 * before it plays, so overlapping calls get different bursts, and it receives the shared pool so
 * it can put itself back.
 */
#include "framework/tools/CurrencyAnim.h"

#include "engine/base/Log.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyParticle.h"

const char* CurrencyAnim::SpriteName(Currency currency) {
    switch (currency) {
        case Currency::goldAnim:
            return "goldAnim";
        case Currency::diamondAnim:
            return "diamondAnim";
    }
    return "goldAnim";
}

CurrencyAnim::CurrencyAnim(eng::Node* target, Currency currency, eng::Node* parent)
    : target(target), currency(currency), parent_(parent), ownParent_(parent != nullptr) {}

CurrencyAnim::~CurrencyAnim() = default;

void CurrencyAnim::PlayCurrencyAnim(eng::Vec3 worldPosition) {
    std::shared_ptr<CurrencyParticle> burst;
    while (!animPool->empty() && !burst) {
        burst = animPool->front();
        animPool->erase(animPool->begin());
        if (!burst->transform) burst.reset();  // its tree went with the screen
    }
    if (!burst) {
        // ownParent_ remembers that a parent was given: if that node has since been destroyed, the
        // result is null and not View's root.
        eng::Node* parent =
            ownParent_ ? parent_.get() : (View::instance ? View::instance->transform.get() : nullptr);
        if (!parent) {
            eng::log::Error(
                "CurrencyAnim: a fly-in needs View's root (or the node given at construction) to build "
                "its burst under");
            return;
        }
        eng::Node* root = eng::Templates::Instantiate(kTemplate, parent);
        try {
            burst = std::make_shared<CurrencyParticle>(root, target.get(), currency);
        } catch (...) {
            // Without a burst to hold it, the new tree would stay under the parent unused.
            eng::Destroy(root);
            throw;
        }
    }
    burst->PlayCurrencyAnim(worldPosition, animPool);
}
