/*
 * Runs the screen of a five-against-five battle: it deals the roles to cards, lets the line-up be
 * rearranged, animates the fights and hands the outcome to the victory or defeat panel.
 * LevelBattleCore decides every fight before its animation starts, and cards and core share the
 * same role objects. Control runs from OpenPanel over OnChallengeClick to BeginFight, then loops
 * through StartBattle, Battle and AfterFight until End; a skip leaves the loop and goes straight
 * to End. Timed steps go through serial_, which OpenPanel and ClosePanel advance, and tween
 * callbacks ask a token before they touch the panel. Raw card pointers in player and enemy are
 * valid while playerCards_ and enemyCards_ own the cards.
 */
#include "battles/LevelBattlePanel.h"

#include <algorithm>
#include <charconv>

#include "battles/BattleLook.h"
#include "battles/DefeatPanel.h"
#include "battles/GridDrag.h"
#include "battles/LevelPanel.h"
#include "battles/RestrainPanel.h"
#include "battles/RoleItem.h"
#include "battles/TeamCards.h"
#include "battles/VictoryPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

void PlayWithChildren(eng::Node* n) {
    if (!n) return;
    std::vector<eng::ParticleEffect*> effects;
    n->GetComponentsInChildren<eng::ParticleEffect>(effects, true);
    for (eng::ParticleEffect* e : effects) e->Play();
}

void Wire(eng::Node* root, const char* path, std::function<void()> action) {
    eng::Bind<eng::Button>(root, path).onClick.AddListener(std::move(action), root);
}

}  // namespace

// Binds the parts once and records the rest positions that later resets return to. A null root
// throws before any part is looked up.
LevelBattlePanel::LevelBattlePanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("LevelBattlePanel needs the root of its template (got none)");
    // The core reaches this function through a lambda that reads the member at each draw, so a
    // replacement set later takes effect at once. An emptied draw yields 1.
    draw = [] { return eng::Random::Value(); };
    core = LevelBattleCore(
        [this](const LevelBattleRole& p, const LevelBattleRole& e) { return CheckRestrain(p, e); },
        [this] { return draw ? draw() : 1.0f; },
        [this](bool attackerIsPlayer) { return Block(attackerIsPlayer); });
    r->localScale = {0, 0, 0};
    bg = &eng::Bind<eng::Image>(r, "bg");
    bg->sprite = nullptr;
    bg->color.a = 0;
    level = &eng::Bind<eng::Text>(r, "bg/level");
    centerBg = eng::BindNode(r, "center");
    playerContent = eng::BindNode(r, "center/playerContent");
    enemyContent = eng::BindNode(r, "center/enemyContent");
    player_vlg = &eng::Bind<eng::VerticalLayout>(r, "center/playerContent");
    enemy_vlg = &eng::Bind<eng::VerticalLayout>(r, "center/enemyContent");
    teamName = eng::BindNode(r, "center/teamName");
    v = eng::BindNode(r, "center/teamName/v");
    s = eng::BindNode(r, "center/teamName/s");
    vsLight = eng::BindNode(r, "center/teamName/light");
    eng::Bind<eng::Text>(r, "center/teamName/leftText").text = battles::Text(153);
    eng::Bind<eng::Text>(r, "center/teamName/rightText").text = battles::Text(154);
    attackAnim = eng::BindNode(r, "center/attackAnim");
    skillAnim = eng::BindNode(r, "center/skillAnim");
    atkEff = eng::BindNode(r, "center/atkEff");
    skillEff = eng::BindNode(r, "center/skillEff");
    bottom = eng::BindNode(r, "bottom");
    eng::Bind<eng::Text>(r, "bottom/Text").text = battles::Text(346);
    challengeBtn = eng::BindNode(r, "bottom/challengeBtn");
    challengeBtnRect = challengeBtn;
    eng::Bind<eng::Text>(r, "bottom/challengeBtn/Text").text = battles::Text(133);
    autoBtn = eng::BindNode(r, "bottom/autoBtn");
    eng::Bind<eng::Text>(r, "bottom/autoBtn/Text").text = battles::Text(134);
    restrainBtn = eng::BindNode(r, "bottom/restrainBtn");
    eng::Bind<eng::Text>(r, "bottom/restrainBtn/Text").text = battles::Text(135);
    battling = eng::BindNode(r, "bottom/battling");
    spikBtn = eng::BindNode(r, "bottom/battling/skipBtn");
    eng::Bind<eng::Text>(r, "bottom/battling/skipBtn/Text").text = battles::Text(339);
    fullSkill = eng::BindNode(r, "fullSkill");
    skillRole = eng::BindNode(r, "fullSkill/role");
    skillRoleIcon = &eng::Bind<eng::Image>(r, "fullSkill/role/icon");
    skillFrame = eng::BindNode(r, "fullSkill/skillFrame");
    white = &eng::Bind<eng::Image>(r, "white");
    smog = eng::BindNode(r, "bg/smog");
    // ResetStaging and ClosePanel restore these two positions, and the slide in OnChallengeClick
    // computes its targets from them, so repeated openings do not add up offsets.
    bottomPos = bottom->localPosition();
    centerPos = centerBg->localPosition();

    Wire(r, "closeBtn", [this] { ClosePanel(); });
    Wire(r, "bottom/autoBtn", [this] { OnAutoClick(); });
    Wire(r, "bottom/challengeBtn/challengeBtn", [this] { OnChallengeClick(); });
    Wire(r, "bottom/restrainBtn", [] {
        if (View::instance && View::instance->restrainPanel) View::instance->restrainPanel->OpenPanel();
    });
    Wire(r, "bottom/battling/skipBtn", [this] { OnSkipClick(); });

    eng::Node* bench = eng::BindNode(r, "bottom/roleBg");
    for (int i = 0; i < bench->childCount(); ++i)
        if (auto* g = bench->child(i)->GetComponent<GridDrag>()) grids.push_back(g);
    for (int i = 0; i < playerContent->childCount(); ++i)
        if (auto* g = playerContent->child(i)->GetComponent<GridDrag>()) roleItemGrids.push_back(g);
    // The figures' own places are kept because chapters of type 2 and the march into battle move
    // them; ClosePanel writes them back.
    for (int i = 0; i < kTeamSize; ++i) {
        playerSkeleton[i] = &eng::Bind<eng::SkeletonFigure>(r, "bg/left_" + std::to_string(i));
        enemySkeleton[i] = &eng::Bind<eng::SkeletonFigure>(r, "bg/right_" + std::to_string(i));
        playerSkeletonInitPos[i] = playerSkeleton[i]->node()->anchoredPosition;
        enemySkeletonInitPos[i] = enemySkeleton[i]->node()->anchoredPosition;
    }

    // The columns' spacing follows the height of the fighting area.
    const float h = centerBg->RectSize().y;
    // A height of 1000 gives (1000 - 800) * 0.25 - 4 = 46 between cards. At 816 the spacing is 0,
    // and below that it turns negative, so the cards move into one another.
    player_vlg->spacing = enemy_vlg->spacing = (h - 800) * 0.25f - 4;
    // Once laid out, the columns are frozen and slanted (for good: positions saved at each opening include
    // it).
    auto alive = alive_.Token();
    Tool::instance().Delay(
        1.f,
        [this, alive] {
            // The token is tested first, because after the panel's end no member may be read; the
            // short-circuit keeps the others untouched.
            if (!alive || !playerContent || !enemyContent) return;
            player_vlg->SetEnabled(false);
            enemy_vlg->SetEnabled(false);
            // Player card 0 moves right by four xgap and card 4 stays, while enemy card 0 stays
            // and card 4 moves left by four. In every row the shifts add up to four xgap, so the
            // distance between the columns is the same from top to bottom.
            for (int i = 0; i < playerContent->childCount(); ++i)
                playerContent->child(i)->anchoredPosition.x += xgap * static_cast<float>(4 - i);
            for (int i = 0; i < enemyContent->childCount(); ++i)
                enemyContent->child(i)->anchoredPosition.x -= xgap * static_cast<float>(i);
        },
        r);
}

