/*
 * Plays a timed introduction for one profit item and hands control back when the player taps it
 * away. OpenPanel resets the figure, texts and icon to their starting places, then a chain of
 * delays and tweens brings them in, each stage started by the end of the one before. The opacity
 * of the continue hint doubles as the state flag: it is 0 from opening until the last tween, and a
 * tap counts once it reaches 1. ClosePanel runs the stored callback first and afterwards handles
 * tab unlocks and the card's retirement, because those steps look at what the callback changed.
 */
#include "economy/ProfilePanel.h"

#include <algorithm>
#include <cctype>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/core/Engine.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// The element icon's sprite: the attribute's name in lower case (Att_2 -> "att_2").
std::string AttributeSprite(Attribute a) {
    return "att_" + std::to_string(static_cast<int>(a));
}

}  // namespace

ProfilePanel::ProfilePanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("ProfilePanel needs the root of its template (got none)");
    // Zero scale keeps the card invisible until it is opened.
    r->localScale = {0, 0, 0};
    bg = eng::BindNode(r, "bg");
    name = &eng::Bind<eng::Text>(r, "bg/name");
    des = &eng::Bind<eng::Text>(r, "bg/des");
    character = &eng::Bind<eng::Text>(r, "bg/character");
    ct = &eng::Bind<eng::Text>(r, "bg/continue");
    sg = &eng::Bind<eng::SkeletonFigure>(r, "bg/role");
    att = &eng::Bind<eng::Image>(r, "bg/att");
    ct->text = Model::Text(kContinueTextId);
    // The empty path binds the button on the root itself, so a tap anywhere on the card's own
    // button counts.
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { OnClick(); }, r);
    sg->node()->SetActive(false);
}

ProfilePanel::~ProfilePanel() {
    // Ends the tokens held by pending delays and tweens, so their callbacks return before touching
    // this object.
    alive_.End();
}

bool ProfilePanel::CanClose() const {
    return ct && ct->color.a >= 1;
}

void ProfilePanel::OpenPanel(const Profit& profit, std::function<void()> cb) {
    if (!root) return;
    callBack = std::move(cb);
    p = profit;
    if (View::instance) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_1);
    // Also shuts the tap gate again for a card that was shown before, since CanClose reads this
    // alpha.
    ct->color = {1, 1, 1, 0};

    eng::Node* role = sg->node();
    sg->SetSkeletonData(ProfitItem::kSkeletonRoot + p.debut);
    sg->Initialize(true);
    sg->SetToSetupPose();
    sg->ClearTrack(0);
    sg->SetAnimation(0, "huxi", true);
    role->anchoredPosition.x = -800;

    name->text = Model::Text(p.name);
    des->text = Model::Text(p.desc);
    character->text = Model::Text(p.character);

    // The icon stays at zero scale until its landing step gives it a size.
    att->node()->localScale = {0, 0, 0};
    att->sprite = eng::SpriteCatalog::GetAtlasSprite(
        Model::instance ? Model::instance->sprite : "Atlas/sprite", AttributeSprite(p.attr));

    name->node()->anchoredPosition = {920, 236};
    des->node()->anchoredPosition = {883, 90.5f};
    character->node()->anchoredPosition = {854, -45.5f};

    // Each callback below copies this token and tests it first, as the card may be gone when the
    // callback fires.
    auto alive = alive_.Token();
    Tool::instance().Delay(
        0.5f,
        [this, alive] {
            if (!alive || !sg) return;
            sg->node()->SetActive(true);
            eng::tw::DOAnchorPosX(sg->node(), -338.f, 0.3f);
            eng::tw::DOAnchorPos(name->node(), {298, 172.5f}, 0.3f);
            eng::tw::DOAnchorPos(des->node(), {261, 27}, 0.3f).SetDelay(0.1f);
            // The character line ends the slide-in: 0.5 s wait, 0.2 s delay and 0.3 s of movement
            // make 1.0 s. The icon follows after 0.2 s and lands in 0.15 s, then the hint waits
            // 0.2 s and fades for 0.3 s, so a tap is accepted about 1.85 s after opening.
            eng::tw::DOAnchorPos(character->node(), {232, -109}, 0.3f)
                .SetDelay(0.2f)
                .OnComplete([this, alive] {
                    if (!alive) return;
                    Tool::instance().Delay(
                        0.2f,
                        [this, alive] {
                            if (!alive || !att) return;
                            eng::Node* icon = att->node();
                            icon->anchoredPosition = {-6, 260};
                            icon->localScale = {2.5f, 2.5f, 2.5f};
                            eng::tw::DOAnchorPos(icon, {-5.3f, 147.6f}, 0.15f);
                            eng::tw::DOScale(icon, 1.f, 0.15f).OnComplete([this, alive] {
                                if (alive && ct) eng::tw::DOFade(ct.get(), 1.f, 0.3f).SetDelay(0.2f);
                            });
                        },
                        root.get());
                });
        },
        root.get());
}

void ProfilePanel::OnClick() {
    // Taps during the introduction are ignored.
    if (!CanClose()) return;
    ClosePanel();
}

void ProfilePanel::ClosePanel() {
    if (!root) return;
    View* view = View::instance;
    if (view) view->ClosePanel(root.get(), PanelAnim::CloseType::Type_1);
    if (sg) sg->SetSkeletonData(eng::SkeletonDataPtr{});
    // Moved to a local and cleared before the call, so one opening runs its callback once and no
    // captured state stays behind in the card.
    std::function<void()> done = std::move(callBack);
    callBack = nullptr;
    if (done) done();
    if (sg) sg->node()->SetActive(false);
    name->text.clear();
    des->text.clear();
    character->text.clear();

    GamePanel* game = view ? view->gamePanel : nullptr;
    // The flag is saved and the cover on screen destroyed together, so the tab opens now and the
    // unlock is kept. The tutorial step is stored before the guide panel is requested.
    if (p.id == 2) {
        LocalData::SetInt("funcUnlock_" + std::to_string(kGiftTabFeature), 1);
        if (game && game->btnLock_gift) eng::Destroy(game->btnLock_gift.get());
        LocalData::SetInt("guide", kGiftGuideStep);
        if (view) view->InsGuidePanel();
    } else if (p.id == 4) {
        LocalData::SetInt("funcUnlock_" + std::to_string(kLevelTabFeature), 1);
        if (game && game->btnLock_level) eng::Destroy(game->btnLock_level.get());
        LocalData::SetInt("guide", kLevelGuideStep);
        if (view) view->InsGuidePanel();
    }

    // Evaluated after the callback, so the item just bought already counts as open. Without a main
    // screen the result is false and the card stays.
    const bool allOpen = game && std::all_of(game->profitList.begin(), game->profitList.end(),
                                             [](const auto& item) { return item->isOpen; });
    if (allOpen) {
        // Not needed again: the object goes now, the panel itself at the start of the next frame (it may
        // still be on the call stack of its own click). Its figure data and sprites go once nothing holds
        // them.
        eng::Destroy(root.get());
        if (eng::Engine::HasCurrent()) {
            ProfilePanel* self = this;
            // The pointer is compared with the current card before it is used, so a card replaced
            // or freed in the meantime is not dereferenced.
            eng::Engine::Current().Post([self] {
                if (View::instance && View::instance->profilePanel == self && self->onRetired)
                    self->onRetired();
            });
        }
    }
}
