#include "battles/arena/ArenaPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "battles/ArenaEnemy.h"
#include "battles/LevelBattlePanel.h"
#include "battles/arena/ArenaOverPanel.h"
#include "battles/arena/ArenaRewardWindow.h"
#include "battles/arena/ArenaRules.h"
#include "battles/arena/ArenaSignUpPanel.h"
#include "battles/arena/BuyHeartWindow.h"
#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

void Wire(eng::Node* root, const char* path, std::function<void()> action) {
    eng::Bind<eng::Button>(root, path).onClick.AddListener(std::move(action), root);
}

}  // namespace

ArenaPanel::ArenaPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("ArenaPanel needs the root of its template (got none)");
    drawRange = [](float lo, float hi) { return eng::Random::Range(lo, hi); };
    drawIndex = [](int n) { return eng::Random::Range(0, n); };
    r->localScale = {0, 0, 0};
    Wire(r, "closeBtn", [this] { ClosePanel(); });
    productSlider = &eng::Bind<eng::Slider>(r, "product");
    heartText = &eng::Bind<eng::Text>(r, "product/Text");
    countdownText = &eng::Bind<eng::Text>(r, "countdownText");
    content = eng::BindNode(r, "scrollView/content");
    Wire(r, "myRankBtn", [this] { OnMyRankClick(); });
    maxListCount = ArenaRules::kRows;
    maxHeart = ArenaRules::kFullHearts;
    if (const Model* model = Model::instance)
        for (const auto& [id, row] : model->arenaNameDic) nameArr.push_back(row.id);
    eCompetitionRewardWindow =
        std::make_unique<ArenaRewardWindow>(eng::Templates::Instantiate(ArenaRewardWindow::kTemplate, r));
    eng::Node* rewardRoot = eCompetitionRewardWindow->transform.get();
    Wire(r, "rewardBtn", [rewardRoot] {
        if (Controller::instance)
            Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, rewardRoot));
    });
    Wire(r, "addHeart", [] {
        if (View::instance && View::instance->buyHeartWindow) View::instance->buyHeartWindow->OpenWindow();
    });
}

ArenaPanel::~ArenaPanel() {
    alive_.End();
    if (clock_ && Controller::instance) Controller::instance->StopCoroutine(clock_);
}

// ---- the saved state ----

bool ArenaPanel::SignedUp() {
    return LocalData::GetBool("arenaHasSignUp");
}

bool ArenaPanel::Begun() {
    return LocalData::GetBool("arenaHasBegin");
}

bool ArenaPanel::Over() {
    return LocalData::GetBool("arenaHasOver");
}

int64_t ArenaPanel::StoredMoment(const char* key) {
    const std::string text = LocalData::GetString(key);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// ---- start-up and the clock ----

void ArenaPanel::StartUp() {
    if (!transform) return;
    if (eCompetitionRewardWindow) eCompetitionRewardWindow->InsItem();
    CheckMoments();
    const int64_t now = Model::GetNowTime();
    diffTime = Begun() ? StoredMoment("arenaOverTime") - now : 3 * ArenaRules::kDay;
    if (Controller::instance && !clock_) {
        auto alive = alive_.Token();
        clock_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
            -1, 1,
            [this, alive] {
                if (alive) Tick();
            },
            nullptr, transform.get()));
    }
    eCompetitionItemList.clear();
    for (int i = 0; i < maxListCount; ++i) {
        try {
            eCompetitionItemList.push_back(std::make_unique<ArenaItem>(
                eng::Templates::Instantiate(ArenaItem::kTemplate, content.get()), i));
        } catch (const std::exception& e) {
            eng::log::Error(std::string("ArenaPanel: ") + e.what());
            break;
        }
    }
    RushHeart();
    if (!SignedUp() || Over()) ShowRed();
}

void ArenaPanel::Shutdown() {
    if (clock_ && Controller::instance) Controller::instance->StopCoroutine(clock_);
    clock_ = {};
}

