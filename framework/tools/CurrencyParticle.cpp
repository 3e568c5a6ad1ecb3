/*
 * Runs one burst of icons: they spring out from a point, then Tool's Collect takes them to the
 * target. The constructor prepares the end positions and the sprite once, and each play reuses
 * them. Between plays the root has zero scale and the icons sit at its centre, a state that the
 * landing step restores before the burst rejoins the pool.
 */
#include "framework/tools/CurrencyParticle.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/foundations/Model.h"
#include "framework/tools/Tool.h"

CurrencyParticle::CurrencyParticle(eng::Node* root, eng::Node* target, CurrencyAnim::Currency currency)
    : transform(root), target(target) {
    const int n = root->childCount();
    if (n < 1 || n > kMaxIcons)
        throw eng::ResourceError(std::string(CurrencyAnim::kTemplate) + ": a burst needs 1 to " +
                                 std::to_string(kMaxIcons) + " icon children, it has " + std::to_string(n));
    const std::string atlas = Model::instance ? Model::instance->sprite : std::string("Atlas/sprite");
    const eng::SpritePtr sprite =
        eng::SpriteCatalog::GetAtlasSprite(atlas, CurrencyAnim::SpriteName(currency));
    root->localScale = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        eng::Node* icon = root->child(i);
        eng::Image* img = icon->GetComponent<eng::Image>();
        if (!img)
            throw eng::ResourceError(std::string(CurrencyAnim::kTemplate) + ": icon child \"" + icon->name +
                                     "\" has no image");
        currencyArr.push_back(img);
        // Each icon lands 30 % to 60 % farther out along its own direction than its place in the template.
        const eng::Vec3 s = icon->localPosition();
        // Read before the icon is moved to the centre below. An icon placed at (100, 0) ends
        // between (130, 0) and (160, 0).
        currencyEndPos.push_back(s + s * eng::Random::Range(0.3f, 0.6f));
        img->sprite = sprite;
        img->SetNativeSize();
        icon->SetLocalPosition({0, 0, 0});
    }
    // The first icon's scale stands for the whole burst and is given to every icon on landing.
    scale = root->child(0)->localScale;
}

void CurrencyParticle::PlayCurrencyAnim(eng::Vec3 worldPosition, std::weak_ptr<CurrencyAnim::Pool> pool) {
    if (!transform) return;  // its tree was destroyed with the screen
    eng::Node* root = transform.get();
    root->SetPosition(worldPosition);
    root->SetAsLastSibling();
    root->localScale = {1, 1, 1};

    // The pool has let go of this burst, so the callbacks' shared pointer keeps it alive in
    // flight. The pool itself is held weakly: if it is gone by landing, the burst is simply
    // released.
    auto self = shared_from_this();
    auto land = [self, pool] {
        if (eng::Node* r = self->transform.get()) r->localScale = {0, 0, 0};
        for (eng::Image* img : self->currencyArr) {
            // The icons are raw pointers into the root's tree, so they are not touched once the
            // root is gone.
            if (!self->transform) break;
            img->node()->SetLocalPosition({0, 0, 0});
            img->node()->localScale = self->scale;
        }
        if (auto p = pool.lock()) p->push_back(self);
    };
    // The constructor guarantees at least one icon, so this cannot wrap below zero; with a single
    // icon the loop is skipped.
    const size_t last = currencyArr.size() - 1;
    for (size_t i = 0; i < last; ++i)
        eng::tw::DOLocalMove(currencyArr[i]->node(), currencyEndPos[i], eng::Random::Range(0.3f, 0.4f))
            .SetEase(eng::Ease::OutQuart);
    // The last icon takes 0.4 s, the upper limit of the others' random times, so its completion
    // can start the collecting for the whole burst.
    eng::tw::DOLocalMove(currencyArr[last]->node(), currencyEndPos[last], 0.4f).OnComplete([self, land] {
        if (!self->target) {  // the counter is gone: nothing to fly into
            land();
            return;
        }
        Tool::instance().Collect(self->currencyArr, self->target.get(), 0.5f, land);
    });
}