LevelBattlePanel::~LevelBattlePanel() {
    // Ends the tokens first, so callbacks still waiting return early. The drag handlers hold plain
    // pointers to cards this panel owns, hence they are cleared before the members are destroyed.
    alive_.End();
    for (GridDrag* g : roleItemGrids)
        if (g) g->roleItem = nullptr;
}

bool LevelBattlePanel::IsOpen() const {
    return View::instance && transform && View::instance->IsOpen(transform.get());
}

// Searches the current line-up, not all card slots: a slot without a role, or a card whose role
// died in an earlier round, is not found.
bool LevelBattlePanel::HasCard(const RoleItem* card) const {
    return std::find(player.begin(), player.end(), card) != player.end();
}

void LevelBattlePanel::Later(float seconds, std::function<void()> step) {
    serial_.Later(seconds, std::move(step), transform.get());
}

float LevelBattlePanel::Block(bool attackerIsPlayer) const {
    // Read each time: the setting is text.
    return Model::instance ? Model::instance->GlobalFloat(attackerIsPlayer ? "Block1" : "Block2") : 0.f;
}

// The argument is a slot index, not a position in player. It stays valid while the columns shrink,
// because playerCards_ keeps its dead cards until the panel closes. An index out of range, such as
// the -1 a Fight starts with, gives null.
RoleItem* LevelBattlePanel::PlayerCard(int card) const {
    return card >= 0 && card < static_cast<int>(playerCards_.size()) ? playerCards_[card].get() : nullptr;
}

RoleItem* LevelBattlePanel::EnemyCard(int card) const {
    return card >= 0 && card < static_cast<int>(enemyCards_.size()) ? enemyCards_[card].get() : nullptr;
}

// ---- opening ----

