/*
 * Drives one pooled card through a reveal. Reset puts it face down at the start point with the
 * pictures of its card, Deal flies it to its target and unlocks it, and one accepted Tap reports
 * to the panel and leads to Turn. Collect flies it to the counter, and Clear removes the stars and
 * the light effect. canTouch is the gate between these steps, and Reset must come before Deal
 * because it sets the target.
 */
#include "goals/TreasureChestShowResultPanelItem.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/Propbar.h"
#include "framework/tools/Tool.h"

namespace {

// Points into the model's dictionary and is looked up afresh for each use. It is null without a
// model or for an unknown id, so callers have to test it.
const Propbar* Record(int cardId) {
    const Model* model = Model::instance;
    if (!model) return nullptr;
    const auto it = model->treasureChestPropDic.find(cardId);
    return it == model->treasureChestPropDic.end() ? nullptr : &it->second;
}

// Without a model the atlas path falls back to a fixed one.
eng::SpritePtr MainSprite(const std::string& name) {
    return eng::SpriteCatalog::GetAtlasSprite(Model::instance ? Model::instance->sprite : "Atlas/sprite",
                                              name);
}

}  // namespace

TreasureChestShowResultPanelItem::TreasureChestShowResultPanelItem(eng::Node* r, int poolIndex,
                                                                   std::function<void()> onTurned)
    : root(r), index(poolIndex), onTurned_(std::move(onTurned)) {
    if (!r)
        throw std::invalid_argument(
            "TreasureChestShowResultPanelItem needs the root of its template (got none)");
    backCard = &eng::Bind<eng::Button>(r, "backCard");
    faceCard = &eng::Bind<eng::Image>(r, "faceCard");
    sprCard = &eng::Bind<eng::Image>(r, "faceCard/sprCard");
    typeImg = &eng::Bind<eng::Image>(r, "faceCard/typeImg");
    typeText = &eng::Bind<eng::Text>(r, "faceCard/typeText");
    effCard = eng::BindNode(r, "effCard");
    lightCard = &eng::Bind<eng::Image>(r, "lightCard");
    for (int k = 0; k < 3; ++k)
        starImg[static_cast<size_t>(k)] = eng::BindNode(r, "starImg_" + std::to_string(k));
    backCard->onClick.AddListener([this] { Tap(); }, r);
    r->localScale = {0, 0, 0};
}

TreasureChestShowResultPanelItem::~TreasureChestShowResultPanelItem() {
    // Their callbacks reach this card.
    KillTweens();
    Clear();
}

// Scale and movement tweens sit on the nodes, while the glow's fade sits on the image itself, so
// lightCard needs two kills. The stars are left to Clear.
void TreasureChestShowResultPanelItem::KillTweens() {
    if (eng::Node* n = root.get()) eng::tw::KillAll(n);
    if (backCard) eng::tw::KillAll(backCard->node());
    if (faceCard) eng::tw::KillAll(faceCard->node());
    if (effCard) eng::tw::KillAll(effCard.get());
    if (lightCard) {
        eng::tw::KillAll(lightCard->node());
        eng::tw::KillAll(lightCard.get());
    }
}

// A card without a record counts as not rare.
bool TreasureChestShowResultPanelItem::IsRare() const {
    const Propbar* prop = Record(propId);
    return prop && prop->quality == 1;
}

void TreasureChestShowResultPanelItem::Reset(int cardId, eng::Vec2 target, eng::Vec2 start) {
    propId = cardId;
    targetX = target.x;
    targetY = target.y;
    canTouch = false;
    eng::Node* n = root.get();
    if (!n) return;
    // Running tweens go first, or they would overwrite the values set below on their next step.
    KillTweens();
    Clear();
    n->anchoredPosition = start;
    n->localScale = {0, 0, 0};
    // Face down means the face has no width and the back has full width; Turn swaps the two.
    faceCard->node()->localScale = {0, 1, 1};
    backCard->node()->localScale = {1, 1, 1};
    effCard->localScale = {1, 1, 1};
    lightCard->color = {1, 1, 1, 0};
    lightCard->node()->localScale = {1, 1, 1};
    effCard->SetActive(false);
    if (const Propbar* prop = Record(cardId)) {
        typeImg->sprite = MainSprite("propType_" + std::to_string(prop->type));
        sprCard->sprite = MainSprite("card" + std::to_string(prop->character));
        // A text id of 0 means there is no caption to fetch, and the label stays as it is.
        if (const int textId = Propbar::EffectText(prop->type); textId && Model::instance)
            typeText->text = Model::instance->GetLanguage(textId);
    }
}

void TreasureChestShowResultPanelItem::Deal() {
    eng::Node* n = root.get();
    if (!n) return;
    eng::tw::DOScale(n, 1.f, 0.1f).SetEase(eng::Ease::Linear);
    // The card is unlocked only on arrival, so a tap during the 0.1 s flight is ignored.
    eng::tw::DOAnchorPos(n, {targetX, targetY}, 0.1f).SetEase(eng::Ease::Linear).OnComplete([this] {
        canTouch = true;
    });
}

