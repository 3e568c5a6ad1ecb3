/*
 * Shows the final rank and reward of an arena competition and pays that reward on a tap. OpenPanel
 * only displays: it looks the rank up through RewardFor and writes the texts. OnRewardClick does
 * the lookup again from the saved rank, resets the saved competition, pays, and then closes the
 * panel. Saved ranks count from 0, while the reward table and the text count from 1, so both
 * methods add 1.
 */
#include "battles/arena/ArenaOverPanel.h"

#include <string>

#include "battles/arena/ArenaPanel.h"
#include "battles/arena/ArenaRules.h"
#include "economy/GamePanel.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"

ArenaOverPanel::ArenaOverPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("ArenaOverPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    CloseButton::Wire(eng::Bind<eng::Button>(r, "closeBtn"), r);
    cashText = &eng::Bind<eng::Text>(r, "reward/number_0");
    brickText = &eng::Bind<eng::Text>(r, "reward/number_1");
    rankText = &eng::Bind<eng::Text>(r, "rank/Text");
    titleText = &eng::Bind<eng::Text>(r, "titleText");
    eng::Bind<eng::Button>(r, "myRankBtn")
        .onClick.AddListener(
            [] {
                if (Controller::instance && View::instance && View::instance->arenaPanel)
                    Controller::instance->ExcuteCommand(
                        Notifier(Command::OpenPanel, View::instance->arenaPanel->transform.get()));
            },
            r);
    eng::Bind<eng::Button>(r, "rewardBtn").onClick.AddListener([this] { OnRewardClick(); }, r);
}

// Returns the first row whose inclusive range holds the 1-based rank: a range of 4 to 10 matches
// both 4 and 10. Rows without exactly two bounds are skipped. The result is null without a model
// or a match; otherwise it points into the model's table, which keeps ownership.
const ArenaReward* ArenaOverPanel::RewardFor(int rank) {
    const Model* model = Model::instance;
    if (!model) return nullptr;
    for (const auto& [id, row] : model->arenaRewardDic)
        if (row.rank.size() == 2 && row.rank[0] <= rank && rank <= row.rank[1]) return &row;
    return nullptr;
}

void ArenaOverPanel::OpenPanel() {
    if (!transform || !View::instance) return;
    const ArenaPanel* arena = View::instance->arenaPanel;
    const int rank = (arena ? arena->state.playerRank
                            : LocalData::GetInt("ECompetitionPlayerRank", 0, ArenaRules::kRows - 1)) +
                     1;
    const ArenaReward* reward = RewardFor(rank);
    cashCount = reward ? reward->awardCash : 0;
    // This is the raw awardGold, which OnRewardClick treats as seconds of income, so the text
    // shows that number and not a gold sum.
    brickCount = reward ? reward->awardGold : 0;
    View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    cashText->text = eng::Format("x{0}", cashCount);
    brickText->text = eng::Format("x{0}", brickCount);
    rankText->text = std::to_string(rank);
}

void ArenaOverPanel::OnRewardClick() {
    View* view = View::instance;
    if (!view) return;
    // Paid once: the reward belongs to a competition that is over and not yet cleared.
    if (ArenaPanel::Over()) {
        // Must be read before the reset below overwrites the saved rank; otherwise the reward
        // would be looked up for kRankAfterReset.
        const int rank = LocalData::GetInt("ECompetitionPlayerRank", 0, ArenaRules::kRows - 1) + 1;
        const ArenaReward* reward = RewardFor(rank);
        LocalData::SetBool("arenaHasSignUp", false);
        LocalData::SetBool("arenaHasBegin", false);
        LocalData::SetBool("arenaHasOver", false);
        LocalData::SetBool("ECompetitionRankInit", false);
        LocalData::SetInt("ECompetitionPlayerRank", ArenaRules::kRankAfterReset);
        if (reward && view->rewardPanel) {
            // Both are paid now, with the competition cleared, so a game closed before the second popup loses
            // nothing; the popups show them one at a time, the diamonds' first.
            const int seconds = reward->awardGold;
            // Stays zero when the row gives no seconds or there is no wallet.
            BigNum::Value gold{0, 0};
            if (GamePanel* wallet = GamePanel::Main(); seconds > 0 && wallet) {
                gold = wallet->Income(seconds);
                wallet->SetGold(BigNum::Add(wallet->Gold(), gold));
            }
            // Takes the sum by value because it can run after this method has returned; computing
            // the income again then could give a different figure from the one paid. With zero
            // seconds it shows nothing.
            auto showGold = [seconds, gold] {
                View* v = View::instance;
                if (seconds > 0 && v && v->rewardPanel) v->rewardPanel->ShowPaidGold(gold);
            };
            // With diamonds, the gold popup is passed on as the callback of the diamond popup;
            // without them it is shown directly.
            if (reward->awardCash > 0)
                view->rewardPanel->OpenPanel(reward->awardCash, showGold);
            else
                showGold();
        }
    }
    // Reached whether or not anything was paid, so a tap with no finished competition just closes
    // the panel.
    if (Controller::instance)
        Controller::instance->ExcuteCommand(Notifier(Command::ClosePanel, transform.get()));
}
