/*
 * Shows one fighter of either battle on a card. SetLBR or SetBBR stores the shared record, looks
 * up its figure, attribute and name, passes the skeleton to the battle screen's large figure and
 * then draws the card. UpdateHpShow reads the value from the record again, so it has to be called
 * after damage; at 0 it greys the card, and RecoverColor undoes that.
 */
#include "battles/RoleItem.h"

#include <cmath>

#include "battles/BattleLook.h"
#include "battles/BossBattleLink.h"
#include "battles/LevelBattlePanel.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"

RoleItem::RoleItem(eng::Node* card, int i) : transform(card), index(i) {
    hp = &eng::Bind<eng::Text>(card, "mask/value");
    name = &eng::Bind<eng::Text>(card, "mask/name");
    parry = &eng::Bind<eng::Text>(card, "parry");
    restrain = eng::BindNode(card, "restrain");
    eng::BindNode(card, "restrain/Text");
    frame = &eng::Bind<eng::Image>(card, "");
    icon = &eng::Bind<eng::SkeletonFigure>(card, "mask/icon");
    att = &eng::Bind<eng::Image>(card, "mask/att");
    sword = &eng::Bind<eng::Image>(card, "mask/sword");
    death = &eng::Bind<eng::Image>(card, "death");
    parry->text = battles::Text(kParryTextId);
    parry->node()->localScale = {0, 0, 0};
    // The rest position is kept because ParryAnim moves the label. The icon's base scale is taken
    // from y as a positive number, since mirroring turns x negative.
    parryPos_ = parry->node()->anchoredPosition;
    iconScale_ = std::abs(icon->node()->localScale.y);
}

RoleItem::~RoleItem() {
    alive_.End();
}

void RoleItem::ShowFigure(const std::string& skeleton) {
    if (!icon) return;
    try {
        // A skeleton that fails to load is logged and the card keeps working with its text and
        // value; the steps below are skipped.
        icon->SetSkeletonData(battles::SkeletonPath(skeleton));
    } catch (const std::exception& e) {
        eng::log::Error(std::string("RoleItem: ") + e.what());
        return;
    }
    icon->Initialize(true);
    icon->SetAnimation(0, "huxi", true);
}

void RoleItem::SetLBR(std::shared_ptr<LevelBattleRole> role) {
    lbr = std::move(role);
    if (!lbr) return;
    LevelBattlePanel* panel = View::instance ? View::instance->levelBattlePanel : nullptr;
    std::string skeleton;
    // Without a chapter the battle is an arena one, where enemy ids are looked up as profit roles
    // and not as monsters.
    if (lbr->isPlayer || !panel || !panel->chapter) {
        // A player role, or an arena rival (a profit role too), mirrored on the enemy side.
        const Profit* p = battles::FindProfit(lbr->id);
        // An unknown id ends the call with the new record stored but the card's old look and value
        // unchanged.
        if (!p) return;
        skeleton = p->skeleton;
        att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(p->attr)));
        name->text = battles::Text(p->name);
        if (!lbr->isPlayer) icon->node()->localScale = eng::Vec3{-1, 1, 0} * iconScale_;
    } else {
        const Monster* m = battles::FindMonster(lbr->id);
        if (!m) return;
        skeleton = m->skeleton;
        // In a boss level the card at index 1 gets a smaller icon: with a base scale of 0.5 it is
        // drawn at 0.225, the others at 0.5. The negative x mirrors it to face the players.
        const bool bossSlot = panel->chapter->type == 2 && index == 1;
        icon->node()->localScale =
            (bossSlot ? eng::Vec3{-0.45f, 0.45f, 0} : eng::Vec3{-1, 1, 0}) * iconScale_;
        att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(m->attrId)));
        name->text = battles::Text(m->name);
    }
    if (panel) panel->MatchSpine(lbr->isPlayer, index, skeleton);
    ShowFigure(skeleton);
    UpdateHpShow();
}

void RoleItem::SetBBR(std::shared_ptr<BossBattleRole> role) {
    bbr = std::move(role);
    if (!bbr) return;
    std::string skeleton;
    if (bbr->isPlayer) {
        const Profit* p = battles::FindProfit(bbr->id);
        if (!p) return;
        skeleton = p->skeleton;
        att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(p->attr)));
        name->text = battles::Text(p->name);
    } else {
        const Monster* m = battles::FindMonster(bbr->id);
        if (!m) return;
        skeleton = m->skeleton;
        att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(m->attrId)));
        name->text = battles::Text(m->name);
    }
    // The boss battle has its own large figures, reached through the link. Unlike SetLBR, this
    // method leaves the icon's scale alone.
    if (BossBattleLink::instance) BossBattleLink::instance->MatchSpine(bbr->isPlayer, index, skeleton);
    ShowFigure(skeleton);
    UpdateHpShow();
}

void RoleItem::UpdateHpShow() {
    if (!hp) return;
    // The level record wins if both are set. A card with neither shows 0 and is greyed like a dead
    // one.
    const int value = lbr ? lbr->value : (bbr ? bbr->value() : 0);
    hp->text = std::to_string(value);
    if (value > 0) return;
    auto alive = alive_.Token();
    eng::tw::DOFillAmount(death.get(), 1.f, 0.1f).SetLink(transform.get()).OnComplete([this, alive] {
        if (!alive) return;
        const eng::MaterialPtr gray = View::instance ? View::instance->gray : eng::MaterialPtr{};
        if (sword) sword->material = gray;
        if (att) att->material = gray;
        if (icon) icon->material = gray;
        if (frame) frame->material = gray;
    });
    // The idle motion stops at once, while the grey waits for the overlay to fill.
    if (icon) icon->ClearTrack(0);
}

void RoleItem::Restrain(bool on) {
    if (restrain) restrain->SetActive(on);
}

void RoleItem::RecoverColor() {
    if (death) {
        // Stops a fill still running, which would otherwise go on covering the card and grey it
        // again at its end.
        eng::tw::KillAll(death.get());
        death->fillAmount = 0;
    }
    if (sword) sword->material = nullptr;
    if (att) att->material = nullptr;
    if (icon) icon->material = nullptr;
    if (frame) frame->material = nullptr;
}

void RoleItem::ParryAnim() {
    if (!parry) return;
    eng::Node* p = parry->node();
    eng::tw::KillAll(p);
    // A parry may interrupt the last one in mid-rise, so the label starts from the stored position
    // and not from where it stands.
    p->anchoredPosition = parryPos_;
    p->localScale = {1, 1, 1};
    const eng::Vec2 start = parryPos_;
    // Swells to 3, shrinks to 1, then rises 40 units: 1 second in all. The last step captures the
    // label's node and start by value and does not use the card object.
    eng::tw::NewSequence()
        .Append(eng::tw::DOScale(p, 3.f, 0.15f))
        .Append(eng::tw::DOScale(p, 1.f, 0.1f))
        .Append(eng::tw::DOAnchorPosY(p, start.y + 40, 0.75f))
        .SetLink(p)
        .OnComplete([p, start] {
            // Back where it started, hidden.
            p->anchoredPosition = start;
            p->localScale = {0, 0, 0};
        });
}
