#pragma once
// The real game booted headless to its main screen, with helpers to reach the wallet and the profit items and
// to listen to the events they send.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "economy/GamePanel.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

// Records the payloads of one event while it lives.
template <class... A>
class EventLog {
  public:
    explicit EventLog(EventName name) : name_(name) {
        EventCenter::AddListener<A...>(name, this, [this](A... a) { calls.emplace_back(a...); });
    }
    ~EventLog() { EventCenter::RemoveAllOf(this); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    std::vector<std::tuple<A...>> calls;

  private:
    EventName name_;
};

inline bool SameBig(const BigNum::Value& a, const BigNum::Value& b) {
    const BigNum::Value x = BigNum::Sort(a[0], a[1]), y = BigNum::Sort(b[0], b[1]);
    return x == y;
}

// a and b within a relative tolerance (both as doubles: mantissa x 1000^weight).
inline double AsDouble(const BigNum::Value& v) {
    return static_cast<double>(v[0]) * std::pow(1000.0, v[1]);
}

class EconomyGame : public ::testing::Test {
  protected:
    void SetUp() override { Boot(); }

    void Boot(GameHarnessOptions options = {}) {
        // A fresh process has no ad provider yet: the loading screen installs one bound to this game's
        // services.
        AdsController::instance().Reset();
        game = std::make_unique<GameHarness>(std::move(options));
        ASSERT_TRUE(game->RunToGameScene());
    }

    // Quits and starts again on the same store (a new process).
    void Restart() {
        AdsController::instance().Reset();
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
    }

    static GamePanel& Panel() { return *View::instance->gamePanel; }
    static ProfitItem& Item(int id) { return *Panel().profitList.at(static_cast<size_t>(id)); }
    static int ItemCount() { return static_cast<int>(Panel().profitList.size()); }
    static const Profit& Record(int id) { return Model::instance->profitDic.at(id); }

    // Item i is the (N - 1 - i)-th item of the column: the last record stands first.
    static std::string ItemPath(int id) {
        return std::string(kContent) + "/profitItem(Clone)[" + std::to_string(ItemCount() - 1 - id) + "]";
    }
    static std::string OverlayPath(int id) { return ItemPath(id) + "/unlockProfit(Clone)"; }

    // Saved state of a game in which items 0 .. count-1 are open at level 1 (take effect after Restart).
    static void SaveOpenItems(int count) {
        for (int i = 0; i < count; ++i) {
            LocalData::SetInt("profitItemLv_" + std::to_string(i), 1);
            LocalData::SetBigNum("profitItemUpLvCost_" + std::to_string(i), Record(i).unlock);
        }
    }

    // Stops production, so that the only gold changes are the test's own.
    static void HoldProduction() {
        for (auto& item : Panel().profitList) item->timer = item->noteTotalTime = 1e6f;
    }

    // Sets the gold with the notification window open (so the items refresh their buttons).
    void SetGoldAnnounced(const BigNum::Value& gold) {
        HoldProduction();
        game->RunSeconds(0.25);
        Panel().SetGold(gold);
    }

    // Moves the column so that item `id` is in the middle of the view (as far as the column goes).
    void ShowItem(int id) {
        eng::Node* castle = Panel().castle.get();
        eng::Node* item = game->Find(ItemPath(id));
        ASSERT_NE(item, nullptr);
        eng::Node* view = castle->parent();
        const eng::Vec3 itemAt = view->WorldToLocal(item->position());
        const eng::Vec3 middle = view->WorldToLocal(view->position());
        castle->anchoredPosition.y += middle.y - itemAt.y;
        game->Step();  // the scroll view keeps the column inside its edges
    }

    // Opens the character card with the item's buy button, waits for the introduction and closes the card.
    void UnlockWithGold(int id) {
        ShowItem(id);
        game->TapOrFail(OverlayPath(id) + "/content/openBtn");
        game->RunSeconds(2);
        game->TapOrFail(kCard);
    }

    static constexpr const char* kRoot = "Canvas/gamePanel(Clone)";
    static constexpr const char* kView = "Canvas/gamePanel(Clone)/view";
    static constexpr const char* kContent = "Canvas/gamePanel(Clone)/view/castle/content";
    static constexpr const char* kModeButton = "Canvas/gamePanel(Clone)/upLvBtn";
    static constexpr const char* kCard = "Canvas/profilePanel(Clone)";

    std::unique_ptr<GameHarness> game;
};
