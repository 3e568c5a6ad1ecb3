/*
 * Turns game events into the saved progress of one achievement and draws its row. An event reaches
 * a handler, which updates the saved counter (gold reads the lifetime total instead), sets
 * schedule in whole numbers and calls FinishAchievement when the target is met. That only signals:
 * it wakes the owner's watch and lights the red dot. The level itself is raised from outside
 * through SetAch_level, by the watch for level 1 or by the detail window, and this recomputes
 * schedule as a fraction and redraws.
 */
#include "goals/AchievementPanelItem.h"

#include <algorithm>

#include "economy/GamePanel.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/AchievementPanel.h"
#include "goals/AchievementPanelItemInfoPanel.h"

namespace {

// Star k stands at x[k], and only the first count entries are used: at level 3, stars 0, 1 and 2
// go to 0, -63 and 63.
struct StarPlace {
    int count;
    float x[5];
};
// Star x positions by level (1 to 5); y is -80 for every shown star.
constexpr StarPlace kStars[5] = {
    {1, {0}}, {2, {30, -33.5f}}, {3, {0, -63, 63}}, {4, {88, -38, -102, 25}}, {5, {-70, -133, -7, 56, 119}}};
constexpr float kStarY = -80;

eng::SpritePtr OtherSprite(const std::string& name) {
    const Model* model = Model::instance;
    return eng::SpriteCatalog::GetAtlasSprite(model ? model->otherSprite : "Atlas/otherSprite", name);
}

}  // namespace

AchievementPanelItem::AchievementPanelItem(eng::Node* root, const Achievement& record, int i,
                                           AchievementPanel& owner)
    : achievement(record), transform(root), index(i), owner_(owner) {
    if (!root) throw std::invalid_argument("AchievementPanelItem needs the root of its template (got none)");
    // The bonus getters in AchievementPanel.cpp build this key from the same text, so a name
    // changed only here would cut them off from the saved levels.
    levelKey_ = "achievement_level_" + std::to_string(achievement.id);
    valueKey_ = "achievement_value_" + std::to_string(achievement.id);
    for (int k = 0; k < 5; ++k) starImgArr[k] = &eng::Bind<eng::Image>(root, "star_" + std::to_string(k));
    bgImg = &eng::Bind<eng::Image>(root, "bgImg");
    nameImg = &eng::Bind<eng::Image>(root, "nameImg");
    sprImg = &eng::Bind<eng::Image>(root, "sprImg");
    newImg = eng::BindNode(root, "newImg");
    nameText = &eng::Bind<eng::Text>(root, "nameImg/nameText");
    newImg->SetActive(false);
    eng::Bind<eng::Button>(root, "bgImg")
        .onClick.AddListener(
            [this] {
                if (owner_.achievementPanelItemInfoPanel)
                    owner_.achievementPanelItemInfoPanel->OpenPanel(index, achievement);
            },
            root);

    // Table rows are checked at load: a ProfitLevelUp param is a profit id.
    if (achievement.type == EventName::ProfitLevelUp) {
        // stoi throws on text that is no number or is too large. The row then keeps -1 and ignores
        // the level-ups of every profit id from 0 up.
        try {
            profitParam_ = std::stoi(achievement.param);
        } catch (const std::exception&) {
            profitParam_ = -1;
        }
    }
    switch (achievement.type) {
        case EventName::ProfitLevelUp:
            EventCenter::AddListener<int, int>(achievement.type, this,
                                               [this](int id, int up) { ProfitLevelUpHandler(id, up); });
            break;
        case EventName::LotteryStarted:
        case EventName::KillWantedBoss:
        case EventName::FinishTarget:
        case EventName::StrengthenLevelUp:
        case EventName::OpenLuxuryTreasureChest:
        case EventName::WatchAds:
        case EventName::OpenCommonTreasureChest:
        case EventName::SignIn:
        case EventName::BuyHourIncome:
        case EventName::UseCommonCard:
        case EventName::ConsumeDiamond:
        case EventName::FinishTransmigration:
        case EventName::UseLuxuryCard:
            EventCenter::AddListener<int>(achievement.type, this, [this](int n) { CheckAchievement(n); });
            break;
        case EventName::FinishLevel:
            EventCenter::AddListener<int>(achievement.type, this, [this](int n) { FinishLevelHandler(n); });
            break;
        case EventName::UpdateGold:
            // Set before the first gold event can arrive; until then goldConditon holds its
            // default {1, 0}, which is not the row's target.
            goldConditon = {1, static_cast<float>(Ach_target())};
            EventCenter::AddListener<BigNum::Value>(achievement.type, this,
                                                    [this](const BigNum::Value& g) { UpdateGoldHandler(g); });
            break;
        case EventName::UpdatePower:
            EventCenter::AddListener<>(achievement.type, this, [this] { UpdatePowerHandler(); });
            break;
        default:
            break;  // an event nobody counts: the row never moves
    }
}

