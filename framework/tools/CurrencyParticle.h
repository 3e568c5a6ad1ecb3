#pragma once
// One burst of a currency fly-in (CurrencyAnim): the root of an "Effect/currencyParticle" instance whose
// children each carry one icon image. Built hidden (scale 0); playing it springs the icons out to their burst
// positions, then collects them into the target and puts the burst back into its pool.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "framework/tools/CurrencyAnim.h"

namespace eng {
class Image;
}

class CurrencyParticle : public std::enable_shared_from_this<CurrencyParticle> {
  public:
    // root: the burst's template instance. Each child's template position s becomes its burst position
    // s + s * r (r uniform in [0.3, 0.6]); the icons then wait at the centre with the currency's sprite.
    CurrencyParticle(eng::Node* root, eng::Node* target, CurrencyAnim::Currency currency);

    // Plays from a world position; when all icons have arrived the burst goes back into `pool` (if it still
    // exists).
    void PlayCurrencyAnim(eng::Vec3 worldPosition, std::weak_ptr<CurrencyAnim::Pool> pool);

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Node> target;
    std::vector<eng::Image*> currencyArr;
    std::vector<eng::Vec3> currencyEndPos;
    eng::Vec3 scale{1, 1, 1};

    static constexpr int kMaxIcons = 255;
};
