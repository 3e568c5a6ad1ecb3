/*
 * Stages a fight between the player's roles and one bounty boss. OpenPanel needs `wanted` set,
 * builds roles and cards for both sides and plays the entrance; OnChallengeClick then hands the
 * same role objects to the BossFight. Tick steps that fight, which reports back through
 * SliderChanged, StartLunge and Wiped, while LandHit applies a strike once its lunge animation
 * ends. A kill or an emptied team leads to BattleEnd after a short delay, and ClosePanel undoes
 * the staging for the next opening. bbrList holds the whole line-up in order, while `player` holds
 * only the cards still fighting.
 */
#include "battles/boss/BossBattlePanel.h"

#include <algorithm>

#include "battles/BattleLook.h"
#include "battles/DefeatPanel.h"
#include "battles/GridDrag.h"
#include "battles/LevelBattleCore.h"
#include "battles/RestrainPanel.h"
#include "battles/RoleItem.h"
#include "battles/TeamCards.h"
#include "battles/VictoryPanel.h"
#include "battles/boss/WantedDetialPanel.h"
#include "battles/boss/WantedPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/EventCenter.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

void Wire(eng::Node* root, const char* path, std::function<void()> action) {
    eng::Bind<eng::Button>(root, path).onClick.AddListener(std::move(action), root);
}

// Separates the ids with "#": "a" and "b" give "a#b", and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : "#") + id;
    return out;
}

}  // namespace

BossBattlePanel::BossBattlePanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("BossBattlePanel needs the root of its template (got none)");
    // Both random sources are plain function fields, so they can be replaced after construction;
    // OpenPanel uses a gap of 2 s when gapDraw is empty.
    pick = [](int n) { return eng::Random::Range(0, n); };
    gapDraw = [] { return eng::Random::Range(1.f, 3.f); };
    r->localScale = {0, 0, 0};
    bg = &eng::Bind<eng::Image>(r, "bg");
    bg->sprite = nullptr;
    eng::Bind<eng::Text>(r, "bg/leftName/Text").text = battles::Text(153);
    eng::Bind<eng::Text>(r, "bg/rightName/Text").text = battles::Text(154);
    playerContent = eng::BindNode(r, "center/bg/playerContent");
    enemyContent = eng::BindNode(r, "center/bg/enemyContent");
    player_vlg = &eng::Bind<eng::VerticalLayout>(r, "center/bg/playerContent");
    enemy_vlg = &eng::Bind<eng::VerticalLayout>(r, "center/bg/enemyContent");
    point_1 = eng::BindNode(r, "bottom/slider/point_1/Image");
    point_2 = eng::BindNode(r, "bottom/slider/point_2/Image");
    point_3 = eng::BindNode(r, "bottom/slider/point_3/Image");
    eng::Bind<eng::Text>(r, "bottom/slider/Text").text = battles::Text(152);
    centerBg = eng::BindNode(r, "center/bg");
    slider = &eng::Bind<eng::Image>(r, "bottom/slider/Image");
    sliderGroup = slider->node()->parent();
    challengeBtn = eng::BindNode(r, "bottom/challengeBtn");
    challengeBtnRect = challengeBtn;
    autoBtn = eng::BindNode(r, "bottom/autoBtn");
    restrainBtn = eng::BindNode(r, "bottom/restrainBtn");
    eng::Bind<eng::Text>(r, "bottom/challengeBtn/Text").text = battles::Text(133);
    eng::Bind<eng::Text>(r, "bottom/autoBtn/Text").text = battles::Text(134);
    eng::Bind<eng::Text>(r, "bottom/restrainBtn/Text").text = battles::Text(135);
    for (int i = 0; i < kTeamSize; ++i) {
        playerSkeleton[i] = &eng::Bind<eng::SkeletonFigure>(r, "bg/left_" + std::to_string(i));
        // The resting positions are recorded before any figure has marched, because ClosePanel
        // puts the figures back to exactly these values.
        playerSkeletonInitPos[i] = playerSkeleton[i]->node()->anchoredPosition;
    }
    bossSkeleton = &eng::Bind<eng::SkeletonFigure>(r, "bg/boss");
    bossSkeletonInitPos = bossSkeleton->node()->anchoredPosition;
    smog = eng::BindNode(r, "bg/smog");
    leftName = eng::BindNode(r, "bg/leftName");
    rightName = eng::BindNode(r, "bg/rightName");
    vs = eng::BindNode(r, "bg/vs");
    // The image is taken by position rather than by name, so the child count is checked before
    // child 0 is used.
    if (vs->childCount() < 1) throw eng::ResourceError("Prefab/bossBattlePanel: bg/vs needs its image child");
    vsImg = vs->child(0)->GetComponent<eng::Image>();
    if (!vsImg) throw eng::ResourceError("Prefab/bossBattlePanel: bg/vs/0 is not an image");
    vsLight = eng::BindNode(r, "bg/vs/light");

    // The empty path stands for the root itself, which makes the whole panel the tap area for the
    // boost.
    Wire(r, "", [this] { OnClick(); });
    Wire(r, "closeBtn", [this] { ClosePanel(); });
    Wire(r, "bottom/challengeBtn", [this] { OnChallengeClick(); });
    Wire(r, "bottom/autoBtn", [this] { OnAutoClick(); });
    Wire(r, "bottom/restrainBtn", [] {
        if (View::instance && View::instance->restrainPanel) View::instance->restrainPanel->OpenPanel();
    });

    // `grids` collects the bench slots and roleItemGrids the slots of the team column. Children
    // without a GridDrag are skipped, so an index in these lists need not match the child index.
    eng::Node* bench = eng::BindNode(r, "bottom/roleBg");
    for (int i = 0; i < bench->childCount(); ++i)
        if (auto* g = bench->child(i)->GetComponent<GridDrag>()) {
            g->Bind();
            grids.push_back(g);
        }
    for (int i = 0; i < playerContent->childCount(); ++i)
        if (auto* g = playerContent->child(i)->GetComponent<GridDrag>()) {
            g->Bind();
            roleItemGrids.push_back(g);
        }
    if (enemyContent->childCount() < 1)
        throw eng::ResourceError("Prefab/bossBattlePanel: center/bg/enemyContent needs the boss card");

    // The team column's spacing follows the height of the fighting area; the boss card fills its column.
    player_vlg->spacing = (centerBg->RectSize().y - 800) * 0.25f - 4;
    // The layout group is switched off so that it does not override the anchors set below. They
    // stretch the card over the column's full height, and its width is kept.
    enemy_vlg->SetEnabled(false);
    bossRect = enemyContent->child(0);
    bossRect->anchorMin = {0, 0};
    bossRect->anchorMax = {0, 1};
    bossRect->sizeDelta = {bossRect->sizeDelta.x, 0};
    sliderGroup->localScale = {0, 0, 0};
    smog->SetActive(false);
    // Registration comes last: a missing part throws earlier, so the link never points at a
    // half-built panel.
    BossBattleLink::instance = this;
}