void TreasureChestShowResultPanelItem::Tap() {
    if (!canTouch || !root) return;
    // Cleared before the callback, so repeated taps on one card are reported once.
    canTouch = false;
    if (onTurned_) onTurned_();
    if (!IsRare()) {
        Turn();
        return;
    }
    // A rare card lifts and glows before it turns.
    eng::Node* n = root.get();
    eng::Node* glow = lightCard->node();
    eng::tw::DOScale(glow, 1.4f, 0.25f).SetEase(eng::Ease::Linear);
    // This fade lasts 0.35 s but the lift ends after 0.25 s, so the completion below kills it
    // before fading the glow out; otherwise two fades would work on the same alpha.
    eng::tw::DOFade(lightCard.get(), 0.75f, 0.35f).SetEase(eng::Ease::Linear);
    eng::tw::DOScale(n, eng::Vec3{1.05f, 1.05f, 1}, 0.25f)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, n, glow] {
            eng::tw::DOScale(n, 1.f, 0.25f).SetEase(eng::Ease::Linear);
            Turn();
            eng::tw::KillAll(lightCard.get());
            eng::tw::DOScale(glow, 1.7f, 0.5f).SetEase(eng::Ease::Linear);
            eng::tw::DOFade(lightCard.get(), 0.f, 0.5f).SetEase(eng::Ease::Linear);
        });
}

// The flip is two width tweens in a row: the back narrows to 0 in 0.25 s, then the face widens to
// 1 in another 0.25 s. The frame sprite is changed in between, when neither side has any width.
// The effect node narrows and widens along with them but is switched on for rare cards only.
void TreasureChestShowResultPanelItem::Turn() {
    const bool rare = IsRare();
    if (rare) effCard->SetActive(true);
    eng::tw::DOScaleX(effCard.get(), 0.f, 0.25f).SetEase(eng::Ease::Linear);
    eng::tw::DOScaleX(backCard->node(), 0.f, 0.25f).SetEase(eng::Ease::Linear).OnComplete([this, rare] {
        eng::tw::DOScaleX(faceCard->node(), 1.f, 0.25f).SetEase(eng::Ease::Linear);
        eng::tw::DOScaleX(effCard.get(), 1.f, 0.25f).SetEase(eng::Ease::Linear);
        faceCard->sprite = MainSprite(rare ? kRareFrame : kFrame);
        if (!rare) return;
        for (int k = 0; k < 3; ++k) {
            eng::Node* star = starImg[static_cast<size_t>(k)].get();
            star->localScale = {0, 0, 0};
            // The stars start 0, 0.5 and 1 second after the face begins to show. Making the star
            // the target of the delay lets Clear cancel a star that has not started yet, together
            // with its tweens.
            Tool::instance()
                .Delay(
                    0.5f * static_cast<float>(k), [this, k] { Twinkle(k); }, star)
                .SetTarget(star);
        }
        if (!lightEff) lightEff = eng::Templates::Instantiate(kLightEffect, root.get());
    });
}

// Jumps to a random spot and flashes there, again and again until the reveal closes.
void TreasureChestShowResultPanelItem::Twinkle(int k) {
    // The completion of the shrinking tween calls this method again, so the loop has no end of its
    // own: it runs until Clear kills the star's tweens. One flash lasts d, between 0.5 and 0.8 s,
    // half growing and half shrinking.
    eng::Node* star = starImg[static_cast<size_t>(k)].get();
    if (!star) return;
    star->anchoredPosition = {static_cast<float>(eng::Random::Range(-100, 100)),
                              static_cast<float>(eng::Random::Range(-130, 130))};
    const float peak = eng::Random::Range(0.5f, 0.8f);
    const float d = eng::Random::Range(0.5f, 0.8f);
    star->localScale = {0, 0, 0};
    eng::tw::DOScale(star, peak, d / 2).OnComplete([this, star, d, k] {
        eng::tw::DOScale(star, 0.f, d / 2).OnComplete([this, k] { Twinkle(k); });
    });
}

void TreasureChestShowResultPanelItem::Collect(eng::Vec3 world, std::function<void()> arrived) {
    canTouch = false;
    eng::Node* n = root.get();
    if (!n) return;
    eng::tw::KillAll(n);
    // The shrink takes twice as long as the flight, so a card at full scale is still about half
    // its size when it arrives and the counter reacts.
    eng::tw::DOScale(n, 0.f, 0.5f).SetEase(eng::Ease::Linear);
    eng::tw::DOMove(n, world, 0.25f).SetEase(eng::Ease::InCirc).OnComplete(std::move(arrived));
}

// Used by the panel's close, by Reset and by the destructor. The tweens are killed before the
// scale is set, so no star grows back.
void TreasureChestShowResultPanelItem::Clear() {
    for (auto& star : starImg) {
        if (!star) continue;
        eng::tw::KillAll(star.get());
        star->localScale = {0, 0, 0};
    }
    if (eng::Node* eff = lightEff.get()) eng::Destroy(eff);
    // Emptied so that the next rare turn of this pooled card creates a new effect.
    lightEff = nullptr;
}
