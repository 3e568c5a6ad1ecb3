/*
 * Fills the window that shows one bounty and keeps each bounty's health and death in LocalData.
 * OpenPanel copies the record into wanted and draws from it; OnChallengeClick passes that copy to
 * the boss battle panel, closes this window and counts the challenge. The health and death
 * functions are static and work on saved keys, so they need no open window. LimitReached decides
 * both whether the grey cover shows and whether a challenge goes through.
 */
#include "battles/boss/WantedDetialPanel.h"

#include <charconv>
#include <optional>

#include "battles/BattleLook.h"
#include "battles/boss/BossBattlePanel.h"
#include "battles/boss/WantedPanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/GameDay.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

namespace {

// Bounty 3 is saved under "wanted_3_hp". Changing this text or the one in DeathKey would cut
// players off from their saved progress.
std::string HpKey(int id) {
    return "wanted_" + std::to_string(id) + "_hp";
}

std::string DeathKey(int id) {
    return "wantedDeath_" + std::to_string(id);
}

}  // namespace

WantedDetialPanel::WantedDetialPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("WantedDetialPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
    eng::Bind<eng::Text>(r, "challengeBtn/Text").text = battles::Text(kChallengeTextId);
    eng::Bind<eng::Text>(r, "reward").text = battles::Text(kRewardTextId);
    slider = &eng::Bind<eng::Image>(r, "slider/Image");
    boss = &eng::Bind<eng::SkeletonFigure>(r, "boss");
    name = &eng::Bind<eng::Text>(r, "name");
    des = &eng::Bind<eng::Text>(r, "des");
    diamond = &eng::Bind<eng::Text>(r, "diamond/Text");
    normal = &eng::Bind<eng::Text>(r, "normal/Text");
    advance = &eng::Bind<eng::Text>(r, "advance/Text");
    advancePicture = &eng::Bind<eng::Image>(r, "advance/Image");
    normalPicture = &eng::Bind<eng::Image>(r, "normal/Image");
    rate = &eng::Bind<eng::Text>(r, "slider/rate");
    damaged = &eng::Bind<eng::Text>(r, "slider/Text");
    gray = eng::BindNode(r, "challengeBtn/gray");
    for (int i = 0; i < 5; ++i) stars[i] = eng::BindNode(r, "star/" + std::to_string(i));
    eng::Bind<eng::Button>(r, "challengeBtn").onClick.AddListener([this] { OnChallengeClick(); }, r);
    // The grey cover takes the taps while today's challenges are used up.
    eng::Bind<eng::Button>(r, "challengeBtn/gray").onClick.AddListener([this] { OnChallengeClick(); }, r);
}

// A stored remainder wins, then death, then the table's full health. With full health 500: stored
// 120 gives 120, stored 0 on a dead bounty gives 0, and stored 0 on a living one gives 500.
int WantedDetialPanel::Hp(int id) {
    std::optional<int> full;
    if (const Model* model = Model::instance) {
        const auto it = model->wantedDic.find(id);
        if (it != model->wantedDic.end()) full = it->second.hp;
    }
    // The health left, at most the bounty's full health; 0 is never saved for a living bounty.
    const int stored = LocalData::GetInt(HpKey(id), 0, full.value_or(LocalData::kCountLimit));
    if (stored != 0) return stored;
    // A stored 0 can mean never hit or killed; only the death key tells them apart, so it is read
    // before falling back to full health.
    if (IsDead(id)) return 0;
    if (full) return *full;
    eng::log::Error("WantedDetialPanel: no bounty " + std::to_string(id));
    return 0;
}

// The death key is not looked at first, so each call with 0 or less adds one to the kill count.
// Callers report a death once.
void WantedDetialPanel::SetHp(int id, int value) {
    LocalData::SetInt(HpKey(id), value);
    if (value > 0) return;
    LocalData::SetInt(DeathKey(id), 1);
    LocalData::AddInt("wantedCompleteCount", 1);
}

bool WantedDetialPanel::IsDead(int id) {
    return LocalData::GetInt(DeathKey(id)) != 0;
}

// With cards 12 and 30 known, "12##x7#30" gives "12" and "30": the empty piece and "x7" are
// dropped. Repeated ids stay and are counted by OpenPanel's "+n" texts. Without a model the result
// is empty.
std::vector<std::string> WantedDetialPanel::CardIds(const std::string& list) {
    std::vector<std::string> ids;
    const Model* model = Model::instance;
    size_t start = 0;
    // start may equal the size, as with an empty list or after a trailing '#'. That last round
    // reads an empty piece and moves start past the size, which ends the loop.
    while (start <= list.size()) {
        size_t at = list.find('#', start);
        if (at == std::string::npos) at = list.size();
        const std::string id = list.substr(start, at - start);
        int n = 0;
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
        // from_chars stops at the first character that is no digit, so "7x" would pass as 7
        // without the test that the whole piece was read.
        if (!id.empty() && ec == std::errc() && end == id.data() + id.size() && model &&
            model->treasureChestPropDic.count(n))
            ids.push_back(id);
        start = at + 1;
    }
    return ids;
}

