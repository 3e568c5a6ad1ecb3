/*
 * Shows the effect of a card that has just been used, as an animated popup. OpenPanel fills in the
 * texts and the figure, shrinks the moving parts to nothing and, after a short delay, hands over
 * to Entry, which springs them in and starts the stars. The flag canTouch guards the way out:
 * OpenPanel clears it, the end of the background's spring sets it, and OnClick clears it again as
 * it closes. Tweens left from an earlier showing are killed before each new one, because the same
 * panel is used again and again.
 */
#include "economy/rewards/PropbarUseShowPanel.h"

#include <stdexcept>
#include <string>

#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

constexpr eng::Vec3 kHidden{0, 0, 0};

}  // namespace

PropbarUseShowPanel::PropbarUseShowPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("PropbarUseShowPanel needs the root of its template (got none)");
    r->localScale = kHidden;
    sg = &eng::Bind<eng::SkeletonFigure>(r, "skeletonGraphic");
    lightImg = &eng::Bind<eng::Image>(r, "lightImg");
    bgImg = &eng::Bind<eng::Image>(r, "bgImg");
    titleImg = &eng::Bind<eng::Image>(r, "titleImg");
    for (size_t i = 0; i < starImg.size(); ++i)
        starImg[i] = &eng::Bind<eng::Image>(r, "starImg_" + std::to_string(i));
    titleText = &eng::Bind<eng::Text>(r, "titleImg/titleText");
    rewardBuffText = &eng::Bind<eng::Text>(r, "rewardBuff/rewardBuffText");
    rewardLevelText_0 = &eng::Bind<eng::Text>(r, "rewardLevel/rewardLevelText_0");
    rewardLevelText_1 = &eng::Bind<eng::Text>(r, "rewardLevel/rewardLevelText_1");
    continueText = &eng::Bind<eng::Text>(r, "continueText");
    continueText->text = Model::Text(kContinueText);
    rewardLevel = eng::BindNode(r, "rewardLevel");
    rewardBuff = eng::BindNode(r, "rewardBuff");
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { OnClick(); }, r);
}

PropbarUseShowPanel::~PropbarUseShowPanel() = default;

void PropbarUseShowPanel::OpenPanel(const Propbar& p, int levelBefore) {
    const Model* model = Model::instance;
    // Checked before anything changes, so a failed call leaves the popup as it was.
    if (!model || !View::instance) throw std::logic_error("PropbarUseShowPanel needs the Model and View");
    View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_1);
    const bool levels = p.type == 1;
    rewardLevel->SetActive(levels);
    rewardBuff->SetActive(!levels);

    std::string name;
    std::string skeleton;
    // Target 10 is the castle, which has no entry of its own looked up here. Its name, skeleton
    // and smaller scale (0.8 against 2 for an item) are therefore set by hand.
    if (p.character == 10) {
        name = Model::Text(kCastleName);
        skeleton = kCastleSkeleton;
        scaleFloat = 0.8f;
    } else {
        const auto profit = model->profitDic.find(p.character);
        // An id that is not in profitDic leaves both strings empty: the title is then blank and
        // the figure keeps the skeleton it already had.
        if (profit != model->profitDic.end()) {
            name = Model::Text(profit->second.name);
            skeleton = std::string(ProfitItem::kSkeletonRoot) + profit->second.skeleton;
        }
        scaleFloat = 2;
    }
    rewardLevelText_0->text = "lv." + std::to_string(levelBefore);
    // The sum is made in double and then brought into int range, so a level near the int limit
    // cannot overflow. With levelBefore 12 and param 5 the row reads lv.12 and lv.17.
    rewardLevelText_1->text =
        "lv." + std::to_string(eng::SaturateToInt(static_cast<double>(levelBefore) + p.param));
    // Type 3 takes the discount text and every other type except 1 takes the income text. Both get
    // the target's name first and the seconds second.
    if (!levels)
        rewardBuffText->text =
            eng::Format(Model::Text(p.type == 3 ? kDiscountText : kIncomeText), name, p.param);
    titleText->text = name;

    if (!skeleton.empty()) {
        sg->SetSkeletonData(skeleton);
        sg->Initialize(true);
        sg->SetAnimation(0, "huxi", true);
    }
    eng::Text* ct = continueText.get();
    // The pulse is a tween on the Text itself, not on its node, so it has to be killed through the
    // Text here and in OnClick. Setting alpha back to 0.5 gives each showing the same pulse
    // between 0.5 and 1.
    eng::tw::KillAll(ct);
    ct->color = {1, 1, 1, 0.5f};
    ct->node()->localScale = kHidden;
    eng::Node* light = lightImg->node();
    // The old turn must stop before the rotation is set to 0, or it would go on writing its own
    // angle.
    eng::tw::KillAll(light);
    light->localRotation = 0;
    light->localScale = kHidden;
    for (eng::Node* n : {sg->node(), titleImg->node(), bgImg->node()}) {
        eng::tw::KillAll(n);
        n->localScale = kHidden;
    }
    for (auto& star : starImg) {
        eng::tw::KillAll(star->node());
        star->node()->localScale = kHidden;
    }
    eng::tw::DOColor(ct, eng::Color{1, 1, 1, 1}, 1.f).SetLoops(-1, eng::LoopType::Yoyo).SetLink(root.get());
    // Taps stay ignored through the 0.2 s delay and the 0.2 s spring, so the popup can be closed
    // after about 0.4 s at the earliest.
    canTouch = false;
    Tool::instance().Delay(
        0.2f, [this] { Entry(); }, root.get());
}