void LevelBattlePanel::OpenPanel(const Chapter* chapterRecord) {
    // A given chapter takes precedence. For an arena battle the caller sets arenaEnemy beforehand
    // and passes null; ClosePanel clears the rival again, so it must be set anew for each opening.
    if (!transform) return;
    if (!chapterRecord && !arenaEnemy) {
        eng::log::Error("LevelBattlePanel::OpenPanel: neither a chapter nor an arena rival");
        return;
    }
    // A fresh opening: nothing of an earlier one stays.
    serial_.Next();
    // The plain pointers go before the cards they point to.
    player.clear();
    enemy.clear();
    playerCards_.clear();
    enemyCards_.clear();
    lbrList.clear();
    initPos_player.clear();
    initPos_enemy.clear();
    isBattle = false;
    challenged_ = false;
    core.Begin({}, {});

    chapter.reset();
    // The record is copied, so the caller's pointer need not outlive this call.
    if (chapterRecord) chapter = *chapterRecord;
    // Squeezes the main panel to zero width while the battle is open; ClosePanel gives it back its
    // scale.
    if (GamePanel* game = GamePanel::Main(); game && game->root) game->root->localScale = {0, 1, 1};

    for (int i = 0; i < playerContent->childCount(); ++i) {
        eng::Node* card = playerContent->child(i);
        // Taken before the battle moves the cards. ClosingReset writes these positions back by the
        // same index, so the order of this list must match playerCards_.
        initPos_player.push_back(card->localPosition());
        playerCards_.push_back(std::make_unique<RoleItem>(card, i));
        playerCards_.back()->RecoverColor();
    }
    for (int i = 0; i < enemyContent->childCount(); ++i) {
        eng::Node* card = enemyContent->child(i);
        initPos_enemy.push_back(card->localPosition());
        enemyCards_.push_back(std::make_unique<RoleItem>(card, i));
        enemyCards_.back()->RecoverColor();
        enemy.push_back(enemyCards_.back().get());
    }

    if (chapter) {
        const Chapter& c = *chapter;
        const int number = c.chapter.size() > 0 ? c.chapter[0] : 0;
        const int lv = c.chapter.size() > 1 ? c.chapter[1] : 0;
        level->text = eng::Format("…{0}-{1}…", number, lv);
        bg->sprite = eng::SpriteCatalog::LoadSprite("ChapterMap/" + c.levelMap);
        bg->color = eng::Color::White();
        for (size_t i = 0; i < enemy.size(); ++i) {
            // A monster row needs an id and a fighting value. A slot without a usable row is
            // hidden and gets no role, so the erase further down takes it out of the enemy
            // line-up.
            if (i >= c.monster.size() || c.monster[i].size() < 2) {
                eng::log::Error("LevelBattlePanel: chapter " + std::to_string(c.id) + " lacks monster row " +
                                std::to_string(i));
                enemy[i]->transform->SetActive(false);
                continue;
            }
            enemy[i]->transform->SetActive(true);
            enemy[i]->SetLBR(
                std::make_shared<LevelBattleRole>(LevelBattleRole{false, c.monster[i][0], c.monster[i][1]}));
            if (c.type == 2) enemySkeleton[i]->node()->anchoredPosition = bossLevelPos[i];
        }
        StartTutorial();
    } else {
        const ArenaEnemy& a = *arenaEnemy;
        // No picture: the panel's own backdrop shows through.
        bg->sprite = nullptr;
        bg->color.a = 0;
        // Ranks are counted from 0 and shown from 1: ranks 4 and 0 read "5 vs 1".
        level->text = eng::Format("{0} vs {1}", a.playerRank + 1, a.enemyRank + 1);
        for (size_t i = 0; i < enemy.size() && i < a.enemyIdArray.size(); ++i) {
            enemy[i]->transform->SetActive(true);
            enemy[i]->SetLBR(std::make_shared<LevelBattleRole>(
                LevelBattleRole{false, a.enemyIdArray[i], a.enemyPowerArray[i]}));
        }
    }
    // Cards without a role take no part.
    std::erase_if(enemy, [](RoleItem* e) { return !e->lbr; });

    // Every open item becomes a role with the power it has at this moment. The power is not read
    // again during the battle.
    if (GamePanel* game = GamePanel::Main())
        for (const auto& item : game->profitList)
            if (item->isOpen)
                lbrList.push_back(std::make_shared<LevelBattleRole>(
                    LevelBattleRole{true, item->profit.id, item->CurPower()}));
    // Must come before UpdateTeamShow, which deals the cards from this order, so the strongest
    // roles start in the team.
    LevelBattleCore::SortByValue(lbrList);

    // The order matters: UpdateTeamShow builds player, and UpdateRestrainShow pairs it with enemy.
    UpdateTeamShow();
    UpdateRestrainShow();
    skip = false;
    // Puts the columns out at their starting places before the panel appears; OpenAnim slides them
    // in 0.35 seconds later.
    ResetStaging();
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    Later(0.35f, [this] { OpenAnim(); });
}