AchievementPanelItem::~AchievementPanelItem() {
    // The listeners capture this, so they must not outlive the row.
    EventCenter::RemoveAllOf(this);
}

// ---- saved state ----

int AchievementPanelItem::Ach_value() const {
    return LocalData::GetInt(valueKey_, 0, LocalData::kCountLimit);
}

void AchievementPanelItem::SetAch_value(int value) {
    LocalData::SetInt(valueKey_, value);
}

int AchievementPanelItem::Ach_level() const {
    return LocalData::GetInt(levelKey_, 0, TopLevel());
}

void AchievementPanelItem::SetAch_level(int level) {
    LocalData::SetInt(levelKey_, level);
    // The level is saved before this line because Ach_target reads it back. With goals 5 and 8,
    // going from level 0 to 1 moves the condition from {1, 5} to {1, 8}; left stale, the next gold
    // event would finish the row against the old target.
    if (achievement.type == EventName::UpdateGold) goldConditon = {1, static_cast<float>(Ach_target())};
    RushItemData();
}

int AchievementPanelItem::Ach_target() const {
    if (achievement.goalUp.empty()) return 0;
    const int level = Ach_level();
    // With goals 10, 50 and 100, level 0 gives 10 and level 2 gives 100. Level 3 is the top and
    // would index past the end, so it stays on 100.
    const size_t at = std::min(static_cast<size_t>(level), achievement.goalUp.size() - 1);
    return achievement.goalUp[at];
}

float AchievementPanelItem::WholeRatio(int value, int divisor) {
    // A target of 0 (or a goal level id of 0) counts as not reached rather than dividing by zero.
    if (divisor == 0) return 0;
    // The integer division comes before the cast: 49 of 50 gives 0 and 120 of 50 gives 2. The
    // result is thus good for the reached test, not for a progress bar.
    return static_cast<float>(value / divisor);
}

int AchievementPanelItem::GoalLevelId() const {
    const Model* model = Model::instance;
    if (!model) return -1;
    // For this event the target is a chapter number, not a count of levels: with target 3, the id
    // of the first chapter in chapterDic numbered 4 or more is returned.
    const int target = Ach_target();
    for (const auto& [key, chapter] : model->chapterDic)
        if (!chapter.chapter.empty() && chapter.chapter[0] > target) return chapter.id;
    return -1;
}

float AchievementPanelItem::GoldRatio() const {
    const BigNum::Value goal{1, static_cast<float>(Ach_target())};
    const BigNum::Value q = BigNum::Divide(LocalData::GetBigNum("totalGold"), goal);
    return std::min(q[0], 1.f);
}

// ---- counting ----

void AchievementPanelItem::CheckAchievement(int value) {
    // The counter runs on across levels, so targets are totals: with goals 10 and 50, the second
    // level needs 40 more, not 50. The sum is saved first, because schedule and the test below
    // read it back.
    SetAch_value(Ach_value() + value);
    const int target = Ach_target();
    schedule = WholeRatio(Ach_value(), target);
    if (Ach_value() >= target) FinishAchievement();
}

void AchievementPanelItem::ProfitLevelUpHandler(int profitId, int upLevel) {
    if (profitId != profitParam_) return;
    CheckAchievement(upLevel);
}