void PropbarUseShowPanel::Entry() {
    Tool::instance().Rorate(lightImg->node(), 5, true);
    const auto pop = [](eng::Node* n, eng::Vec3 to) {
        // OutBack runs a little past the target size and settles back, which gives the spring.
        return eng::tw::DOScale(n, to, 0.2f).SetEase(eng::Ease::OutBack).SetLink(n);
    };
    pop(lightImg->node(), {1, 1, 1});
    pop(sg->node(), {scaleFloat, scaleFloat, 1});
    pop(titleImg->node(), {0.8f, 0.8f, 1});
    // All four springs last 0.2 s, so waiting for the background alone is enough before the tap
    // hint appears and taps count.
    pop(bgImg->node(), {1, 1, 1}).OnComplete([this] {
        if (continueText) continueText->node()->localScale = {1, 1, 1};
        canTouch = true;
    });
    for (size_t i = 0; i < starImg.size(); ++i) Twinkle(i);
}

// One round lasts 0.75 s: 0.5 s growing to 3 and 0.25 s shrinking to 1. The callback then moves
// the star and starts the next round, so this never ends by itself; killing the star's tweens
// breaks the chain. A looped tween would not do, as each round needs a new random place.
void PropbarUseShowPanel::Twinkle(size_t i) {
    eng::Node* star = starImg[i]->node();
    eng::tw::NewSequence()
        .Append(eng::tw::DOScale(star, eng::Vec3{3, 3, 1}, 0.5f))
        .Append(eng::tw::DOScale(star, eng::Vec3{1, 1, 1}, 0.25f))
        .AppendCallback([this, i, star] {
            star->anchoredPosition = {static_cast<float>(eng::Random::Range(-194, 194)),
                                      static_cast<float>(eng::Random::Range(-250, 250))};
            Twinkle(i);
        })
        .SetLink(star);
}

void PropbarUseShowPanel::OnClick() {
    if (!canTouch || !View::instance) return;
    // The stars and the text pulse repeat without end, so they are stopped here or they would keep
    // running behind the closed popup.
    eng::tw::KillAll(lightImg->node());
    for (eng::Node* n : {sg->node(), titleImg->node(), bgImg->node()}) eng::tw::KillAll(n);
    for (auto& star : starImg) eng::tw::KillAll(star->node());
    eng::tw::KillAll(continueText.get());
    canTouch = false;
    View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_1);
}
