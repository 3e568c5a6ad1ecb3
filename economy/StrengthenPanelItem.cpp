/*
 * Shows one upgrade and plays and completes its purchase. Show loads a record and resets the row's
 * animation state, and UpdateState switches button and glow as the gold changes. A tap goes
 * through OnTap and Sweep to OnClick, while a buy-all drives Sweep and OnClick from the page. Both
 * paths meet in the saved "invest_" flag, which OnClick checks before it applies the effect, but a
 * single purchase alone spends gold here.
 */
#include "economy/StrengthenPanelItem.h"

#include <cmath>

#include "economy/GamePanel.h"
#include "economy/StrengthenPanel.h"
#include "engine/base/Format.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

namespace {

bool IsProfitId(int id) {
    return Model::instance && Model::instance->profitDic.count(id) != 0;
}

}  // namespace

StrengthenPanelItem::StrengthenPanelItem(eng::Node* r, StrengthenPanel& owner)
    : go(r), root(r), owner_(owner) {
    if (!r) throw std::invalid_argument("StrengthenPanelItem needs the root of its template (got none)");
    icon = &eng::Bind<eng::Image>(r, "icon");
    bgImg = &eng::Bind<eng::Image>(r, "");
    btnLightImg = &eng::Bind<eng::Image>(r, "btnLightImg");
    effLightImg = &eng::Bind<eng::Image>(r, "scrollView/Image");
    des = &eng::Bind<eng::Text>(r, "des");
    price = &eng::Bind<eng::Text>(r, "price");
    name = &eng::Bind<eng::Text>(r, "name");
    btn = &eng::Bind<eng::Button>(r, "btn");
    cg = &eng::Bind<eng::CanvasGroup>(r, "");
    // The rest position must be read before any sweep moves the light, as Show returns it there
    // and Sweep mirrors it.
    effImgX = effLightImg->node()->anchoredPosition.x;
    eng::Bind<eng::Text>(r, "btn/Text").text = Model::instance ? Model::instance->GetLanguage(126) : "";
    // Button off and glow hidden belong together: UpdateState acts on changes alone, so both have
    // to start in the same state.
    btn->interactable = false;
    btnLightImg->node()->localScale = {0, 0, 0};
    btn->onClick.AddListener([this] { OnTap(); }, r);
}

StrengthenPanelItem::~StrengthenPanelItem() {
    alive_.End();
    glow_.Kill();
}

void StrengthenPanelItem::Show(const Invest& record) {
    invest = record;
    const Model* model = Model::instance;
    // True just when a model exists and holds this id, which is why the lookup with at() below
    // cannot fail. Any other compId gets the shared icon "target_10" and the general name.
    const bool one = IsProfitId(record.compId);
    icon->sprite = eng::SpriteCatalog::GetAtlasSprite(model ? model->sprite : "Atlas/sprite",
                                                      "target_" + std::to_string(one ? record.compId : 10));
    icon->SetNativeSize();
    price->text = BigNum::Show(record.amount);
    if (model) {
        name->text =
            one ? model->GetLanguage(model->profitDic.at(record.compId).name) : model->GetLanguage(125);
        // Percentages in double, rounded past float noise (0.3 shows 30, not 30.000002).
        const double percent = std::round(static_cast<double>(record.parm) * 100.0 * 1e4) / 1e4;
        // Type 1 shows its parameter as it is, because it is applied as a factor. The others hold
        // a fraction, so 0.3 is shown as 30.
        switch (record.type) {
            case 1:
                des->text = eng::Format(model->GetLanguage(122), record.parm);
                break;
            case 2:
                des->text = eng::Format(model->GetLanguage(123), percent);
                break;
            default:
                des->text = eng::Format(model->GetLanguage(124), percent);
                break;
        }
    }
    cg->alpha = 1;
    // A sweep still moving the light would pull it away again after the reset, so its tweens end
    // first. The sweep also left the row at alpha 0 and marked as busy, and both are undone here.
    eng::tw::KillAll(effLightImg->node());
    effLightImg->node()->anchoredPosition.x = effImgX;
    isInEffTime = false;
}

// Works on the change, not on the state: gold may update many times while a row stays affordable,
// and restarting the glow each time would make it jump back to full brightness.
void StrengthenPanelItem::UpdateState(const BigNum::Value& gold) {
    const bool affordable = invest && Shown() && BigNum::CompareTo(gold, invest->amount) >= 0;
    if (affordable && !btn->interactable) {
        btn->interactable = true;
        StartGlow();
    } else if (!affordable && btn->interactable) {
        btn->interactable = false;
        StopGlow();
    }
}

void StrengthenPanelItem::StartGlow() {
    glow_.Kill();
    btnLightImg->node()->localScale = {1, 1, 1};
    btnLightImg->color = eng::Color::White();
    glow_ = eng::tw::DOFade(btnLightImg.get(), 0.f, 0.7f)
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetLink(root.get());
}

void StrengthenPanelItem::StopGlow() {
    glow_.Kill();
    btnLightImg->node()->localScale = {0, 0, 0};
}

// The light travels from its rest position to 0, then on to the mirrored position while the whole
// row fades out: from -300 it would go to 0 and then 300. The total time is twice the argument, so
// 0.15 takes 0.3 s, which is when the buy-all applies the row's effect.
void StrengthenPanelItem::Sweep(float seconds, std::function<void()> done) {
    eng::Node* light = effLightImg->node();
    eng::Sequence seq = eng::tw::NewSequence();
    seq.Append(eng::tw::DOAnchorPosX(light, 0, seconds));
    seq.Append(eng::tw::DOFade(cg.get(), 0.f, seconds));
    seq.Join(eng::tw::DOAnchorPosX(light, -effImgX, seconds));
    if (done) seq.AppendCallback(std::move(done));
    seq.SetLink(root.get());
}

void StrengthenPanelItem::OnTap() {
    // A row waits out a running buy-all and its own sweep.
    if (!btn->interactable || isInEffTime || !invest || owner_.BuyAllRunning()) return;
    isInEffTime = true;
    // The purchase completes 0.4 s after the tap, and the row may have been refilled by then. The
    // copy keeps it on the upgrade that was tapped.
    const Invest bought = *invest;
    auto alive = alive_.Token();
    Sweep(0.2f, [this, alive, bought] {
        if (alive) OnClick(true, bought);
    });
}

void StrengthenPanelItem::OnClick(bool single, const Invest& bought) {
    const std::string key = "invest_" + std::to_string(bought.id);
    if (LocalData::GetBool(key)) {
        // Bought meanwhile (by a buy-all): nothing is bought twice.
        if (single) owner_.UpdateShow();
        return;
    }
    if (single) {
        GamePanel* game = GamePanel::Main();
        // Gold may have been spent during the sweep, so it is compared again. On failure the faded
        // row is made visible and may be tapped again, with nothing applied or saved.
        if (!game || BigNum::CompareTo(game->Gold(), bought.amount) < 0) {
            cg->alpha = 1;
            isInEffTime = false;
            return;
        }
        StrengthenPanel::Apply(bought);
        // The flag comes before the refill, which skips flagged upgrades. The refill leaves the
        // button's state alone; that is settled by UpdateState when gold is next reported.
        LocalData::SetBool(key, true);
        owner_.UpdateShow();
        game->SetGold(BigNum::Subtract(game->Gold(), bought.amount));
    } else {
        StrengthenPanel::Apply(bought);
        LocalData::SetBool(key, true);
    }
    StrengthenPanel::RecordPurchase(bought);
    EventCenter::Broadcast(EventName::StrengthenLevelUp, 1);
}
