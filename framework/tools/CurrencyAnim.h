#pragma once
// Coins or diamonds flying into a wallet counter: a burst of icons springs out around a screen point, then
// flies into the counter, which punches at the first arrival. It only shows a payment; it never touches the
// wallet.
//     View::instance->goldAnim->PlayCurrencyAnim(button->position());   // after paying
// Bursts are pooled: a fly-in takes an idle burst or builds one ("Effect/currencyParticle" under View's
// root), and the burst returns to the pool when its last icon has landed. Bursts are never destroyed while
// the fly-in lives.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Node.h"

class CurrencyParticle;

class CurrencyAnim {
  public:
    // The value's name is also the icon's sprite name in the "sprite" atlas.
    enum class Currency { goldAnim = 0, diamondAnim = 1 };
    static const char* SpriteName(Currency currency);

    // target: the counter to fly into ("top/gold" or "top/diamond" of the main screen).
    // parent: where bursts are built (nullptr: View's root; tests pass their own).
    CurrencyAnim(eng::Node* target, Currency currency, eng::Node* parent = nullptr);
    ~CurrencyAnim();
    CurrencyAnim(const CurrencyAnim&) = delete;
    CurrencyAnim& operator=(const CurrencyAnim&) = delete;

    // One burst from a world position.
    void PlayCurrencyAnim(eng::Vec3 worldPosition);

    using Pool = std::vector<std::shared_ptr<CurrencyParticle>>;
    // Idle bursts, first idle first; shared with the bursts in flight so that they can come back.
    std::shared_ptr<Pool> animPool = std::make_shared<Pool>();
    eng::Ref<eng::Node> target;
    Currency currency;

    static constexpr const char* kTemplate = "Effect/currencyParticle";

  private:
    eng::Ref<eng::Node> parent_;
    bool ownParent_ = false;
};