void ArenaPanel::ShowRed() {
    if (GamePanel* game = GamePanel::Main(); game && game->arenaRed) game->arenaRed->SetActive(true);
}

void ArenaPanel::CheckMoments() {
    if (!SignedUp()) return;
    const int64_t now = Model::GetNowTime();
    if (!Begun() && now >= StoredMoment("ECompetitionBeginTime")) {
        LocalData::SetBool("arenaHasBegin", true);
        diffTime = StoredMoment("arenaOverTime") - now;
    }
    if (Begun() && !Over() && now >= StoredMoment("arenaOverTime")) {
        LocalData::SetBool("arenaHasOver", true);
        diffTime = 0;
        ShowRed();
    }
}

void ArenaPanel::Tick() {
    if (View::instance && View::instance->arenaSignUpPanel) View::instance->arenaSignUpPanel->Tick();
    if (!SignedUp() || !Begun() || Over()) return;
    const int64_t now = Model::GetNowTime();
    Grow(now);
    diffTime = StoredMoment("arenaOverTime") - now;
    if (diffTime <= 0) {
        LocalData::SetBool("arenaHasOver", true);
        ShowRed();
    }
    countdownText->text = ArenaRules::Countdown(diffTime);
}

void ArenaPanel::Grow(int64_t now) {
    // Rivals stop growing when the competition ends, however late the game sees the end.
    now = std::min(now, StoredMoment("arenaOverTime"));
    const int64_t stored = StoredMoment("arenaDiffTime");
    if (stored == 0) {
        LocalData::SetString("arenaDiffTime", std::to_string(now));
        return;
    }
    if (now - stored < 3600) return;
    // A competition lasts three days: no absence grows the rows by more hours than that.
    const int64_t hours = std::min<int64_t>((now - stored) / 3600, kMaxGrowthHours);
    for (int64_t h = 0; h < hours; ++h)
        for (auto& row : rankArray)
            row[1] = ArenaRules::Grow(row[1], drawRange ? drawRange(1.1f, 1.2f) : 1.1f);
    RushItem();
    LocalData::SetString("arenaDiffTime", std::to_string(now));
}

// ---- hearts ----

int ArenaPanel::NowHeart() const {
    // Bought hearts may stand above a full stock.
    return LocalData::GetInt("arenaHeart", 0, LocalData::kCountLimit);
}

void ArenaPanel::SetNowHeart(int hearts) {
    LocalData::SetInt("arenaHeart", hearts);
    RushHeart();
}

void ArenaPanel::RushHeart() {
    const int hearts = NowHeart();
    // In float: the bar shows the share of a full stock.
    if (productSlider) productSlider->SetValue(static_cast<float>(hearts) / static_cast<float>(maxHeart));
    if (heartText) heartText->text = eng::Format("{0}/{1}", hearts, maxHeart);
    LocalData::SetInt("tradeWarHeart", hearts);
}

// ---- the ranking ----

void ArenaPanel::DrawRank() {
    playerRank = ArenaRules::kPlayerStartRow;
    LocalData::SetInt("ECompetitionPlayerRank", playerRank);
    std::vector<int> pool = nameArr;
    std::vector<int> names, powers;
    rankArray.assign(maxListCount, {0, 0});
    for (int i = 0; i < maxListCount; ++i) {
        // Fewer names than rows (a faulty table, logged at start-up): the names repeat.
        if (pool.empty()) pool = nameArr;
        int name = 0;
        if (!pool.empty()) {
            const int n = static_cast<int>(pool.size());
            const int at = std::clamp(drawIndex ? drawIndex(n) : 0, 0, n - 1);
            name = pool[at];
            pool.erase(pool.begin() + at);
        }
        const int power = i == ArenaRules::kPlayerStartRow
                              ? playerPower
                              : ArenaRules::Grow(playerPower, drawRange ? drawRange(0.8f, 2.5f) : 1.f);
        rankArray[i] = {name, power};
        names.push_back(name);
        powers.push_back(power);
    }
    LocalData::SetIntArray("ECompetitionNameArray", names);
    LocalData::SetIntArray("ECompetitionLevelArray", powers);
    LocalData::SetBool("ECompetitionRankInit", true);
    rowsLoaded_ = true;
}