// Shows guides once, remembered by flags in LocalData, and lets the same flags decide which
// buttons exist. On the first visit to chapter 6 the automatic button is hidden, appears after
// 0.25 seconds with its guide and sets guide201; from then on it shows at once. Needs a chapter,
// so the arena branch does not call it.
void LevelBattlePanel::StartTutorial() {
    const int id = chapter->id;
    if (id == 1 && !LocalData::GetBool("guide101")) {
        LocalData::SetBool("guide101", true);
        // The guide's number is stored before InsGuidePanel runs, so it is already in place when
        // the guide panel is created.
        LocalData::SetInt("guide", 101);
        if (View::instance) View::instance->InsGuidePanel();
    }
    const bool autoTutorial = id == 6 && !LocalData::GetBool("guide201");
    autoBtn->SetActive(LocalData::GetBool("guide201"));
    // The skip button waits for guide301, which BeginFight sets in chapter 12.
    spikBtn->SetActive(LocalData::GetBool("guide301"));
    if (autoTutorial)
        Later(0.25f, [this] {
            autoBtn->SetActive(true);
            LocalData::SetBool("guide201", true);
            LocalData::SetInt("guide", 201);
            if (View::instance) View::instance->InsGuidePanel();
        });
}

// Rebuilds player from lbrList, so it has to run after every change to the order of that list;
// OpenPanel and OnAutoClick both do so.
void LevelBattlePanel::UpdateTeamShow() {
    // With fewer open items than cards, the cards past the roles stay out of the battle.
    player = TeamCards::Bind(playerCards_, roleItemGrids, lbrList);
    TeamCards::FillBench(grids, lbrList, kTeamSize);
}

// Looks up both attributes and asks the ring in LevelBattleCore. An enemy id means a monster in a
// chapter but a profit in the arena, so the same number can resolve to different attributes. An
// unknown id on either side counts as no restraint (2). Attribute 0 against 1 gives 0, 1 against 0
// gives 1, and 0 against 4 gives 1 because the ring closes.
int LevelBattlePanel::CheckRestrain(const LevelBattleRole& playerRole,
                                    const LevelBattleRole& enemyRole) const {
    const Profit* p = battles::FindProfit(playerRole.id);
    if (!p) return 2;
    int m = 0;
    if (chapter) {
        const Monster* monster = battles::FindMonster(enemyRole.id);
        if (!monster) return 2;
        m = static_cast<int>(monster->attrId);
    } else {
        const Profit* rival = battles::FindProfit(enemyRole.id);
        if (!rival) return 2;
        m = static_cast<int>(rival->attr);
    }
    return LevelBattleCore::Restrain(static_cast<int>(p->attr), m);
}

// Pairs the line-ups by position up to the shorter one; cards beyond it keep the mark they had.
void LevelBattlePanel::UpdateRestrainShow() {
    const size_t n = std::min(player.size(), enemy.size());
    for (size_t i = 0; i < n; ++i) UpdateRestrainShow(player[i], enemy[i]);
}

void LevelBattlePanel::UpdateRestrainShow(RoleItem* playerCard, RoleItem* enemyCard) {
    if (!playerCard || !enemyCard || !playerCard->lbr || !enemyCard->lbr) return;
    const int r = CheckRestrain(*playerCard->lbr, *enemyCard->lbr);
    // Both marks are written each time, so a result of 2 also clears what an earlier pairing left.
    // At most one card of the pair is marked.
    playerCard->Restrain(r == 0);
    enemyCard->Restrain(r == 1);
}

RoleItem* LevelBattlePanel::MoveToTarget(eng::Vec3 endPos, int id) {
    // The search covers player alone, so an empty slot cannot be the target of a drop.
    return TeamCards::Nearest<LevelBattleRole>(player, endPos + offset, id, kDropDistance);
}

void LevelBattlePanel::MatchSpine(bool isPlayer, int index, const std::string& skeleton) {
    if (index < 0 || index >= kTeamSize) return;
    if (eng::SkeletonFigure* figure = (isPlayer ? playerSkeleton : enemySkeleton)[index].get())
        TeamCards::ShowFigure(*figure, isPlayer, skeleton, "LevelBattlePanel::MatchSpine");
}

// ---- staging ----

void LevelBattlePanel::ResetStaging() {
    // The row distance is measured once, 0 meaning not yet measured. CloseRanks uses it to move
    // cards by whole rows.
    if (gap == 0 && playerContent->childCount() > 1)
        gap = playerContent->child(0)->localPosition().y - playerContent->child(1)->localPosition().y;
    if (chapter && chapter->type == 2)
        for (int i = 0; i < kTeamSize; ++i) enemySkeleton[i]->node()->anchoredPosition = bossLevelPos[i];
    // BeginFight moves the title out of centerBg; here it returns to its place for the next
    // battle.
    teamName->SetParent(centerBg.get(), false);
    teamName->SetAsFirstSibling();
    teamName->localScale = {1, 1, 1};
    teamName->anchoredPosition = {0, 0};
    challengeBtn->anchoredPosition = {0, -110};
    v->anchoredPosition = {-38.3f, 6.3f};
    s->anchoredPosition = {35, 8};
    vsLight->localScale = {0, 0, 0};
    bottom->SetLocalPosition(bottomPos);
    centerBg->SetLocalPosition(centerPos);
    battling->localScale = {0, 0, 0};
    // Both columns wait at 900 units from the middle, and OpenAnim brings them to 300. The
    // challenge button likewise waits at -110 and rises to 88 once the columns have arrived.
    playerContent->anchoredPosition.x = -900;
    enemyContent->anchoredPosition.x = 900;
}