BossBattlePanel::~BossBattlePanel() {
    alive_.End();
    // The link is cleared only if it still points here, so another panel that has registered since
    // keeps its place.
    if (BossBattleLink::instance == this) BossBattleLink::instance = nullptr;
    // The slots hold plain pointers to cards that this panel owns, so they must let go before the
    // cards are destroyed with it.
    for (GridDrag* g : roleItemGrids)
        if (g) {
            g->roleItem = nullptr;
            g->ForgetCards();
        }
    for (GridDrag* g : grids)
        if (g) g->ForgetCards();
}

bool BossBattlePanel::IsOpen() const {
    return View::instance && transform && View::instance->IsOpen(transform.get());
}

// Compares addresses, not ids. A card that was wiped out is no longer found, because Wiped takes
// it out of `player`, and null gives false.
bool BossBattlePanel::HasCard(const RoleItem* card) const {
    return card && std::find(player.begin(), player.end(), card) != player.end();
}

void BossBattlePanel::Later(float seconds, std::function<void()> step) {
    serial_.Later(seconds, std::move(step), transform.get());
}

// ---- opening ----

void BossBattlePanel::OpenPanel() {
    if (!transform) return;
    if (!wanted) {
        eng::log::Error("BossBattlePanel::OpenPanel: no bounty to fight");
        return;
    }
    // The serial moves on before anything is rebuilt, so a step still waiting from the previous
    // opening cannot act on the new cards.
    serial_.Next();
    challenged_ = false;
    fight = BossFight{};
    player.clear();
    bbrList.clear();
    playerCards_.clear();
    boss = nullptr;
    bossCard_.reset();

    // A zero x scale hides the main panel without deactivating it; ClosePanel sets the scale back
    // to 1.
    if (GamePanel* game = GamePanel::Main(); game && game->root) game->root->localScale = {0, 1, 1};
    fight.stopClickTimer = stopClickGap;
    point_1->localScale = point_2->localScale = point_3->localScale = {0, 0, 0};
    slider->fillAmount = 0;
    bg->sprite = eng::SpriteCatalog::LoadSprite(kBackground);

    // One card is made for each child of the team column, whether or not there is a role for it.
    // playerCards_ owns them, and `player` only points at those in the fight.
    for (int i = 0; i < playerContent->childCount(); ++i) {
        playerCards_.push_back(std::make_unique<RoleItem>(playerContent->child(i), i));
        playerCards_.back()->RecoverColor();
    }
    bossCard_ = std::make_unique<RoleItem>(bossRect.get(), 0);
    bossCard_->RecoverColor();
    boss = bossCard_.get();

    if (GamePanel* game = GamePanel::Main())
        for (const auto& item : game->profitList)
            if (item->isOpen)
                bbrList.push_back(std::make_shared<BossBattleRole>(true, item->profit.id, item->CurPower(),
                                                                   gapDraw ? gapDraw() : 2.f));
    // Sorting comes before the cards are bound, so the strongest role starts in slot 0.
    PowerSort();
    UpdateTeamShow();
    // The boss enters with its stored hit points. BattleEnd saves what is left after a defeat, so
    // damage carries over to the next attempt at the same bounty.
    boss->SetBBR(std::make_shared<BossBattleRole>(false, wanted->monsterId, WantedDetialPanel::Hp(wanted->id),
                                                  BossFight::kBossGap));
    UpdateRestrainShow();

    // From here on everything is put at its starting place for OpenAnim: the columns and names off
    // to the sides, the VS sign at zero scale and the challenge button at -110, from where it
    // later rises to 110.
    challengeBtnRect->anchoredPosition = {0, -110};
    leftName->anchoredPosition = {-450, 0};
    rightName->anchoredPosition = -leftName->anchoredPosition;
    vs->localScale = {0, 0, 0};
    vsImg->node()->localScale = {0, 0, 0};
    vsImg->color = {1, 1, 1, 1};
    vs->anchoredPosition = {0, 530};
    vsLight->localScale = {0, 0, 0};
    playerContent->anchoredPosition.x = -900;
    enemyContent->anchoredPosition.x = 900;

    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    Later(0.35f, [this] { OpenAnim(); });
}

