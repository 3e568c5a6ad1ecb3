/*
 * Pays a battle's reward the moment the window opens, plays a timed entrance, and on a tap hands
 * control back to the battle that was won. OpenPanel runs Pay first, then sets up the figures and
 * starts PlayAnim. The fade of cg near the end of that sequence unlocks the tap, since ClosePanel
 * does nothing while its alpha is below 1. Pay leaves a bundle's card ids in cards, and ClosePanel
 * uses them to choose what follows a boss battle.
 */
#include "battles/VictoryPanel.h"

#include <charconv>

#include "battles/BattleHooks.h"
#include "battles/BattleLook.h"
#include "battles/BossBattleLink.h"
#include "battles/LevelBattlePanel.h"
#include "battles/LevelPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/EventCenter.h"
#include "framework/shell/View.h"
#include "framework/tools/Music.h"
#include "framework/tools/Tool.h"

namespace {

// True only when the whole text is one number: "12" passes, while "", " 12" and "+12" fail and
// leave out untouched. "12x" also returns false, but out already holds 12 by then.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Keeps empty parts, so "7##9" gives "7", "", "9" and an empty text gives one empty part; the
// result always has at least one element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

VictoryPanel::VictoryPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("VictoryPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    type_0 = &eng::Bind<eng::Text>(r, "reward/type_0");
    type_1 = &eng::Bind<eng::Text>(r, "reward/type_1");
    type_2 = &eng::Bind<eng::Text>(r, "reward/type_2");
    des = &eng::Bind<eng::Text>(r, "reward/des");
    type_3 = eng::BindNode(r, "reward/type_3");
    diamond = &eng::Bind<eng::Text>(r, "reward/type_3/diamond");
    advance = &eng::Bind<eng::Text>(r, "reward/type_3/advance");
    normal = &eng::Bind<eng::Text>(r, "reward/type_3/normal");
    title = &eng::Bind<eng::Text>(r, "title");
    for (int i = 0; i < 5; ++i) roleArr[i] = &eng::Bind<eng::SkeletonFigure>(r, "role/" + std::to_string(i));
    bgLight = eng::BindNode(r, "bgLight");
    spine = &eng::Bind<eng::SkeletonFigure>(r, "spine");
    downEff = eng::BindNode(r, "downEff");
    downEff->SetLocalPosition({0, Tool::instance().screenHeight * 0.5f, 0});
    cg = &eng::Bind<eng::CanvasGroup>(r, "reward");
    title->text = battles::Text(kTitleTextId);
    des->text = battles::Text(kHintTextId);
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { ClosePanel(); }, r);
}

VictoryPanel::~VictoryPanel() {
    // Tokens handed to the delayed callbacks go dead here, so a delay or tween that outlives the
    // panel returns before it touches a member.
    alive_.End();
}