void LevelBattlePanel::OpenAnim() {
    eng::tw::DOAnchorPosX(playerContent.get(), -300.f, 0.35f).SetEase(eng::Ease::InCirc);
    eng::tw::DOAnchorPosX(enemyContent.get(), 300.f, 0.35f)
        .SetEase(eng::Ease::InCirc)
        .OnComplete([this, alive = alive_.Token()] {
            // The tween may finish after the panel is gone, so the token is asked before any
            // member.
            if (alive && challengeBtn) eng::tw::DOAnchorPosY(challengeBtn.get(), 88.f, 0.2f);
        });
}

// Sends the two rows of figures towards each other. The callbacks hold the node and not the panel;
// the player's figures vanish by scale and the enemy's by being switched off, and ClosePanel
// resets both.
void LevelBattlePanel::MoveToBattle() {
    smog->SetActive(true);
    for (int i = 0; i < kTeamSize; ++i) {
        eng::Node* n = playerSkeleton[i]->node();
        TeamCards::March(*playerSkeleton[i], 550.f, [n] { n->localScale = {0, 0, 0}; });
        eng::Node* en = enemySkeleton[i]->node();
        TeamCards::March(*enemySkeleton[i], -550.f, [en] { en->SetActive(false); });
    }
}

void LevelBattlePanel::PlayFullSkill(eng::SpritePtr sprite) {
    skillRoleIcon->sprite = std::move(sprite);
    skillRoleIcon->SetNativeSize();
    fullSkill->SetActive(true);
    skillFrame->SetActive(true);
    // The picture slides in by its own width, arriving 0.4 seconds after the call. Battle removes
    // it after 1.4 seconds, so it stands still for about one second.
    eng::tw::DOAnchorPosX(skillRole.get(), skillRole->RectSize().x, 0.15f).SetDelay(0.25f);
}

// Moves this round's dead beneath the living cards and lets the living close up. If cards 1 and 3
// of five die, card 2 rises one row and card 4 two, while card 1 sinks two rows and card 3 one:
// the living fill rows 0 to 2 and the dead rows 3 and 4. Dead of earlier rounds are in neither
// list and stay at the bottom.
void LevelBattlePanel::CloseRanks(const LevelBattleCore::RoundEnd& end) {
    auto ranks = [this](const std::vector<int>& dead, const std::vector<LevelBattleCore::Fighter>& living,
                        bool playerSide) {
        auto card = [this, playerSide](int c) { return playerSide ? PlayerCard(c) : EnemyCard(c); };
        std::vector<eng::Vec2> livingPos;
        for (const auto& f : living)
            if (RoleItem* l = card(f.card)) livingPos.push_back(l->transform->anchoredPosition);
        std::vector<eng::Vec2> deadPos;
        for (int c : dead)
            if (RoleItem* d = card(c)) deadPos.push_back(d->transform->anchoredPosition);
        for (int c : dead) {
            RoleItem* d = card(c);
            if (!d) continue;
            const eng::Vec2 at = d->transform->anchoredPosition;
            const float a = static_cast<float>(
                std::count_if(livingPos.begin(), livingPos.end(), [&at](eng::Vec2 p) { return p.y < at.y; }));
            // A row down also means one xgap to the left, and a row up one to the right. The
            // constructor slants both columns in that same direction, so one rule serves both
            // sides.
            eng::tw::DOAnchorPos(d->transform.get(), {at.x - xgap * a, at.y - gap * a}, down_up_time);
        }
        for (const auto& f : living) {
            RoleItem* l = card(f.card);
            if (!l) continue;
            const eng::Vec2 at = l->transform->anchoredPosition;
            const float a = static_cast<float>(
                std::count_if(deadPos.begin(), deadPos.end(), [&at](eng::Vec2 p) { return p.y > at.y; }));
            eng::tw::DOAnchorPos(l->transform.get(), {at.x + xgap * a, at.y + gap * a}, down_up_time);
        }
    };
    // The core's columns must already be free of the dead, so this runs after EndRound.
    ranks(end.deadPlayer, core.player, true);
    ranks(end.deadEnemy, core.enemy, false);
}

// Plays the effects at the height of the player's card. A parry by either side replaces the normal
// hit and its white flash; if both flags are set, the player's card shows the parry.
void LevelBattlePanel::HitEffects(RoleItem* p, const LevelBattleCore::Fight& fight) {
    const float y = p->transform->position().y;
    if (fight.attackerParry || fight.damagerParry) {
        skillAnim->SetPosition({skillAnim->position().x, y, 0});
        skillAnim->SetActive(true);
        skillEff->SetPosition({atkEff->position().x, y, 0});
        PlayWithChildren(skillEff.get());
        RoleItem* parried = fight.attackerParry ? p : EnemyCard(fight.enemyCard);
        if (parried) parried->ParryAnim();
    } else {
        attackAnim->SetPosition({attackAnim->position().x, y, 0});
        attackAnim->SetActive(true);
        atkEff->SetPosition({atkEff->position().x, y, 0});
        PlayWithChildren(atkEff.get());
        Later(0.1f, [this] {
            white->color = {1, 1, 1, 0.13f};
            eng::tw::DOFade(white.get(), 0.f, 0.1f);
        });
    }
    eng::tw::DOShakePosition(centerBg.get(), 0.15f, 10, 30, -45, false, true);
}