// With a limit of 3 and a count of 3, this is true today and false tomorrow, even before the saved
// count is cleared. Without a model the limit is 0, so any count saved today reaches it.
bool WantedDetialPanel::LimitReached() {
    const int limit = Model::instance ? Model::instance->GlobalInt("wantedDailyTimes") : 0;
    // The day comes from GameDay, so a clock set back does not count the day's challenges again.
    return !GameDay::IsNewDay(LocalData::GetString("wantedTime")) &&
           LocalData::GetInt("wantedCount", 0, limit) >= limit;
}

void WantedDetialPanel::OpenPanel(const Wanted& record) {
    if (!transform) return;
    wanted = record;
    gray->localScale = LimitReached() ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    const Monster* m = battles::FindMonster(record.monsterId);
    name->text = m ? battles::Text(m->name) : std::string();
    des->text = "  " + battles::Text(record.desc);
    for (int i = 0; i < 5; ++i) stars[i]->SetActive(i < record.star);
    // Without a monster row the name stays blank and the figure is left alone. An exception while
    // the figure is set up is logged, and the rest of the window is still filled.
    if (m) {
        try {
            boss->SetSkeletonData(battles::SkeletonPath(m->skeleton));
            boss->Initialize(true);
            boss->ClearTrack(0);
            boss->SetToSetupPose();
            boss->SetAnimation(0, "huxi", true);
        } catch (const std::exception& e) {
            eng::log::Error(std::string("WantedDetialPanel: ") + e.what());
        }
    }
    const int gems = record.award.empty() ? 0 : record.award[0];
    diamond->text = "+" + std::to_string(gems);
    const std::vector<std::string> advanced = CardIds(record.card1), normals = CardIds(record.card2);
    advance->text = "+" + std::to_string(advanced.size());
    normal->text = "+" + std::to_string(normals.size());
    ShowCard(*advancePicture, advanced);
    ShowCard(*normalPicture, normals);
    const int hp = Hp(record.id);
    // With 250 of 1000 health left, the text reads "250/1000", the bar is filled to 0.25 and the
    // rate shows 75.00%: the bar is health left, the rate is damage dealt.
    damaged->text = eng::Format("{0}/{1}", hp, record.hp);
    // In float: a table row without hit points shows an empty bar, not a division by zero.
    const float fill = record.hp > 0 ? static_cast<float>(hp) / static_cast<float>(record.hp) : 0.f;
    slider->fillAmount = fill;
    rate->text =
        eng::Format("{0}{1:F2}%", battles::Text(kRateTextId), (1.0 - static_cast<double>(fill)) * 100);
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
}

// at and stoi throw on an unknown or malformed id, so pass only lists made by CardIds. A non-empty
// one also means the model was there when it was made.
void WantedDetialPanel::ShowCard(eng::Image& picture, const std::vector<std::string>& ids) {
    // CardIds keeps only ids of known cards.
    const Propbar* card =
        ids.empty() ? nullptr : &Model::instance->treasureChestPropDic.at(std::stoi(ids[0]));
    picture.node()->SetActive(card != nullptr);
    if (card) picture.sprite = battles::AtlasSprite("card" + std::to_string(card->character));
}

void WantedDetialPanel::ClosePanel() {
    if (!transform) return;
    CloseButton::Close(transform.get());
    if (boss) {
        // The looping animation is cleared before its skeleton data is taken away. wanted keeps
        // its record after closing.
        boss->ClearTrack(0);
        boss->SetSkeletonData(eng::SkeletonDataPtr{});
    }
}

void WantedDetialPanel::OnChallengeClick() {
    View* view = View::instance;
    // A set wanted does not prove the window is showing, because ClosePanel leaves it in place;
    // hence the separate IsOpen test.
    if (!wanted || !view || !view->IsOpen(transform.get())) return;
    if (LimitReached()) {
        // The limit may have been reached after the window was drawn, so the cover is brought up
        // to date here too.
        gray->localScale = {1, 1, 1};
        view->ShowPromptBanner(battles::Text(kLimitTextId), 0);
        return;
    }
    // A dead boss is never fought again.
    if (IsDead(wanted->id)) return;
    const Wanted record = *wanted;
    ClosePanel();
    if (view->bossBattlePanel) {
        view->bossBattlePanel->wanted = record;
        view->bossBattlePanel->OpenPanel();
    }
    if (WantedPanel* board = view->wantedPanel) {
        // A challenge on a new day counts from 0.
        if (GameDay::IsNewDay(LocalData::GetString("wantedTime"))) board->SetWantedCount(0);
        board->SetWantedCount(board->WantedCount() + 1);
    }
    // Written last: the new day test above compares against the old date. Stored earlier, today's
    // date would hide the change of day, and yesterday's 3 would become 4 instead of 1.
    LocalData::SetString("wantedTime", GameDay::TodayText());
}