// Hides all four reward lines by zero scale, then scales up just the one that matches the type, so
// nothing of an earlier reward stays visible. Without a main GamePanel the wallet and the profit
// items are skipped, but the line is still written. A count that fails to parse is logged and does
// not stop the opening.
void VictoryPanel::Pay(RewardType type, const std::string& count) {
    GamePanel* game = GamePanel::Main();
    type_0->node()->localScale = type_1->node()->localScale = type_2->node()->localScale = {0, 0, 0};
    type_3->localScale = {0, 0, 0};
    switch (type) {
        case RewardType::Gold: {
            int seconds = 0;
            if (!ParseInt(count, seconds))
                eng::log::Error("VictoryPanel: gold count \"" + count + "\" is not whole");
            // The count is a length of income in seconds, not an amount: "600" pays what
            // Income(600) returns. The value is taken once, so the sum added and the sum shown are
            // the same.
            const BigNum::Value g = game ? game->Income(seconds) : BigNum::Value{0, 0};
            if (game) game->SetGold(BigNum::Add(game->Gold(), g));
            type_0->text = "+" + BigNum::Show(g);
            type_0->node()->localScale = {1, 1, 1};
            break;
        }
        case RewardType::Diamond: {
            int n = 0;
            if (!ParseInt(count, n))
                eng::log::Error("VictoryPanel: diamond count \"" + count + "\" is not whole");
            if (game) game->SetDiamond(game->Diamond() + n);
            type_1->text = "+" + count;
            type_1->node()->localScale = {1, 1, 1};
            break;
        }
        case RewardType::Product:
        case RewardType::Power: {
            float rate = 0;
            if (!ParseFloat(count, rate))
                eng::log::Error("VictoryPanel: multiplier \"" + count + "\" is not a number");
            const bool power = type == RewardType::Power;
            if (game)
                for (const auto& item : game->profitList)
                    power ? item->AddPower(rate) : item->AddProduct(rate);
            // Sent after the loop, so listeners that read the power find every item already
            // raised.
            if (power) EventCenter::Broadcast(EventName::UpdatePower);
            type_2->text = eng::Format(battles::Text(power ? kPowerTextId : kProductTextId), count);
            type_2->node()->localScale = {1, 1, 1};
            break;
        }
        case RewardType::Mix: {
            const std::vector<std::string> fields = Split(count, ',');
            // For example "50,2,3,11#12,13" pays 50 diamonds, shows +2 and +3, and grants cards
            // 11, 12 and 13. With fewer than five fields nothing is paid and no reward line
            // appears, though the window still opens.
            if (fields.size() < 5) {
                eng::log::Error("VictoryPanel: a bundle needs five fields, got \"" + count + "\"");
                break;
            }
            int n = 0;
            if (!ParseInt(fields[0], n))
                eng::log::Error("VictoryPanel: bundle diamonds \"" + fields[0] + "\"");
            if (game) game->SetDiamond(game->Diamond() + n);
            // Joining both lists with '#' lets one split handle them; when one list is empty the
            // join leaves an empty part, which the erase below removes.
            cards = Split(fields[3] + "#" + fields[4], '#');
            // A bounty with an empty card list must not hand over an empty id.
            std::erase(cards, std::string());
            // Owned now with the diamonds and the kill: the close only shows them.
            BattleHooks::GrantCards(cards);
            diamond->text = "+" + fields[0];
            advance->text = "+" + fields[1];
            normal->text = "+" + fields[2];
            type_3->localScale = {1, 1, 1};
            break;
        }
        default:
            eng::log::Error("VictoryPanel: unknown reward type " + std::to_string(static_cast<int>(type)));
    }
}

// Every call pays again, so it must be called once per victory.
void VictoryPanel::OpenPanel(RewardType type, const std::string& count, const std::string& role_0,
                             const std::string& role_1, const std::string& role_2, const std::string& role_3,
                             const std::string& role_4) {
    if (!transform) return;
    // Must come before Pay, which refills the list for a bundle; for other rewards it has to stay
    // empty, or the close would show cards from an earlier fight.
    cards.clear();
    Pay(type, count);
    const std::string* names[5] = {&role_0, &role_1, &role_2, &role_3, &role_4};
    for (int i = 0; i < 5; ++i) {
        eng::SkeletonFigure* f = roleArr[i].get();
        if (!f) continue;
        if (names[i]->empty()) {
            // Fewer fighters than figures.
            f->SetSkeletonData(eng::SkeletonDataPtr{});
            f->node()->SetActive(false);
            continue;
        }
        f->node()->SetActive(true);
        // A skeleton that cannot be loaded costs only its own figure: the loop goes on and the
        // window still opens for the reward already paid.
        try {
            f->SetSkeletonData(battles::SkeletonPath(*names[i]));
        } catch (const std::exception& e) {
            eng::log::Error(std::string("VictoryPanel: ") + e.what());
            continue;
        }
        f->Initialize(true);
        f->MatchRectToBounds();
        f->node()->pivot = {0.5f, 0};
        f->SetAnimation(0, "win", false);
    }
    Tool::instance().Rorate(bgLight.get(), 5, true);
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    PlayAnim();
}