// ---- the challenge and the fight ----

void LevelBattlePanel::OnChallengeClick() {
    // One challenge per opening; a second tap during the transition does nothing.
    if (challenged_ || !IsOpen()) return;
    // Also locks OnAutoClick. The flag stays set after the battle ends, so another challenge needs
    // a new opening.
    challenged_ = true;
    battling->localScale = {1, 1, 1};
    // Dragging is off from here on, as the core is about to take over the line-up. ClosingReset
    // turns it on again.
    for (GridDrag* g : roleItemGrids) g->SetEnabled(false);
    for (GridDrag* g : grids) g->SetEnabled(false);
    eng::tw::DOLocalMoveY(bottom.get(), bottomPos.y - 170, 0.3f);
    eng::tw::DOLocalMoveY(centerBg.get(), centerPos.y - 135, 0.3f)
        .OnComplete([this, current = serial_.Current()] {
            // Closing the panel during the slide makes this false, and the fight does not begin.
            if (current()) BeginFight();
        });
}

void LevelBattlePanel::BeginFight() {
    // Hidden by scale, not switched off, so the active state chosen by StartTutorial survives;
    // ClosePanel restores the scale.
    challengeBtn->localScale = autoBtn->localScale = restrainBtn->localScale = {0, 0, 0};
    // Outside centerBg the title is not moved by the shake that HitEffects gives that node.
    teamName->SetParent(transform.get(), true);
    teamName->SetSiblingIndex(1);
    eng::tw::DOScale(vsLight.get(), 1.f, 0.05f)
        .SetEase(eng::Ease::OutCirc)
        .OnComplete([this, alive = alive_.Token()] {
            if (!alive || !v || !s) return;
            eng::tw::DOAnchorPos(v.get(), v->anchoredPosition + eng::Vec2{5, 10}, 0.2f)
                .SetEase(eng::Ease::OutCirc)
                .SetDelay(0.2f);
            eng::tw::DOAnchorPos(s.get(), s->anchoredPosition + eng::Vec2{-5, -10}, 0.2f)
                .SetEase(eng::Ease::OutCirc)
                .SetDelay(0.2f);
        });
    for (size_t i = 0; i < playerCards_.size(); ++i) {
        RoleItem* c = playerCards_[i].get();
        c->Restrain(false);
        // The cards step inwards one after another. With five cards the last starts at 0.4 seconds
        // and arrives at 0.7, before StartBattle runs at 1 second.
        eng::tw::DOLocalMoveX(c->transform.get(), c->transform->localPosition().x + 75, 0.3f)
            .SetEase(eng::Ease::InCirc)
            .SetDelay(0.1f * static_cast<float>(i));
    }
    for (size_t i = 0; i < enemyCards_.size(); ++i) {
        RoleItem* c = enemyCards_[i].get();
        c->Restrain(false);
        eng::tw::DOLocalMoveX(c->transform.get(), c->transform->localPosition().x - 75, 0.3f)
            .SetEase(eng::Ease::InCirc)
            .SetDelay(0.1f * static_cast<float>(i));
    }

    std::vector<LevelBattleCore::Fighter> ps, es;
    // The slot index travels with the role, so a fight's result can be traced back to its card
    // after the columns have shrunk.
    for (RoleItem* p : player) ps.push_back({p->index, p->lbr});
    for (RoleItem* e : enemy) es.push_back({e->index, e->lbr});
    // Has to precede StartBattle, which asks the core for its round. Until isBattle is set below,
    // a tap on skip does nothing.
    core.Begin(std::move(ps), std::move(es));

    Later(1.f, [this] { StartBattle(); });
    isBattle = true;
    MoveToBattle();
    if (chapter && chapter->id == 12 && !LocalData::GetBool("guide301"))
        Later(0.25f, [this] {
            spikBtn->SetActive(true);
            LocalData::SetBool("guide301", true);
            LocalData::SetInt("guide", 301);
            if (View::instance) View::instance->InsGuidePanel();
        });
}

// Starts the next fight and, if the round has run out of pairs, closes it first: the core drops
// the dead and both line-ups here are rebuilt from what it kept.
void LevelBattlePanel::StartBattle() {
    if (skip) return;
    if (core.RoundOver()) {
        LevelBattleCore::RoundEnd end = core.EndRound();
        player.clear();
        for (const auto& f : core.player) player.push_back(PlayerCard(f.card));
        enemy.clear();
        for (const auto& f : core.enemy) enemy.push_back(EnemyCard(f.card));
        CloseRanks(end);
    }
    Later(0.5f, [this] {
        // Checked again because the battle may have been skipped during the half second of
        // waiting.
        if (!isBattle || skip || core.RoundOver()) return;
        // The pair is read before core.Battle(), which moves battleIndex on. The result is final
        // from that call, so a skip during the animation continues with the next pair.
        const int i = core.battleIndex;
        RoleItem* p = PlayerCard(core.player[i].card);
        RoleItem* e = EnemyCard(core.enemy[i].card);
        LevelBattleCore::Fight fight = core.Battle();
        if (p && e) Battle(p, e, fight);
    });
}

