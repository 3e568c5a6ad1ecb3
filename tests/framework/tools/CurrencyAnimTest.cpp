// The pooled currency fly-in with the real burst template.
#include <memory>

#include "ToolScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "framework/tools/CurrencyAnim.h"
#include "framework/tools/CurrencyParticle.h"

namespace tooltest {
namespace {

class CurrencyAnimTest : public ToolTest {
  protected:
    eng::Node* layer() {
        if (!layer_) layer_ = canvas()->CreateChild("effects");
        return layer_;
    }
    eng::Node* layer_ = nullptr;
};

TEST_F(CurrencyAnimTest, BurstSpringsOutThenEveryIconFliesIntoTheCounter) {
    eng::Node* reference = eng::Templates::Instantiate(CurrencyAnim::kTemplate, layer());
    CurrencyAnim anim(target(), CurrencyAnim::Currency::diamondAnim, layer());
    anim.PlayCurrencyAnim({0.5f, -1, 0});
    ASSERT_EQ(layer()->childCount(), 2);
    eng::Node* root = layer()->child(1);
    EXPECT_FLOAT_EQ(root->localScale.x, 1);
    EXPECT_NEAR(root->position().x, 0.5f, 1e-5);

    // Every icon's burst position lies 30 % to 60 % farther out than its place in the template; the centre
    // icon stays at the centre.
    h.Step(26);  // 0.406 s: the last icon has just reached its burst position; the flight starts next frame
    for (int i = 0; i < root->childCount(); ++i) {
        const eng::Vec3 s = reference->child(i)->localPosition();
        const eng::Vec3 p = root->child(i)->localPosition();
        if (s.x == 0 && s.y == 0) {
            EXPECT_FLOAT_EQ(p.x, 0);
            EXPECT_FLOAT_EQ(p.y, 0);
            continue;
        }
        const float k = s.x != 0 ? p.x / s.x : p.y / s.y;
        EXPECT_GE(k, 1.3f - 1e-4f) << i;
        EXPECT_LE(k, 1.6f + 1e-4f) << i;
        EXPECT_NEAR(p.x, s.x * k, 1e-3) << i;
        EXPECT_NEAR(p.y, s.y * k, 1e-3) << i;
    }

    bool punched = false;
    for (int f = 0; f < 40; ++f) {
        h.Step();
        punched = punched || target()->localScale.x > 1;
    }
    EXPECT_TRUE(punched);
    // Landed: hidden, icons back at the centre at their own scale, the burst idle in the pool.
    EXPECT_FLOAT_EQ(root->localScale.x, 0);
    for (int i = 0; i < root->childCount(); ++i) {
        EXPECT_FLOAT_EQ(root->child(i)->localPosition().x, 0);
        EXPECT_FLOAT_EQ(root->child(i)->localScale.x, reference->child(0)->localScale.x);  // the first icon's
    }
    ASSERT_EQ(anim.animPool->size(), 1u);
    EXPECT_EQ(anim.animPool->front()->transform.get(), root);
}

TEST_F(CurrencyAnimTest, AnIconAtTheCentreBurstsNowhere) {
    eng::Node* root = layer()->CreateChild("burst");
    for (eng::Vec2 at : {eng::Vec2{0, 0}, eng::Vec2{100, 0}}) {
        eng::Node* icon = root->CreateChild("icon");
        icon->anchoredPosition = at;
        icon->AddComponent<eng::Image>();
    }
    CurrencyParticle burst(root, target(), CurrencyAnim::Currency::goldAnim);
    EXPECT_FLOAT_EQ(burst.currencyEndPos[0].x, 0);
    EXPECT_FLOAT_EQ(burst.currencyEndPos[0].y, 0);
    EXPECT_GE(burst.currencyEndPos[1].x, 130);
    EXPECT_LE(burst.currencyEndPos[1].x, 160);
    EXPECT_FLOAT_EQ(root->localScale.x, 0);                 // built hidden
    EXPECT_FLOAT_EQ(root->child(1)->localPosition().x, 0);  // waiting at the centre
    // The currency's sprite from the "sprite" atlas, at its native size.
    ASSERT_NE(burst.currencyArr[1]->sprite, nullptr);
    EXPECT_EQ(burst.currencyArr[1]->sprite->name, "goldAnim");
    EXPECT_FLOAT_EQ(root->child(1)->RectSize().x, static_cast<float>(burst.currencyArr[1]->sprite->w));
}

TEST_F(CurrencyAnimTest, FlyInsAtOnceUseTheirOwnBurstsAndTheFirstIdleIsReused) {
    CurrencyAnim anim(target(), CurrencyAnim::Currency::goldAnim, layer());
    anim.PlayCurrencyAnim({0, 0, 0});
    h.Step(5);
    anim.PlayCurrencyAnim({1, 1, 0});
    ASSERT_EQ(layer()->childCount(), 2);
    eng::Node* first = layer()->child(0);
    h.RunSeconds(2);
    ASSERT_EQ(anim.animPool->size(), 2u);
    EXPECT_EQ(anim.animPool->front()->transform.get(), first);  // the first to land waits first

    anim.PlayCurrencyAnim({0, 0, 0});
    EXPECT_EQ(layer()->childCount(), 2);  // nothing new built
    EXPECT_FLOAT_EQ(first->localScale.x, 1);
    EXPECT_EQ(first->GetSiblingIndex(), 1);  // drawn on top of its siblings
    EXPECT_EQ(anim.animPool->size(), 1u);
    h.RunSeconds(2);
    EXPECT_EQ(anim.animPool->size(), 2u);
}

TEST_F(CurrencyAnimTest, AGoneCounterOrScreenMidFlightIsHandled) {
    // The counter goes while the icons spring out: the burst still lands and comes back to the pool.
    auto anim = std::make_unique<CurrencyAnim>(target(), CurrencyAnim::Currency::goldAnim, layer());
    anim->PlayCurrencyAnim({0, 0, 0});
    h.RunSeconds(0.2);
    eng::Destroy(target());
    h.RunSeconds(1);
    EXPECT_EQ(anim->animPool->size(), 1u);
    EXPECT_FLOAT_EQ(layer()->child(0)->localScale.x, 0);

    // The whole screen goes mid-flight, then the fly-in itself: nothing runs on what is gone (the sanitizer
    // watches), and no error is logged.
    anim->PlayCurrencyAnim({0, 0, 0});
    h.RunSeconds(0.6);
    eng::Destroy(layer());
    anim.reset();
    h.RunSeconds(2);
}

}  // namespace
}  // namespace tooltest
