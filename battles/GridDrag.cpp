/*
 * Lets the player swap two team roles by dragging a role's figure from one card to another.
 * OnBeginDrag lifts the figure out of its card, OnDrag moves it and highlights the card it would
 * drop on, and OnEndDrag flies it to that card or back home. After a flight to a card, Exchange
 * trades the roles through SetLBR or SetBBR, which also redraw the card. The type chosen in Bind
 * decides which battle screen is asked for targets and which of the two role pointers counts.
 */
#include "battles/GridDrag.h"

#include "battles/BattleLook.h"
#include "battles/BossBattleLink.h"
#include "battles/LevelBattlePanel.h"
#include "battles/RoleItem.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"

namespace {

LevelBattlePanel* LevelBattle() {
    return View::instance ? View::instance->levelBattlePanel : nullptr;
}

void ShowRole(const GridDrag& g, const std::string& skeleton) {
    if (!g.icon) return;
    // A skeleton that cannot be set is logged instead of thrown on, so the caller still fills in
    // the rest of the card.
    try {
        g.icon->SetSkeletonData(battles::SkeletonPath(skeleton));
    } catch (const std::exception& e) {
        eng::log::Error(std::string("GridDrag: ") + e.what());
        return;
    }
    g.icon->Initialize(true);
    g.icon->SetAnimation(0, "huxi", true);
}

}  // namespace

void GridDrag::Register() {
    eng::ComponentRegistry::Register<GridDrag>("GridDrag");
}

// Climbs n parents: 0 gives this node itself, and a chain that ends too early gives null.
eng::Node* GridDrag::Ancestor(int n) const {
    eng::Node* a = node();
    for (int i = 0; i < n && a; ++i) a = a->parent();
    return a;
}

void GridDrag::Bind() {
    // A role may be set before Start has run, so the setters call Bind too; only the first call
    // that finds a node does the work.
    if (bound_ || !node()) return;
    bound_ = true;
    eng::Node* root = node();
    mask = eng::BindNode(root, "mask");
    hp = &eng::Bind<eng::Text>(root, "mask/value");
    dragTarget = eng::BindNode(root, "mask/icon");
    icon = &eng::Bind<eng::SkeletonFigure>(root, "mask/icon");
    att = &eng::Bind<eng::Image>(root, "mask/att");
    rect = root;
    eng::Node* third = Ancestor(3);
    eng::Node* fourth = Ancestor(4);
    // The level battle's root is looked for three and four levels up, as its cards sit at either
    // depth; found at neither, the card belongs to the boss battle. Only a card four levels down
    // looks for a name text.
    const bool levelThird = third && third->name == kLevelBattleRoot;
    const bool levelFourth = fourth && fourth->name == kLevelBattleRoot;
    type = levelThird || levelFourth ? Type::Normal : Type::Boss;
    if (levelFourth)
        if (eng::Node* n = root->Find("mask/name")) nameText = n->GetComponent<eng::Text>();
    unlock = root->Find("unlock");
    if (unlock)
        if (eng::Node* t = unlock->Find("Text"))
            if (auto* text = t->GetComponent<eng::Text>()) text->text = battles::Text(kUnlockTextId);
    // The figure's resting place inside mask, to which it returns after a drag.
    initPos = dragTarget->localPosition();
}

void GridDrag::Start() {
    Bind();
}

int GridDrag::RoleId() const {
    if (type == Type::Normal) return lbr ? lbr->id : -1;
    return bbr ? bbr->id : -1;
}

// A null role empties the card by scaling mask to zero. The same shared object is passed on to
// roleItem, because HoldsDraggedRole later compares the two pointers.
void GridDrag::SetLBR(std::shared_ptr<LevelBattleRole> role) {
    Bind();
    lbr = std::move(role);
    if (roleItem) roleItem->SetLBR(lbr);
    if (!lbr) {
        if (mask) mask->localScale = {0, 0, 0};
        return;
    }
    // The first role placed here removes the lock marker for good; an empty card keeps it.
    if (unlock) {
        eng::Destroy(unlock.get());
        unlock = nullptr;
    }
    const Profit* p = battles::FindProfit(lbr->id);
    if (!p) return;
    if (nameText) nameText->text = battles::Text(p->name);
    ShowRole(*this, p->skeleton);
    if (att) att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(p->attr)));
    if (hp) hp->text = std::to_string(lbr->value);
    // Undoes only the zero scale of an emptied card; another scale is left as it is.
    if (mask && mask->localScale.x == 0) mask->localScale = {1, 1, 1};
}