// Animates a fight already decided: both figures rise, lunge at each other and return, then
// settle. Without a banner this takes 0.2 + 0.2 + 1.0 + 0.1 = 1.5 seconds, with the attackerParry
// banner 2.7. The cards belong to playerCards_ and enemyCards_, which ClosePanel empties, so each
// tween callback asks current() before using them.
void LevelBattlePanel::Battle(RoleItem* p, RoleItem* e, const LevelBattleCore::Fight& fight) {
    eng::Node* pf = p->icon->node();
    eng::Node* ef = e->icon->node();
    auto current = serial_.Current();
    eng::tw::DOAnchorPosY(pf, -20.f, 0.2f);
    eng::tw::DOAnchorPosY(ef, -20.f, 0.2f).OnComplete([this, p, e, pf, ef, fight, current] {
        if (!current()) return;
        const bool banner = fight.attackerParry;
        if (banner)
            if (const Profit* prof = battles::FindProfit(p->lbr->id))
                PlayFullSkill(eng::SpriteCatalog::LoadSprite("SkillRole/" + prof->skillPic));
        Later(banner ? 1.4f : 0.2f, [this, p, e, pf, ef, fight, banner, current] {
            if (banner) {
                fullSkill->SetActive(false);
                // Back to the start, so that the next banner can slide in again.
                skillRole->anchoredPosition.x = 0;
                skillRoleIcon->sprite = nullptr;
            }
            auto turns = std::make_shared<int>(0);
            eng::tw::DOMoveX(ef, 0.2f, 0.5f).SetEase(eng::Ease::InBack).SetLoops(2, eng::LoopType::Yoyo);
            eng::tw::DOMoveX(pf, -0.2f, 0.5f)
                .SetEase(eng::Ease::InBack)
                .SetLoops(2, eng::LoopType::Yoyo)
                .OnStepComplete([this, p, fight, turns, current] {
                    // A step ends after each half of the yoyo. The first is where the figures meet
                    // and the hit belongs; the second is their return and is ignored. The counter
                    // is shared because the callback may be copied.
                    if (++*turns != 1 || !current() || !isBattle) return;
                    HitEffects(p, fight);
                })
                .OnComplete([this, p, e, pf, ef, current] {
                    if (!current()) return;
                    eng::tw::DOAnchorPosY(ef, -30.f, 0.1f);
                    eng::tw::DOAnchorPosY(pf, -30.f, 0.1f).OnComplete([this, p, e, current] {
                        if (current()) AfterFight(p, e);
                    });
                });
        });
    });
}

void LevelBattlePanel::AfterFight(RoleItem* p, RoleItem* e) {
    // After a skip the running animation still gets here, but End has already been called;
    // returning keeps the outcome from being reported twice.
    if (!isBattle) return;
    // The core changed the values before the animation, and the cards show them only now, after
    // the blow.
    p->UpdateHpShow();
    e->UpdateHpShow();
    if (core.alive_playerCount > 0 && core.alive_enemyCount > 0)
        Later(0.2f, [this] { StartBattle(); });
    else
        Later(0.5f, [this, won = core.Victory()] { End(won); });
}

void LevelBattlePanel::OnAutoClick() {
    // The line-up is fixed once the challenge is on.
    if (challenged_ || lbrList.empty()) return;
    std::vector<std::shared_ptr<LevelBattleRole>> enemies;
    // The roles can be used without a test, since OpenPanel removed enemy cards that have none.
    for (RoleItem* e : enemy) enemies.push_back(e->lbr);
    lbrList = LevelBattleCore::AutoPlace(
        lbrList, enemies,
        [this](const LevelBattleRole& p, const LevelBattleRole& e) { return CheckRestrain(p, e); });
    UpdateTeamShow();
    UpdateRestrainShow();
}

void LevelBattlePanel::OnSkipClick() {
    // Once the last fight is decided the skip is refused: AfterFight will call End by itself, and
    // a second call would reward the battle twice.
    if (!isBattle || core.Decided()) return;
    // StartBattle steps still waiting see skip and return, while isBattle stops the callbacks of
    // the fight on screen.
    skip = true;
    isBattle = false;
    StartBattleData();
}

void LevelBattlePanel::StartBattleData() {
    End(core.StartBattleData());
}

