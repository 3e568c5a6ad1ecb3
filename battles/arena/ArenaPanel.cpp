/*
 * Builds the ranking screen, runs the arena's clock and turns taps into calls on `state`, then
 * redraws from what that state holds. StartUp creates the rows and starts the clock; from then on
 * Tick serves the sign-up panel first and the ranking's growth and countdown second. OpenPanel
 * picks the screen from the three saved flags and loads the ranking before showing it or the
 * result. Challenge builds the fight, opens the battle and only then settles, because settling may
 * swap the rows the fight was built from.
 */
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
    r->localScale = {0, 0, 0};
    Wire(r, "closeBtn", [this] { ClosePanel(); });
    productSlider = &eng::Bind<eng::Slider>(r, "product");
    heartText = &eng::Bind<eng::Text>(r, "product/Text");
    countdownText = &eng::Bind<eng::Text>(r, "countdownText");
    content = eng::BindNode(r, "scrollView/content");
    Wire(r, "myRankBtn", [this] { OnMyRankClick(); });
    maxListCount = ArenaRules::kRows;
    maxHeart = ArenaRules::kFullHearts;
    eCompetitionRewardWindow =
        std::make_unique<ArenaRewardWindow>(eng::Templates::Instantiate(ArenaRewardWindow::kTemplate, r));
    // The button's listener captures this root by value, so the window has to be built before the
    // button is wired.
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
    // Ended first, so that a tick still arriving finds its token dead and does not touch the
    // destroyed panel.
    alive_.End();
    if (clock_ && Controller::instance) Controller::instance->StopCoroutine(clock_);
}

// ---- start-up and the clock ----

void ArenaPanel::StartUp() {
    if (!transform) return;
    if (eCompetitionRewardWindow) eCompetitionRewardWindow->InsItem();
    CheckMoments();
    const int64_t now = Model::GetNowTime();
    // Before the begin the field holds a plain three days, 3 x 86400 = 259200 s.
    diffTime = Begun() ? ArenaState::TimeLeft(now) : 3 * ArenaRules::kDay;
    // The handle test keeps a repeated StartUp from running two clocks. Shutdown empties the
    // handle, so a later StartUp can start the clock again.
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
            // A row that fails to build ends the loop; the panel carries on with the shorter list,
            // and RushItem walks whatever rows are there.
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
    const int64_t now = Model::GetNowTime();
    const ArenaState::Reached reached = ArenaState::CheckMoments(now);
    if (reached.begun) diffTime = ArenaState::TimeLeft(now);
    if (reached.over) {
        // Replaces the value set just above when one call marks both the begin and the end, as
        // after a long absence.
        diffTime = 0;
        ShowRed();
    }
}

void ArenaPanel::Tick() {
    // Goes first because it may mark the begin, which the flag test below then sees within the
    // same tick.
    if (View::instance && View::instance->arenaSignUpPanel) View::instance->arenaSignUpPanel->Tick();
    if (!SignedUp() || !Begun() || Over()) return;
    const int64_t now = Model::GetNowTime();
    if (state.Grow(now)) RushItem();
    diffTime = ArenaState::TimeLeft(now);
    if (diffTime <= 0) {
        // From the next tick on this flag stops Tick at its guard, so the text set below is the
        // last countdown drawn here.
        LocalData::SetBool("arenaHasOver", true);
        ShowRed();
    }
    countdownText->text = ArenaRules::Countdown(diffTime);
}

// ---- hearts ----

int ArenaPanel::NowHeart() const {
    return ArenaState::Hearts();
}

void ArenaPanel::SetNowHeart(int hearts) {
    ArenaState::SetHearts(hearts);
    RushHeart();
}

void ArenaPanel::RushHeart() {
    const int hearts = NowHeart();
    // In float: the bar shows the share of a full stock.
    if (productSlider) productSlider->SetValue(static_cast<float>(hearts) / static_cast<float>(maxHeart));
    // The text is not capped at the full stock: 12 hearts read "12/10".
    if (heartText) heartText->text = eng::Format("{0}/{1}", hearts, maxHeart);
    LocalData::SetInt("tradeWarHeart", hearts);
}

// ---- the ranking ----

void ArenaPanel::InitRank() {
    GamePanel* game = GamePanel::Main();
    // Without a main game panel the player counts as power 0.
    state.Load(game ? game->Power() : 0);
    RushItem();
}

void ArenaPanel::RushItem() {
    for (auto& item : eCompetitionItemList) item->RushItem();
}

void ArenaPanel::OnMyRankClick() {
    // Rows 0 to 2 are already at the top of the list, so they cause no scroll.
    if (state.playerRank < 3 || !content) return;
    const float y = static_cast<float>(state.playerRank * ArenaRules::kRowHeight);
    // The duration follows the distance at 2300 units a second: from the top, row 10 lies at 1600
    // and takes about 0.7 s.
    const float seconds = std::abs(y - content->anchoredPosition.y) / 4600.f * 2;
    eng::tw::DOAnchorPos(content.get(), {0, y}, seconds).SetLink(content.get());
}

void ArenaPanel::Challenge(int index) {
    View* view = View::instance;
    if (!view) return;
    GamePanel* game = GamePanel::Main();
    // Takes the ranks and powers as they stand before the result, since Settle may change both.
    const ArenaState::Fight fight =
        state.Challenge(index, game ? static_cast<int>(game->profitList.size()) : 0);
    if (!fight.accepted) {
        // A refusal for want of hearts has just stored 0, so the bar is redrawn from it.
        RushHeart();
        return;
    }
    if (LevelBattlePanel* battle = view->levelBattlePanel) {
        battle->arenaEnemy = fight.enemy;
        battle->OpenPanel(nullptr);
    }
    ClosePanel();
    // A row more than two places above the player is fought without being settled; no heart goes,
    // and the bar needs no redraw.
    if (state.Settle(index).settled) RushHeart();
    RushItem();
}

// ---- opening ----

void ArenaPanel::OpenPanel() {
    View* view = View::instance;
    if (!view || !transform) return;
    // Brings the flags up to date first, so the choice of screen does not wait for the next tick.
    CheckMoments();
    if (!SignedUp() || !Begun()) {
        if (view->arenaSignUpPanel) view->arenaSignUpPanel->OpenPanel();
        return;
    }
    if (Over()) {
        // playerRank is 0 until a first load, so the ranking is loaded before the result window
        // opens.
        InitRank();
        if (view->arenaOverPanel) view->arenaOverPanel->OpenPanel();
        return;
    }
    diffTime = ArenaState::TimeLeft(Model::GetNowTime());
    countdownText->text = ArenaRules::Countdown(diffTime);
    InitRank();
    view->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
}

void ArenaPanel::ClosePanel() {
    CloseButton::Close(transform.get());
}