void GridDrag::SetBBR(std::shared_ptr<BossBattleRole> role) {
    Bind();
    bbr = std::move(role);
    if (roleItem) roleItem->SetBBR(bbr);
    if (!bbr) {
        if (mask) mask->localScale = {0, 0, 0};
        return;
    }
    // The boss screen's lock marker stays until that screen decides otherwise.
    const Profit* p = battles::FindProfit(bbr->id);
    if (!p) return;
    if (nameText) nameText->text = battles::Text(p->name);
    ShowRole(*this, p->skeleton);
    if (att) att->sprite = battles::AtlasSprite(battles::AttributeSprite(static_cast<int>(p->attr)));
    // Shows value(), so the boost bar's bonus is included.
    if (hp) hp->text = std::to_string(bbr->value());
    if (mask && mask->localScale.x == 0) mask->localScale = {1, 1, 1};
}

void GridDrag::ForgetCards() {
    selectedItem = nullptr;
    targetItem = nullptr;
}

// Compares role objects rather than ids. The dragged role must be set, otherwise two empty cards
// would count as a match.
bool GridDrag::HoldsDraggedRole(const RoleItem* item) const {
    if (!item) return false;
    return type == Type::Normal ? (lbr && item->lbr == lbr) : (bbr && item->bbr == bbr);
}

// Gives null when the pointer cannot be projected, when no battle screen is there to ask, or when
// the card found holds the dragged role itself. Dropping a role on its own card is thus treated
// like dropping it on nothing.
RoleItem* GridDrag::FindTarget(eng::PointerEventData& eventData) {
    eng::Vec3 world;
    if (!rect || !eng::RectUtility::ScreenPointToWorldPointInRectangle(*rect, eventData.position,
                                                                       eng::Camera::main(), world))
        return nullptr;
    RoleItem* found = nullptr;
    if (type == Type::Normal) {
        if (LevelBattlePanel* panel = LevelBattle()) found = panel->MoveToTarget(world, RoleId());
    } else if (BossBattleLink::instance) {
        found = BossBattleLink::instance->MoveToTarget(world, RoleId());
    }
    return HoldsDraggedRole(found) ? nullptr : found;
}

// Moves the highlight from the previous card to the new one; null just clears it. An unchanged
// target returns at once, as this runs on each drag event.
void GridDrag::Highlight(RoleItem* target) {
    if (target == selectedItem) return;
    if (target && target->icon) target->icon->node()->anchoredPosition = RoleItem::kIconHighlightPos;
    if (selectedItem && selectedItem->icon) selectedItem->icon->node()->anchoredPosition = RoleItem::kIconPos;
    selectedItem = target;
}

void GridDrag::OnBeginDrag(eng::PointerEventData& eventData) {
    if (!HasRole() || !dragTarget) return;
    dragging_ = true;
    selectedItem = nullptr;
    targetItem = nullptr;
    OnDrag(eventData);
    // Has to be read before the figure changes parent, as it is the place among mask's children to
    // which the figure later returns.
    iconSibling_ = dragTarget->GetSiblingIndex();
    // Above the columns while it is carried.
    if (eng::Node* above = Ancestor(4)) dragTarget->SetParent(above, true);
    // Hidden only after the figure has moved out; still inside, it would be scaled to zero as
    // well.
    if (mask) mask->localScale = {0, 0, 0};
}

void GridDrag::OnDrag(eng::PointerEventData& eventData) {
    if (!HasRole() || !dragTarget || !rect) return;
    eng::Vec3 world;
    eng::Camera* camera = eventData.pressEventCamera ? eventData.pressEventCamera.get() : eng::Camera::main();
    if (eng::RectUtility::ScreenPointToWorldPointInRectangle(*rect, eventData.position, camera, world)) {
        newPos = world;
        dragTarget->SetPosition(world);
    }
    targetItem = FindTarget(eventData);
    Highlight(targetItem);
}