void ArenaPanel::InitRank() {
    GamePanel* game = GamePanel::Main();
    playerPower = game ? game->Power() : 0;
    if (!LocalData::GetBool("ECompetitionRankInit")) {
        DrawRank();
    } else {
        playerRank = LocalData::GetInt("ECompetitionPlayerRank", 0, maxListCount - 1);
        if (!rowsLoaded_) {
            const std::vector<int> names = LocalData::GetIntArray("ECompetitionNameArray");
            const std::vector<int> powers = LocalData::GetIntArray("ECompetitionLevelArray");
            if (static_cast<int>(names.size()) < maxListCount ||
                static_cast<int>(powers.size()) < maxListCount) {
                eng::log::Error("ArenaPanel: the stored ranking is incomplete; a new one is drawn");
                DrawRank();
            } else {
                rankArray.clear();
                for (int i = 0; i < maxListCount; ++i) rankArray.push_back({names[i], powers[i]});
                rowsLoaded_ = true;
            }
        }
    }
    RushItem();
}

void ArenaPanel::RushItem() {
    for (auto& item : eCompetitionItemList) item->RushItem();
}

void ArenaPanel::OnMyRankClick() {
    if (playerRank < 3 || !content) return;
    const float y = static_cast<float>(playerRank * ArenaRules::kRowHeight);
    const float seconds = std::abs(y - content->anchoredPosition.y) / 4600.f * 2;
    eng::tw::DOAnchorPos(content.get(), {0, y}, seconds).SetLink(content.get());
}

void ArenaPanel::Challenge(int index) {
    View* view = View::instance;
    if (!view || index < 0 || index >= static_cast<int>(rankArray.size()) || index == playerRank) return;
    if (NowHeart() <= 0) {
        SetNowHeart(0);
        return;
    }
    GamePanel* game = GamePanel::Main();
    const int rowPower = rankArray[index][1];
    ArenaEnemy enemy;
    enemy.playerRank = playerRank;
    enemy.enemyRank = index;
    enemy.enemyIdArray =
        ArenaRules::RivalIds(game ? static_cast<int>(game->profitList.size()) : 0, drawIndex);
    enemy.enemyPowerArray =
        ArenaRules::RivalPowers(rowPower, [this] { return drawRange ? drawRange(0.15f, 0.25f) : 0.2f; });
    enemy.award = {0, index > playerRank ? kAwardBelow : kAwardAbove};
    if (LevelBattlePanel* battle = view->levelBattlePanel) {
        battle->arenaEnemy = enemy;
        battle->OpenPanel(nullptr);
    }
    ClosePanel();
    // Rows within two places above (or any below) cost a heart and are settled now; higher rows are fought
    // for the reward alone.
    if (playerRank - index <= 2) {
        SetNowHeart(NowHeart() - 1);
        const bool won = ArenaRules::Wins(rowPower, playerPower, drawRange ? drawRange(0.f, 1.f) : 1.f);
        if (won && index < playerRank && index < static_cast<int>(eCompetitionItemList.size()))
            eCompetitionItemList[index]->PKPlayerWin();
    }
    RushItem();
}

// ---- opening ----

void ArenaPanel::OpenPanel() {
    View* view = View::instance;
    if (!view || !transform) return;
    CheckMoments();
    if (!SignedUp() || !Begun()) {
        if (view->arenaSignUpPanel) view->arenaSignUpPanel->OpenPanel();
        return;
    }
    if (Over()) {
        InitRank();
        if (view->arenaOverPanel) view->arenaOverPanel->OpenPanel();
        return;
    }
    diffTime = StoredMoment("arenaOverTime") - Model::GetNowTime();
    countdownText->text = ArenaRules::Countdown(diffTime);
    InitRank();
    view->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
}

void ArenaPanel::ClosePanel() {
    CloseButton::Close(transform.get());
}