namespace {

// The shortest decimal text of a table number ("300", "1.5").
std::string CountText(float count) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, count);
    // The text has no trailing zeros and does not depend on the locale; a failed conversion reads
    // "0".
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void LevelBattlePanel::End(bool victory) {
    View* view = View::instance;
    // With fewer than five roles, or an id without a profit, the entry stays an empty string.
    std::array<std::string, 5> roles;
    for (size_t i = 0; i < roles.size() && i < lbrList.size(); ++i)
        if (const Profit* p = battles::FindProfit(lbrList[i]->id)) roles[i] = p->skeleton;
    LevelPanel* map = view ? view->levelPanel : nullptr;
    // Read before SetLevelID below, so the tracked event names the level just fought. Without a
    // map the count of cleared levels stands in.
    const int levelId = map ? map->LevelID() : Model::ClearedLevels();
    if (victory) {
        const std::vector<float>* award = nullptr;
        // Declared outside the branch because award may point to it until the victory panel has
        // been opened.
        std::vector<float> arenaAward;
        if (chapter) {
            eng::Services::Analytics().Track("Victory", {{"LevelID", levelId}});
            award = &chapter->award;
        } else if (arenaEnemy) {
            arenaAward.assign(arenaEnemy->award.begin(), arenaEnemy->award.end());
            award = &arenaAward;
        }
        // The first entry is the kind of reward and the second its amount; a shorter award opens
        // no victory panel.
        if (award && award->size() >= 2 && view && view->victoryPanel)
            view->victoryPanel->OpenPanel(
                static_cast<VictoryPanel::RewardType>(eng::SaturateToInt((*award)[0])),
                CountText((*award)[1]), roles[0], roles[1], roles[2], roles[3], roles[4]);
        // A won chapter moves the map on by one level; an arena win leaves it alone.
        if (chapter && map) map->SetLevelID(map->LevelID() + 1);
    } else {
        eng::Services::Analytics().Track("Defeat", {{"LevelID", levelId}});
        if (view && view->defeatPanel) view->defeatPanel->OpenPanel();
    }
    smog->SetActive(false);
    isBattle = false;
}

// ---- closing ----

void LevelBattlePanel::ClosingReset() {
    // Tweens are rewound before the saved positions are written, so that the start value of a
    // tween begun in mid-battle does not have the last word.
    for (auto* cards : {&playerCards_, &enemyCards_})
        for (auto& c : *cards) {
            eng::tw::Rewind(c->icon->node());
            eng::tw::Rewind(c->transform.get());
        }
    for (size_t i = 0; i < playerCards_.size() && i < initPos_player.size(); ++i)
        playerCards_[i]->transform->SetLocalPosition(initPos_player[i]);
    for (size_t i = 0; i < enemyCards_.size() && i < initPos_enemy.size(); ++i)
        enemyCards_[i]->transform->SetLocalPosition(initPos_enemy[i]);
    for (GridDrag* g : roleItemGrids) g->SetEnabled(true);
    for (GridDrag* g : grids) g->SetEnabled(true);
}

// Undoes everything an opening and its battle changed, in an order that matters: pending steps are
// cancelled first, the cards are put back while they still exist, and pointers to them are dropped
// before they are destroyed.
void LevelBattlePanel::ClosePanel() {
    if (!transform) return;
    serial_.Next();
    ClosingReset();
    CloseButton::Close(transform.get());
    chapter.reset();
    arenaEnemy.reset();
    bg->sprite = nullptr;
    bg->color.a = 0;
    // The handlers outlive the cards, so their links to a card and any card found while dragging
    // are cleared before playerCards_ is emptied.
    for (GridDrag* g : roleItemGrids) {
        g->roleItem = nullptr;
        g->ForgetCards();
    }
    for (GridDrag* g : grids) g->ForgetCards();
    enemy.clear();
    player.clear();
    lbrList.clear();
    initPos_player.clear();
    initPos_enemy.clear();
    core.Begin({}, {});
    playerCards_.clear();
    enemyCards_.clear();
    isBattle = false;
    challenged_ = false;
    smog->SetActive(false);
    for (int i = 0; i < kTeamSize; ++i) {
        eng::Node* pf = playerSkeleton[i]->node();
        // A march still running would go on moving the figure after its reset, so its tweens end
        // before place and scale are written.
        eng::tw::KillAll(pf);
        pf->anchoredPosition = playerSkeletonInitPos[i];
        playerSkeleton[i]->SetSkeletonData(eng::SkeletonDataPtr{});
        // Brings back a figure that MoveToBattle shrank to nothing.
        pf->localScale = {0.7f, 0.7f, 1};
        eng::Node* ef = enemySkeleton[i]->node();
        eng::tw::KillAll(ef);
        ef->anchoredPosition = enemySkeletonInitPos[i];
        enemySkeleton[i]->SetSkeletonData(eng::SkeletonDataPtr{});
        ef->SetActive(false);
    }
    eng::tw::Rewind(bottom.get());
    eng::tw::Rewind(centerBg.get());
    bottom->SetLocalPosition(bottomPos);
    centerBg->SetLocalPosition(centerPos);
    challengeBtn->localScale = autoBtn->localScale = restrainBtn->localScale = {1, 1, 1};
    fullSkill->SetActive(false);
    if (GamePanel* game = GamePanel::Main(); game && game->root) game->root->localScale = {1, 1, 1};
}