void GridDrag::OnEndDrag(eng::PointerEventData& eventData) {
    // An end counts only after a begin that was accepted: OnBeginDrag refuses a card without a
    // role and then leaves dragging_ false.
    if (!HasRole() || !dragTarget || !dragging_) return;
    dragging_ = false;
    targetItem = FindTarget(eventData);
    eng::Node* figure = dragTarget.get();
    if (targetItem && targetItem->icon) {
        RoleItem* target = targetItem;
        // The highlight is undone before the icon's position is read below, so the figure flies to
        // the resting place and not to the raised one.
        target->icon->node()->anchoredPosition = RoleItem::kIconPos;
        selectedItem = nullptr;
        LevelBattlePanel* panel = LevelBattle();
        BossBattleLink* bossBattle = BossBattleLink::instance;
        // Remembers which opening of the battle this drop belongs to, for comparison when the
        // figure lands.
        const int serial =
            type == Type::Normal ? (panel ? panel->Serial() : 0) : (bossBattle ? bossBattle->Serial() : 0);
        eng::Ref<eng::Node> self = node();
        eng::tw::DOMove(figure, target->icon->node()->position(), 0.1f)
            .SetLink(node())
            .OnComplete([this, self, target, serial] {
                if (!self) return;
                // The figure goes back into its own card whatever becomes of the swap, so a
                // dropped swap still leaves the card whole. The scale is restored first, because
                // keeping the world placement under a parent of zero scale cannot work.
                if (mask) mask->localScale = {1, 1, 1};
                dragTarget->SetParent(mask.get(), true);
                dragTarget->SetSiblingIndex(iconSibling_);
                dragTarget->SetLocalPosition(initPos);
                // A battle closed (or reopened) during the flight has new cards: the swap is dropped.
                LevelBattlePanel* p = LevelBattle();
                if (type == Type::Normal && (!p || p->Serial() != serial || !p->HasCard(target))) return;
                BossBattleLink* b = BossBattleLink::instance;
                if (type == Type::Boss && (!b || b->Serial() != serial || !b->HasCard(target))) return;
                Exchange(target);
            });
        return;
    }
    Highlight(nullptr);
    if (mask) mask->localScale = {1, 1, 1};
    figure->SetParent(mask.get(), true);
    figure->SetSiblingIndex(iconSibling_);
    const eng::Vec3 home = initPos;
    eng::tw::DOLocalMove(figure, home, 0.1f).SetLink(node()).OnComplete([figure, home] {
        figure->SetLocalPosition(home);
    });
}

// Both roles are held before either card is changed, since the first setter overwrites the
// target's pointer. Dragging A onto B gives the target A and this card B; an empty target hands
// back null and so empties this card.
void GridDrag::Exchange(RoleItem* target) {
    GridDrag* targetGrid = target->transform ? target->transform->GetComponent<GridDrag>() : nullptr;
    if (type == Type::Normal) {
        std::shared_ptr<LevelBattleRole> former = target->lbr;
        std::shared_ptr<LevelBattleRole> dragged = lbr;
        // The target's own GridDrag is preferred, as its setter updates its RoleItem too; setting
        // the RoleItem alone would leave that GridDrag with its former role.
        if (targetGrid)
            targetGrid->SetLBR(dragged);
        else
            target->SetLBR(dragged);
        SetLBR(former);
        // Runs after both cards have their new roles, so the marks are not drawn for a
        // half-finished swap.
        if (LevelBattlePanel* panel = LevelBattle()) panel->UpdateRestrainShow();
    } else {
        std::shared_ptr<BossBattleRole> former = target->bbr;
        std::shared_ptr<BossBattleRole> dragged = bbr;
        if (targetGrid)
            targetGrid->SetBBR(dragged);
        else
            target->SetBBR(dragged);
        SetBBR(former);
        if (BossBattleLink::instance) BossBattleLink::instance->UpdateRestrainShow();
    }
}