void BossBattlePanel::OpenAnim() {
    // The token is taken once and tested in every completion callback, because these tweens do not
    // go through Later and could otherwise carry on into a later opening. The chain is names in,
    // VS sign enlarged, sign dropped and shrunk, its image faded, button raised. That takes about
    // 1.25 s: 0.35 + 0.2 + 0.3 + 0.2 + 0.2.
    auto current = serial_.Current();
    eng::tw::DOAnchorPosX(playerContent.get(), -300.f, 0.35f).SetEase(eng::Ease::InCirc);
    eng::tw::DOAnchorPosX(enemyContent.get(), 300.f, 0.35f).SetEase(eng::Ease::InCirc);
    eng::tw::DOAnchorPos(leftName.get(), {0, 0}, 0.35f).SetEase(eng::Ease::InCirc);
    eng::tw::DOAnchorPos(rightName.get(), {0, 0}, 0.35f)
        .SetEase(eng::Ease::InCirc)
        .OnComplete([this, current] {
            if (!current()) return;
            eng::tw::DOScale(vs.get(), eng::Vec3{5, 5, 1}, 0.f).SetDelay(0.2f).OnComplete([this, current] {
                if (!current()) return;
                eng::tw::DOAnchorPosY(vs.get(), 90.f, 0.2f).SetEase(eng::Ease::InCirc).SetDelay(0.1f);
                eng::tw::DOScale(vs.get(), 1.f, 0.2f)
                    .SetEase(eng::Ease::InCirc)
                    .SetDelay(0.1f)
                    .OnComplete([this, current] {
                        if (!current()) return;
                        eng::tw::DOFade(vsImg.get(), 0.f, 0.2f);
                        eng::tw::DOScale(vsImg->node(), 4.f, 0.2f).OnComplete([this, current] {
                            if (current()) eng::tw::DOAnchorPosY(challengeBtnRect.get(), 110.f, 0.2f);
                        });
                    });
            });
        });
}