void AchievementPanelItem::FinishLevelHandler(int value) {
    // The goal is a level id looked up from the chapters; Ach_target alone would be a chapter
    // number and cannot be compared with the counter.
    const int goal = GoalLevelId();
    SetAch_value(Ach_value() + value);
    schedule = WholeRatio(Ach_value(), goal);
    if (Ach_value() > goal) FinishAchievement();
}

void AchievementPanelItem::UpdateGoldHandler(const BigNum::Value& /*gold*/) {
    // The lifetime gold counts, not the gold held: the payload is not read.
    const BigNum::Value total = LocalData::GetBigNum("totalGold");
    schedule = BigNum::Divide(total, goldConditon)[0];
    // goldConditon stands in for Ach_target here, which is why SetAch_level has to renew it with
    // each level.
    if (BigNum::CompareTo(total, goldConditon) >= 0) FinishAchievement();
}

void AchievementPanelItem::UpdatePowerHandler() {
    const View* view = View::instance;
    if (!view || !view->gamePanel) return;
    // Power is a current amount, so it replaces the counter instead of being added and can also
    // lower it.
    SetAch_value(view->gamePanel->Power());
    const int target = Ach_target();
    schedule = WholeRatio(Ach_value(), target);
    if (Ach_value() >= target) FinishAchievement();
}

void AchievementPanelItem::FinishAchievement() {
    // Handlers come here at each event while the target stays met, so both steps must bear
    // repeating: the watch ignores a second start, and the dot is switched on only if it is off.
    // Only level 0 needs the watch; later levels wait for a tap in the detail window.
    if (Ach_level() == 0) owner_.StartShowNewAch();
    const View* view = View::instance;
    if (Ach_level() < static_cast<int>(achievement.awardUp.size()) && view && view->gamePanel) {
        eng::Node* red = view->gamePanel->achievementRed.get();
        if (red && !red->activeSelf()) red->SetActive(true);
    }
}

// ---- refresh and drawing ----

void AchievementPanelItem::RushItemData() {
    // Unlike the handlers, this keeps the fraction: 30 of 50 gives 0.6 here and 0 there. Both
    // forms agree on what counts as reached.
    if (achievement.type == EventName::FinishLevel) {
        const int goal = GoalLevelId();
        schedule = goal == 0 ? 0.f : static_cast<float>(Ach_value()) / static_cast<float>(goal);
    } else if (achievement.type == EventName::UpdateGold) {
        schedule = GoldRatio();
    } else {
        const int target = Ach_target();
        schedule = target == 0 ? 0.f : static_cast<float>(Ach_value()) / static_cast<float>(target);
    }
    RushItemShow();
}

void AchievementPanelItem::RushItemShow() {
    const int level = Ach_level();
    const eng::MaterialPtr gray = View::instance ? View::instance->gray : nullptr;
    const eng::MaterialPtr look = level >= 1 ? nullptr : gray;
    bgImg->material = look;
    sprImg->material = look;
    nameText->material = look;
    if (level >= 1) {
        nameImg->material = nullptr;
        nameText->text = Model::instance ? Model::instance->GetLanguage(achievement.name) : "";
        sprImg->sprite = OtherSprite(achievement.pic);
    } else {
        nameText->text = "???";
        sprImg->sprite = OtherSprite(kUnknownSprite);
    }
    // The unknown sprite and the achievement's own picture may differ in size, so the image is
    // resized after each change.
    sprImg->SetNativeSize();
    LayStars(starImgArr, level);
}

void AchievementPanelItem::LayStars(const std::array<eng::Ref<eng::Image>, 5>& stars, int level) {
    if (level <= 0) {
        for (const auto& star : stars)
            if (star) star->node()->localScale = {0, 0, 0};
        return;
    }
    // Levels above 5 use the five-star layout. At level 2, star 0 goes to 30 and star 1 to -33.5,
    // and the other three are scaled to nothing.
    const StarPlace& place = kStars[std::min(level, 5) - 1];
    for (int k = 0; k < 5; ++k) {
        if (!stars[k]) continue;
        eng::Node* n = stars[k]->node();
        if (k < place.count) {
            n->anchoredPosition = {place.x[k], kStarY};
            n->localScale = {1, 1, 1};
        } else {
            n->anchoredPosition = {0, 0};
            n->localScale = {0, 0, 0};
        }
    }
}