// Timeline in seconds from the call: 0.2 victory sound; 0.8 spine and downEff; 1.1 to 1.3 the
// light grows; 1.3 to 1.6 the title fades in; 2.1 to 2.4 the reward fades in; from 2.7 the hint
// pulses between full and half alpha. A tap is therefore accepted after about 2.4 s. Each tween
// starts in the completion of the one before, so changing one duration shifts all later steps.
void VictoryPanel::PlayAnim() {
    if (Music::instance) Music::instance->PauseBgm();
    bgLight->localScale = {0, 0, 0};
    title->color = {1, 1, 1, 0};
    des->color = {1, 1, 1, 1};
    // Locks ClosePanel again. The panel is reused, and the alpha of 1 left by the last showing
    // would let an early tap through.
    cg->alpha = 0;
    auto alive = alive_.Token();
    eng::Node* link = transform.get();
    Tool::instance().Delay(
        0.2f,
        [this, alive, link] {
            if (!alive) return;
            if (Music::instance) Music::instance->PlaySound(SoundName::victory);
            Tool::instance().Delay(
                0.6f,
                [this, alive] {
                    // The token is tested first because reading spine already goes through this.
                    if (!alive || !spine) return;
                    spine->Initialize(true);
                    spine->node()->SetActive(true);
                    if (spine->IsValid()) spine->SetAnimation(0, "animation", false);
                    downEff->SetActive(true);
                    eng::tw::DOScale(bgLight.get(), 1.f, 0.2f)
                        .SetEase(eng::Ease::Linear)
                        .SetDelay(0.3f)
                        .OnComplete([this, alive] {
                            if (!alive) return;
                            eng::tw::DOFade(title.get(), 1.f, 0.3f).OnComplete([this, alive] {
                                if (!alive) return;
                                eng::tw::DOFade(cg.get(), 1.f, 0.3f).SetDelay(0.5f).OnComplete([this, alive] {
                                    if (!alive) return;
                                    // Loops without end, so it runs until ClosePanel kills the
                                    // tweens of des.
                                    eng::tw::DOFade(des.get(), 0.5f, 1.f)
                                        .SetLoops(-1, eng::LoopType::Yoyo)
                                        .SetDelay(0.3f);
                                });
                            });
                        });
                },
                link);
        },
        link);
}

void VictoryPanel::ClosePanel() {
    View* view = View::instance;
    // An alpha of 1 also means the title and reward fades are over, which is why only the tweens
    // of bgLight and des are killed below.
    if (!transform || !cg || cg->alpha < 1) return;
    if (view && !view->IsOpen(transform.get())) return;
    if (Music::instance) Music::instance->UnPauseBgm();
    eng::tw::KillAll(bgLight.get());
    eng::tw::KillAll(des.get());
    downEff->SetActive(false);
    if (view) view->ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
    spine->node()->SetActive(false);
    spine->ClearTrack(0);

    LevelBattlePanel* battle = view ? view->levelBattlePanel : nullptr;
    if (battle && battle->IsOpen()) {
        // Read before the battle closes, so the choice below does not depend on what the close
        // does to arenaEnemy.
        const bool arena = battle->arenaEnemy.has_value();
        battle->ClosePanel();
        if (!arena && view->levelPanel) view->levelPanel->AfterVictory(transform->parent());
    } else if (BossBattleLink::instance && BossBattleLink::instance->IsOpen()) {
        // The ids move to a local list and the member is emptied explicitly, since a moved-from
        // vector has no guaranteed content.
        std::vector<std::string> ids = std::move(cards);
        cards.clear();
        // No cards go straight to AfterReward; one to three are shown by the reward panel, which
        // gets AfterReward as its callback; four or more go to the card reveal, and AfterReward is
        // not called from here.
        if (ids.empty()) {
            BossBattleLink::instance->AfterReward();
        } else if (ids.size() < 4) {
            // Captures nothing and looks the link up again when it runs, because the boss screen
            // may be gone by then.
            auto afterReward = [] {
                if (BossBattleLink::instance) BossBattleLink::instance->AfterReward();
            };
            if (view->rewardPanel) {
                view->rewardPanel->ShowOwnedCards(ids, afterReward);
            } else {
                afterReward();
            }
        } else {
            BattleHooks::OpenCardReveal(ids);
        }
    }
    cards.clear();
}