// ---- team order and display ----

void BossBattlePanel::PowerSort() {
    // Bubble sort, strongest first; equal roles keep their order.
    for (size_t pass = 0; pass + 1 < bbrList.size(); ++pass)
        for (size_t i = 0; i + 1 < bbrList.size() - pass; ++i)
            if (bbrList[i]->value() < bbrList[i + 1]->value()) std::swap(bbrList[i], bbrList[i + 1]);
}

// The order of bbrList decides what is shown: its front entries go to the cards and the rest to
// the bench. Any change to that order needs another call here, since `player` is rebuilt only by
// this method.
void BossBattlePanel::UpdateTeamShow() {
    // With fewer open items than cards, the cards past the roles stay out of the fight.
    player = TeamCards::Bind(playerCards_, roleItemGrids, bbrList);
    TeamCards::FillBench(grids, bbrList, playerCards_.size());
    // The lock marker covers only the empty slots.
    for (GridDrag* slot : grids)
        if (slot->unlock) slot->unlock->SetActive(slot->bbr == nullptr);
}

int BossBattlePanel::CheckRestrain(const BossBattleRole& role) const {
    const Profit* p = battles::FindProfit(role.id);
    const Monster* m = wanted ? battles::FindMonster(wanted->monsterId) : nullptr;
    // An id without a matching profit or monster counts as not restraining, so incomplete data
    // never earns a mark.
    if (!p || !m) return 2;
    return LevelBattleCore::Restrain(static_cast<int>(p->attr), static_cast<int>(m->attrId)) == 0 ? 0 : 2;
}

// Only roles on team cards are marked, not those on the bench. The boss's own mark is always
// cleared.
void BossBattlePanel::UpdateRestrainShow() {
    for (RoleItem* card : player)
        if (card->bbr) card->Restrain(CheckRestrain(*card->bbr) == 0);
    if (boss) boss->Restrain(false);
}

void BossBattlePanel::OnAutoClick() {
    // The line-up is fixed once the challenge is on.
    if (challenged_ || bbrList.empty()) return;
    // Starting again from pure strength order makes the result independent of how the line-up was
    // arranged before.
    PowerSort();
    UpdateTeamShow();
    // `player` has just been rebuilt, so its size is the number of roles in the team, and bbrList
    // entries from that index on are the bench.
    const size_t team = player.size();
    // The bench is walked from strongest to weakest, and each restraining role takes the place of
    // the weakest team role that does not restrain. With strengths 9 8 7 6 5 in the team and 4 3
    // on the bench, where only 4 and 3 restrain, 4 replaces 5 in slot 4. Slot 4 now restrains, so
    // 3 goes on to replace 6 in slot 3.
    for (size_t k = team; k < bbrList.size(); ++k) {
        if (CheckRestrain(*bbrList[k]) != 0) continue;
        // Slot 0 (the strongest) is never replaced.
        for (size_t s = team; s-- > 1;)
            if (CheckRestrain(*bbrList[s]) != 0) {
                std::swap(bbrList[k], bbrList[s]);
                break;
            }
    }
    // The swaps changed only bbrList, so the cards are bound again before the restrain marks are
    // drawn on them.
    UpdateTeamShow();
    UpdateRestrainShow();
}

// Only cards still in the fight are candidates, and the drop point is shifted by `offset` before
// distances are compared.
RoleItem* BossBattlePanel::MoveToTarget(eng::Vec3 dropPoint, int id) {
    return TeamCards::Nearest<BossBattleRole>(player, dropPoint + offset, id, kDropDistance);
}

void BossBattlePanel::MatchSpine(bool isPlayer, int index, const std::string& skeleton) {
    eng::SkeletonFigure* figure = nullptr;
    if (!isPlayer)
        figure = bossSkeleton.get();
    else if (index >= 0 && index < kTeamSize)
        figure = playerSkeleton[index].get();
    // The boss figure has to be enabled here because MoveToBattle and ClosePanel both leave it
    // disabled. Player figures are hidden by scale instead and need no such step.
    if (figure && TeamCards::ShowFigure(*figure, isPlayer, skeleton, "BossBattlePanel::MatchSpine") &&
        !isPlayer)
        figure->SetEnabled(true);
}

// ---- the challenge and the fight ----

void BossBattlePanel::OnChallengeClick() {
    // One challenge per opening.
    if (challenged_ || !IsOpen() || !boss || !boss->bbr) return;
    challenged_ = true;
    // Dragging ends here, since the fight is about to take over the roles in their present order.
    for (GridDrag* g : roleItemGrids) g->SetEnabled(false);
    for (GridDrag* g : grids) g->SetEnabled(false);
    challengeBtn->localScale = autoBtn->localScale = restrainBtn->localScale = {0, 0, 0};
    sliderGroup->localScale = {1, 1, 1};
    // With the layout group still on, the cards would be held in their column instead of following
    // the moves below.
    player_vlg->SetEnabled(false);
    eng::tw::DOScale(vsLight.get(), 1.f, 0.05f).SetEase(eng::Ease::OutCubic);
    for (size_t i = 0; i < player.size(); ++i) {
        RoleItem* c = player[i];
        c->Restrain(false);
        // Cards step 80 to the right one after another: card 0 starts at once and card 4 after 0.4
        // s. The boss steps 80 to the left to meet them.
        eng::tw::DOLocalMoveX(c->transform.get(), c->transform->localPosition().x + 80, 0.3f)
            .SetDelay(0.1f * static_cast<float>(i))
            .SetEase(eng::Ease::InCirc);
    }
    boss->Restrain(false);
    eng::tw::DOLocalMoveX(boss->transform.get(), boss->transform->localPosition().x - 80, 0.3f)
        .SetDelay(0.2f)
        .SetEase(eng::Ease::InCirc);

    // The fight shares the role objects with the cards, so a card redraw shows values the fight
    // has changed. The team is copied in the order of `player`, which is what lets Wiped use the
    // fight's index on that list.
    std::vector<std::shared_ptr<BossBattleRole>> team;
    for (RoleItem* c : player) team.push_back(c->bbr);
    fight.Begin(std::move(team), boss->bbr);
    fight.stopClickTimer = stopClickGap;
    MoveToBattle();
    // No team at all (no business open): the fight is lost at once.
    if (fight.team.empty()) {
        // The fight is stopped at once so that Tick does nothing during the delay before the
        // result.
        fight.Stop();
        Later(kResultDelay, [this] { BattleEnd(false); });
    }
}

// The two sides march towards each other. On arrival player figures are scaled to zero and the
// boss figure is disabled, and ClosePanel restores the scale.
void BossBattlePanel::MoveToBattle() {
    smog->SetActive(true);
    for (int i = 0; i < kTeamSize; ++i) {
        eng::Node* n = playerSkeleton[i]->node();
        TeamCards::March(*playerSkeleton[i], 550.f, [n] { n->localScale = {0, 0, 0}; });
    }
    eng::Ref<eng::SkeletonFigure> bossRef = bossSkeleton;
    TeamCards::March(*bossSkeleton, -550.f, [bossRef] {
        if (bossRef) bossRef->SetEnabled(false);
    });
}

void BossBattlePanel::OnClick() {
    // A tap that the fight does not accept changes nothing, so the bar is not redrawn.
    if (fight.Tap()) SliderChanged();
}

// A negative marker leaves its point as it is, 0 hides it and a positive value shows it.
void BossBattlePanel::ShowMarkers(const BossFight::Markers& markers) {
    eng::Node* points[3] = {point_1.get(), point_2.get(), point_3.get()};
    for (int i = 0; i < 3; ++i)
        if (markers[i] >= 0 && points[i])
            points[i]->localScale = markers[i] ? eng::Vec3{1, 1, 1} : eng::Vec3{};
}

void BossBattlePanel::SliderChanged() {
    slider->fillAmount = fight.fill;
    // Every live card is redrawn because the fill changes the strength its role strikes with.
    for (RoleItem* card : player) card->UpdateHpShow();
    ShowMarkers(BossFight::MarkersFor(fight.fill));
}

void BossBattlePanel::Tick() {
    // Without a running engine there is no frame time to read, so the step is taken with 0 s.
    Tick(eng::Engine::HasCurrent() ? eng::Time::deltaTime() : 0.f);
}

void BossBattlePanel::Tick(float dt) {
    if (!fight.on) return;
    // The fight works on roles and indices; these callbacks turn its events into changes on the
    // cards. `wiped` can end the fight from inside Step, when the last role falls.
    BossFight::Listener listener;
    listener.barChanged = [this] { SliderChanged(); };
    listener.lunge = [this](const std::shared_ptr<BossBattleRole>& role) { StartLunge(role); };
    listener.wiped = [this](int index, const std::shared_ptr<BossBattleRole>&) { Wiped(index); };
    fight.Step(dt, pick, listener);
}

// Matches the role object itself rather than its id. The result is null once the role's card has
// left the fight.
RoleItem* BossBattlePanel::CardOf(const std::shared_ptr<BossBattleRole>& role) const {
    for (RoleItem* c : player)
        if (c->bbr == role) return c;
    return nullptr;
}

void BossBattlePanel::StartLunge(const std::shared_ptr<BossBattleRole>& role) {
    RoleItem* card = CardOf(role);
    if (!card || !card->icon) return;
    Later(0.4f, [this] {
        // The serial stays the same when a fight is decided, so `fight.on` is tested as well to
        // keep a late shake from playing after the result.
        if (fight.on) eng::tw::DOShakePosition(centerBg.get(), 0.15f, 10, 30, -45, false, true);
    });
    // The icon moves out for 0.5 s and back for another 0.5 s, so the hit lands 1 s after the
    // lunge begins. The callback holds the role by shared pointer, which keeps it alive until
    // then.
    eng::tw::DOMoveX(card->icon->node(), 0.2f, 0.5f)
        .SetEase(eng::Ease::InBack)
        .SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([this, current = serial_.Current(), role] {
            if (current()) LandHit(role);
        });
}

void BossBattlePanel::LandHit(const std::shared_ptr<BossBattleRole>& role) {
    // The fight has the last word on whether the strike counts; an ignored one leaves the boss's
    // display untouched.
    const BossFight::Landing landing = fight.Land(role);
    if (landing == BossFight::Landing::Ignored) return;
    if (boss) boss->UpdateHpShow();
    if (landing != BossFight::Landing::Kill) return;
    // The kill: the lunges still under way after the striker's never land.
    const auto at =
        std::find_if(player.begin(), player.end(), [&role](RoleItem* c) { return c->bbr == role; });
    // The end check comes first because stepping past end() would be undefined if the striker's
    // card is gone. With the striker at index 2 of five, the icons at 3 and 4 are rewound.
    for (auto it = at == player.end() ? at : at + 1; it != player.end(); ++it)
        if ((*it)->icon) eng::tw::Rewind((*it)->icon->node());
    Later(kResultDelay, [this] { BattleEnd(true); });
}

void BossBattlePanel::Wiped(int index) {
    if (index < 0 || index >= static_cast<int>(player.size())) return;
    RoleItem* card = player[index];
    // This redraw has to come before the removal, since SliderChanged reaches only the cards left
    // in `player`.
    card->UpdateHpShow();
    // Its lunge under way never lands.
    if (card->icon) eng::tw::Rewind(card->icon->node());
    // Later cards move down one place: after index 1 is wiped, the card that was at 2 is at 1. The
    // card object lives on in playerCards_, so the pointer is still good until ClosePanel.
    player.erase(player.begin() + index);
    if (player.empty()) {
        fight.Stop();
        Later(kResultDelay, [this] { BattleEnd(false); });
    }
}

std::string BossBattlePanel::RewardText() const {
    const Wanted& w = *wanted;
    // Missing award entries read as 0. Awards 10 and 2 with first cards "a" and "b" and no second
    // cards give "10,2,0,a#b,", so the number of fields stays the same. `wanted` must be set when
    // this runs.
    auto award = [&w](size_t i) { return i < w.award.size() ? w.award[i] : 0; };
    return std::to_string(award(0)) + "," + std::to_string(award(1)) + "," + std::to_string(award(2)) + "," +
           Join(WantedDetialPanel::CardIds(w.card1)) + "," + Join(WantedDetialPanel::CardIds(w.card2));
}

void BossBattlePanel::BattleEnd(bool isVictory) {
    View* view = View::instance;
    if (isVictory && wanted) {
        WantedDetialPanel::SetHp(wanted->id, 0);
        std::array<std::string, 5> roles;
        // The names come from bbrList, which a wipe-out leaves alone, so roles that fell still
        // appear in the victory window. Places without a role or a known profit stay empty
        // strings.
        for (size_t i = 0; i < roles.size() && i < bbrList.size(); ++i)
            if (const Profit* p = battles::FindProfit(bbrList[i]->id)) roles[i] = p->skeleton;
        if (view && view->victoryPanel)
            view->victoryPanel->OpenPanel(VictoryPanel::RewardType::Mix, RewardText(), roles[0], roles[1],
                                          roles[2], roles[3], roles[4]);
        EventCenter::Broadcast<int>(EventName::KillWantedBoss, 1);
    } else if (!isVictory) {
        if (view && view->defeatPanel) view->defeatPanel->OpenPanel();
        // The boss's remaining value is stored for the next OpenPanel to read. An abandoned fight
        // never gets here, so its damage is lost.
        if (wanted && boss && boss->bbr) WantedDetialPanel::SetHp(wanted->id, boss->bbr->baseValue);
    }
    smog->SetActive(false);
}

void BossBattlePanel::AfterReward() {
    // The poster has to drop first, because ClosePanel resets `wanted`.
    if (wanted && View::instance && View::instance->wantedPanel)
        View::instance->wantedPanel->DropDown(*wanted);
    ClosePanel();
}

// ---- closing ----

void BossBattlePanel::ClosePanel() {
    if (!transform) return;
    // Moving the serial on first cancels the waiting steps, including a result not yet shown.
    serial_.Next();
    fight.Stop();
    // Tweens are rewound while the cards still exist, which also returns the nodes to where they
    // stood before the fight moved them.
    for (auto& c : playerCards_) {
        if (c->icon) eng::tw::Rewind(c->icon->node());
        eng::tw::Rewind(c->transform.get());
    }
    if (bossCard_) eng::tw::Rewind(bossCard_->transform.get());
    CloseButton::Close(transform.get());
    wanted.reset();
    boss = nullptr;
    bg->sprite = nullptr;
    // The slots drop their card pointers before playerCards_ is cleared below; the other order
    // would leave them pointing at destroyed cards.
    for (GridDrag* g : roleItemGrids) {
        g->roleItem = nullptr;
        g->ForgetCards();
    }
    for (GridDrag* g : grids) g->ForgetCards();
    player.clear();
    bbrList.clear();
    fight = BossFight{};
    playerCards_.clear();
    bossCard_.reset();
    for (int i = 0; i < playerContent->childCount(); ++i) playerContent->child(i)->SetActive(true);
    bossRect->anchoredPosition.x = 0;
    player_vlg->SetEnabled(true);
    for (int i = 0; i < kTeamSize; ++i) {
        eng::Node* pf = playerSkeleton[i]->node();
        // Running tweens are killed before the position is reset, or a march still under way would
        // move the figure off again.
        eng::tw::KillAll(pf);
        pf->anchoredPosition = playerSkeletonInitPos[i];
        playerSkeleton[i]->SetSkeletonData(eng::SkeletonDataPtr{});
        // Undoes the zero scale that the march leaves behind, so the figure is visible when the
        // next team is shown.
        pf->localScale = {0.7f, 0.7f, 1};
    }
    eng::Node* bf = bossSkeleton->node();
    eng::tw::KillAll(bf);
    bf->anchoredPosition = bossSkeletonInitPos;
    bossSkeleton->SetSkeletonData(eng::SkeletonDataPtr{});
    bossSkeleton->SetEnabled(false);
    // Reverses what OnChallengeClick switched off or hid, so that the next opening can be arranged
    // and challenged again.
    for (GridDrag* g : roleItemGrids) g->SetEnabled(true);
    for (GridDrag* g : grids) g->SetEnabled(true);
    challengeBtn->localScale = autoBtn->localScale = restrainBtn->localScale = {1, 1, 1};
    sliderGroup->localScale = {0, 0, 0};
    challenged_ = false;
    smog->SetActive(false);
    if (GamePanel* game = GamePanel::Main(); game && game->root) game->root->localScale = {1, 1, 1};
}
