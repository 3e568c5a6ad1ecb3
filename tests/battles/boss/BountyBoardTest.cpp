// The bounty board and the boss battle played through the real game.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "battles/BattleLook.h"
#include "battles/GridDrag.h"
#include "battles/RoleItem.h"
#include "battles/VictoryPanel.h"
#include "battles/boss/BossBattlePanel.h"
#include "battles/boss/WantedDetialPanel.h"
#include "battles/boss/WantedPanel.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

// Plays the bounty board, its detail window and the boss battle by tapping through the running
// game, and compares what the screens show with the model and the save. The usual path is a
// restart on a prepared save, opening the board, tapping a poster, accepting the challenge, and
// then a victory, a defeat or an early close that leads back to the board. The keys for a bounty's
// remaining hit points, its death and the day's count carry progress between fights and restarts.
// Many waits are tuned to the game's animations, so changed timings there need changed waits here.
constexpr const char* kBoard = "Canvas/gamePanel(Clone)/wantedPanel(Clone)";
constexpr const char* kBattle = "Canvas/bossBattlePanel(Clone)";

constexpr const char* kDetail = "Canvas/wantedDetialPanel(Clone)";

// Owns one game per test. The helpers tap the real controls, so each expects the screen it starts
// from to be open and uncovered. An ASSERT inside a helper leaves only that helper; the test
// itself runs on.
class BountyBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->RunToGameScene());
        // Five businesses at level 30 and five closed ones give a full team of five and an empty
        // bench, the starting point for tests that don't prepare their own save.
        Prepare({30, 30, 30, 30, 30, 0, 0, 0, 0, 0});
    }
    // A restart on a save with these business levels, past the tutorial; `change` edits the save first and
    // `tables` the tables of the new run before its game scene starts.
    void Prepare(const std::array<int, 10>& levels, const std::function<void()>& change = {},
                 const std::function<void(Model&)>& tables = {}) {
        for (int i = 0; i < 10; ++i) game->SetSavedInt("profitItemLv_" + std::to_string(i), levels[i]);
        game->SetSavedInt("guide", 30);
        // Achievements and features already announced: no announcement covers the taps.
        for (int i = 0; i < 30; ++i) game->SetSavedInt("achievement_level_" + std::to_string(i), 1);
        for (int f : {0, 3, 4}) game->SetSavedInt("funcUnlock_" + std::to_string(f), 1);
        // Runs after the default keys are written, so it can override them, and before the
        // restart, so the new run reads its values.
        if (change) change();
        game->Restart();
        if (tables) {
            // Steps only until the tables exist. Running on to the game scene would build the
            // board from the unchanged tables. The limit of 600 steps keeps a failed start from
            // hanging the test.
            for (int i = 0; i < 600 && !Model::instance; ++i) game->Step();
            ASSERT_NE(Model::instance, nullptr);
            ASSERT_FALSE(game->InGameScene()) << "the tables must change before the board is built";
            tables(*Model::instance);
        }
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
    }
    WantedPanel& board() { return *View::instance->wantedPanel; }
    BossBattlePanel& battle() { return *View::instance->bossBattlePanel; }
    bool Open(const char* path) {
        eng::Node* n = game->Find(path);
        // A window that was not created yet counts as closed, so callers can poll for it before it
        // first appears.
        return n && View::instance->IsOpen(n);
    }
    WantedItem* Poster(int id) {
        for (auto& p : board().wantedItemList)
            if (p->wanted.id == id) return p.get();
        // Null means the board has no poster for this id, as after its level was cleared. The list
        // owns the posters, so a returned pointer must not be kept once its poster leaves the
        // list.
        return nullptr;
    }
    void OpenBoard() {
        game->TapOrFail("Canvas/gamePanel(Clone)/wantedBtn");
        game->RunSeconds(1);
    }
    // Taps the poster of bounty `id` and the detail window's challenge: the battle screen after its intro.
    // Every role strikes 1 s after the challenge; the boss picks the first live card.
    void EnterFight(int id) {
        WantedItem* poster = Poster(id);
        ASSERT_NE(poster, nullptr) << id;
        ASSERT_TRUE(game->harness().Tap(poster->rect.get())) << "poster " << id;
        game->RunSeconds(1);
        // Set before the challenge is accepted, so that the roles of this battle get the fixed gap
        // of 1 s and the boss's targets are known.
        battle().gapDraw = [] { return 1.f; };
        battle().pick = [](int) { return 0; };
        game->TapOrFail(std::string(kDetail) + "/challengeBtn");
        game->RunSeconds(2.5);
        ASSERT_TRUE(battle().IsOpen());
    }
    void TapChallenge() { game->TapOrFail(std::string(kBattle) + "/bottom/challengeBtn"); }
    // A bounty with 1 hit point left, fought and killed, and the victory's cards taken: the hand-over to the
    // board has just run.
    void Kill(int id) {
        // With 1 hit point saved, the first hit of a role with power ends the fight. The board
        // must already be open, as EnterFight taps its poster.
        game->SetSavedInt("wanted_" + std::to_string(id) + "_hp", 1);
        EnterFight(id);
        TapChallenge();
        // Polls for up to 6 s, because the kill comes only after the strike gap, the lunge and the
        // pause before the result.
        for (int i = 0; i < 60 && !Open("Canvas/victoryPanel(Clone)"); ++i) game->RunSeconds(0.1);
        ASSERT_TRUE(Open("Canvas/victoryPanel(Clone)"));
        game->RunSeconds(3);
        game->TapOrFail("Canvas/victoryPanel(Clone)");
        game->RunSeconds(1);
        game->TapOrFail("Canvas/rewardPanel(Clone)/confrim");
        // Kept short on purpose: a caller that times the board's animation counts from this
        // hand-over.
        game->RunSeconds(0.1);
        ASSERT_FALSE(battle().IsOpen());
    }
    std::vector<int> TeamIds() {
        std::vector<int> ids;
        // A card without a role gives -1, so an empty place shows up in the comparison instead of
        // being dereferenced.
        for (RoleItem* card : battle().player) ids.push_back(card->bbr ? card->bbr->id : -1);
        return ids;
    }
    static int PopupCardsShown() {
        int n = 0;
        // The popup can hold more card slots than it uses, so only the active ones are counted.
        for (const auto& slot : View::instance->rewardPanel->cards) n += slot.card->activeSelf() ? 1 : 0;
        return n;
    }
    std::unique_ptr<GameHarness> game;
};

TEST_F(BountyBoard, TheFirstOpeningPinsTheLowestLevelAndACloseMidFightStoresNothing) {
    game->TapOrFail("Canvas/gamePanel(Clone)/wantedBtn");
    game->RunSeconds(1);
    WantedPanel& board = *View::instance->wantedPanel;
    ASSERT_EQ(board.wantedItemList.size(), 10u);
    int colourful = 0;
    for (auto& poster : board.wantedItemList) {
        // Only the lowest level that still has a live boss is in colour. Level 0 has four of the
        // ten bounties, hence four coloured posters and four nails.
        EXPECT_EQ(poster->IsGray(), poster->wanted.level != 0) << poster->wanted.id;
        if (!poster->IsGray()) ++colourful;
    }
    EXPECT_EQ(colourful, 4);
    EXPECT_EQ(board.nailList.size(), 4u) << "one nail per poster of the active level";
    EXPECT_EQ(game->Text(std::string(kBoard) + "/count/Text"), "0/5");

    // Posters are created from the highest id down, so the tenth, at index 9, belongs to bounty 0.
    game->TapOrFail(std::string(kBoard) + "/content/wantedItem(Clone)[9]");
    game->RunSeconds(1);
    game->TapOrFail("Canvas/wantedDetialPanel(Clone)/challengeBtn");
    game->RunSeconds(2.5);
    // The day's count rises when the challenge is accepted, not when the fight is decided, so a
    // fight that is given up still uses one.
    EXPECT_EQ(game->SavedInt("wantedCount"), 1);
    BossBattlePanel& battle = *View::instance->bossBattlePanel;
    ASSERT_TRUE(battle.IsOpen());
    // Calls the handler directly, so it is the fight's own state that refuses the tap and not some
    // node lying over the button.
    battle.OnClick();
    EXPECT_EQ(battle.fight.fill, 0) << "a tap before the challenge does nothing";
    game->TapOrFail(std::string(kBattle) + "/bottom/challengeBtn");
    game->RunSeconds(2);
    EXPECT_TRUE(battle.isBattle());
    game->TapOrFail(std::string(kBattle) + "/closeBtn");
    game->RunSeconds(2);
    EXPECT_FALSE(battle.IsOpen());
    // 0 stands for no stored remainder: the next attempt starts at the full hit points.
    EXPECT_EQ(game->SavedInt("wanted_0_hp"), 0) << "an abandoned fight stores nothing";
    EXPECT_EQ(game->SavedInt("wantedDeath_0"), 0);
}

TEST_F(BountyBoard, TheDetailShowsThePicturesOfTheCardsItPays) {
    struct Case {
        int wanted;
        const char* advanced;  // the picture of the first advanced card, "" for none shown
        const char* normal;
    };
    // Bounty 0 pays cards 30 and 0 (both the first business's), bounty 1 cards 33 and 7.
    for (const Case& c : {Case{0, "card0", "card0"}, Case{1, "card3", "card7"}}) {
        SCOPED_TRACE(c.wanted);
        View::instance->wantedDetialPanel->OpenPanel(Model::instance->wantedDic.at(c.wanted));
        game->RunSeconds(0.5);
        for (auto [path, sprite] :
             {std::pair{"/advance/Image", c.advanced}, std::pair{"/normal/Image", c.normal}}) {
            eng::Node* picture = game->Find(std::string(kDetail) + path);
            ASSERT_TRUE(picture && picture->activeInHierarchy()) << path;
            EXPECT_EQ(picture->GetComponent<eng::Image>()->sprite, battles::AtlasSprite(sprite)) << path;
        }
        EXPECT_EQ(game->Text(std::string(kDetail) + "/advance/Text"), "+1");
        View::instance->wantedDetialPanel->ClosePanel();
        game->RunSeconds(0.5);
    }
    // A bounty that pays no normal card shows no picture in that frame.
    Wanted none = Model::instance->wantedDic.at(0);
    // Only this copy loses its normal card; the row in the game's table stays whole.
    none.card2 = "";
    View::instance->wantedDetialPanel->OpenPanel(none);
    game->RunSeconds(0.5);
    // The frame's text stays and reads +0, while the picture node is switched off rather than
    // removed, so Find still returns it.
    EXPECT_FALSE(game->Find(std::string(kDetail) + "/normal/Image")->activeSelf());
    EXPECT_EQ(game->Text(std::string(kDetail) + "/normal/Text"), "+0");
}

TEST_F(BountyBoard, ARestartAfterAClearedLevelShowsTheNextOneAndANewDayClearsTheCounter) {
    // The four bounties of level 0 are dead, so that level is left out altogether. Bounty 5 is
    // dead in the level that follows, which keeps its poster on the board but turns it gray.
    for (int id = 0; id < 4; ++id) game->SetSavedInt("wantedDeath_" + std::to_string(id), 1);
    game->SetSavedInt("wantedDeath_5", 1);
    game->SetSavedInt("wantedCount", 4);
    game->SetSavedString("wantedTime", "2000/1/1");
    game->Restart();
    ASSERT_TRUE(game->RunToGameScene());
    game->RunSeconds(0.5);
    game->TapOrFail("Canvas/gamePanel(Clone)/wantedBtn");
    game->RunSeconds(1);
    WantedPanel& board = *View::instance->wantedPanel;
    ASSERT_EQ(board.wantedItemList.size(), 6u) << "level 0 is cleared: no posters";
    EXPECT_EQ(board.wantedItemList.back()->wanted.id, 4);
    for (auto& poster : board.wantedItemList) {
        const bool active = poster->wanted.level == 1;
        EXPECT_EQ(poster->IsGray(), !active || poster->wanted.id == 5) << poster->wanted.id;
    }
    // Dead bounty 5 keeps its nail too: posters 4, 5 and 6 make up the active level.
    EXPECT_EQ(board.nailList.size(), 3u);
    EXPECT_EQ(game->SavedInt("wantedCount"), 0) << "another day";
    EXPECT_EQ(game->Text(std::string(kBoard) + "/count/Text"), "0/5");
}

// The day's challenges count on the game's day: a clock set back does not open the limit again, a new date
// does.
TEST_F(BountyBoard, TheDailyLimitHoldsWithTheClockMovedBack) {
    // Restarts the game at the given date and time with the save carried over.
    const auto startAt = [this](const eng::DateTime& when) {
        game->Pause();
        game->SetClock(when);
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
        // The offline window can come up after a jump of the clock and would take the taps meant
        // for the board.
        if (game->Find("Canvas/offlinePanel(Clone)")) game->TapOrFail("Canvas/offlinePanel(Clone)/closeBtn");
    };
    // Whether a challenge of bounty 0 is accepted; an accepted fight is left at once.
    const auto challenge = [this]() -> bool {
        OpenBoard();
        if (!game->harness().Tap(Poster(0)->rect.get())) return false;
        game->RunSeconds(1);
        game->Tap(std::string(kDetail) + "/challengeBtn");  // the grey cover of a spent day may take it
        game->RunSeconds(2.5);
        // A refused challenge leaves the detail window open, an accepted one the battle. Each is
        // closed with its own button, so both ways end on the board, which is closed in turn to
        // let the next call open it again.
        const bool accepted = battle().IsOpen();
        if (accepted) {
            game->TapOrFail(std::string(kBattle) + "/closeBtn");
        } else {
            game->TapOrFail(std::string(kDetail) + "/closeBtn");
        }
        game->RunSeconds(1.5);
        game->TapOrFail(std::string(kBoard) + "/closeBtn");
        game->RunSeconds(1);
        return accepted;
    };
    startAt({2027, 1, 10, 10, 0, 0});
    // Read from the table, so the test holds for another daily limit as well.
    const int limit = Model::instance->GlobalInt("wantedDailyTimes");
    game->SetSavedInt("wantedCount", limit - 1);
    // The stored date has to match the clock. With another date the count would be cleared first,
    // and the challenge would not be the day's last.
    game->SetSavedString("wantedTime", "2027/1/10");
    EXPECT_TRUE(challenge()) << "the last challenge of the day";
    EXPECT_EQ(game->SavedInt("wantedCount"), limit);
    struct Step {
        const char* what;
        eng::DateTime start;
        bool accepted;
    };
    // The order matters, because each step goes on from the save of the one before. If the day
    // back stored its earlier date, the third step would look like a new day and open the limit
    // again.
    const Step steps[] = {
        {"the same day", {2027, 1, 10, 11, 0, 0}, false},
        {"a day back", {2027, 1, 9, 11, 0, 0}, false},
        {"forward to the same date", {2027, 1, 10, 12, 0, 0}, false},
        {"the next date", {2027, 1, 11, 9, 0, 0}, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        startAt(st.start);
        EXPECT_EQ(challenge(), st.accepted);
        // A refused challenge leaves the count at the limit. On the new date it is cleared to 0
        // and the accepted challenge makes it 1.
        EXPECT_EQ(game->SavedInt("wantedCount"), st.accepted ? 1 : limit);
    }
    EXPECT_EQ(game->SavedString("wantedTime"), "2027/1/11");
}

// A victory's cards are owned from the moment its window opens, with the diamonds and the kill: a quit
// before the window takes its tap loses none of them, and the close shows them without paying them again.
TEST_F(BountyBoard, AVictoryOwnsItsCardsAtOnceSoAQuitInItsWindowLosesNoneAndNothingIsPaidTwice) {
    const auto owned = [] {
        int n = 0;
        // Sums the number held of each card, so a second copy of a card already owned counts as
        // well.
        for (const auto& entry : Model::instance->havePropList) n += entry[1];
        return n;
    };
    // Goes as far as the victory window and leaves it untouched, so that the caller decides
    // between quitting and tapping it.
    const auto winTo = [this](int id) {
        game->SetSavedInt("wanted_" + std::to_string(id) + "_hp", 1);
        OpenBoard();
        EnterFight(id);
        TapChallenge();
        for (int i = 0; i < 60 && !Open("Canvas/victoryPanel(Clone)"); ++i) game->RunSeconds(0.1);
        ASSERT_TRUE(Open("Canvas/victoryPanel(Clone)"));
    };
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit in the victory window" : "the window tapped through");
        // Both passes run on the same save. The first kills bounty 0, so the second needs another
        // live bounty of the level.
        const int id = quit ? 0 : 1;
        // Taken anew in each pass, since the first pass leaves its cards and diamonds in the save.
        const int cardsBefore = owned();
        const int diamondsBefore = game->SavedInt("diamond");
        winTo(id);
        // Read while the window is open, before the restart in the quitting pass.
        const int won = static_cast<int>(View::instance->victoryPanel->cards.size());
        ASSERT_GT(won, 0) << "a bounty pays cards";
        const int gems = Model::instance->wantedDic.at(id).award.at(0);
        EXPECT_EQ(owned(), cardsBefore + won) << "owned as the window opens";
        EXPECT_EQ(game->SavedInt("diamond"), diamondsBefore + gems);
        if (quit) {
            game->Restart();
            ASSERT_TRUE(game->RunToGameScene());
            game->RunSeconds(0.5);
        } else {
            game->RunSeconds(3);
            game->TapOrFail("Canvas/victoryPanel(Clone)");
            game->RunSeconds(1);
            EXPECT_EQ(PopupCardsShown(), won) << "the popup shows the cards";
            game->TapOrFail("Canvas/rewardPanel(Clone)/confrim");
            game->RunSeconds(0.1);
            EXPECT_FALSE(battle().IsOpen());
        }
        // The same total has to hold on both ways: the restart must find the cards saved, and the
        // popup must not add them a second time.
        EXPECT_EQ(owned(), cardsBefore + won) << "each card once";
        EXPECT_EQ(game->SavedInt("diamond"), diamondsBefore + gems);
        EXPECT_EQ(game->SavedInt("wantedDeath_" + std::to_string(id)), 1);
    }
}

TEST_F(BountyBoard, KillsStampTheirPosterAndTheLevelsLastKillBringsTheNextLevel) {
    OpenBoard();
    // References to the nodes themselves, because the posters leave the board's list when the
    // level is cleared while their nodes are still falling.
    std::vector<eng::Ref<eng::Node>> levelZero;
    std::vector<float> restingY;
    for (int id = 0; id < 4; ++id) {
        levelZero.push_back(Poster(id)->rect);
        restingY.push_back(Poster(id)->rect->anchoredPosition.y);
    }

    // Three kills leave a live boss in the level: each stamps its own poster only, nothing falls.
    for (int id : {1, 0, 2}) {
        Kill(id);
        game->RunSeconds(2.5);
        EXPECT_EQ(game->SavedInt("wantedDeath_" + std::to_string(id)), 1);
        ASSERT_EQ(board().wantedItemList.size(), 10u) << "after bounty " << id;
        for (int other = 0; other < 4; ++other) {
            WantedItem& poster = *Poster(other);
            const bool dead = game->SavedInt("wantedDeath_" + std::to_string(other)) == 1;
            EXPECT_EQ(poster.IsGray(), dead) << other;
            // The stamp is shown by its scale, 1 on a dead bounty and 0 on a live one.
            EXPECT_EQ(poster.death->localScale.x, dead ? 1.f : 0.f) << other;
            EXPECT_EQ(poster.rect->anchoredPosition.y, restingY[other]) << other;
        }
        EXPECT_EQ(board().nailList.size(), 4u);
    }
    EXPECT_EQ(game->SavedInt("wantedCompleteCount"), 3);

    // The last kill: the level's posters fall, the next level lights up 1.7 s after the hand-over.
    Kill(3);
    // The list drops the four posters of level 0 as soon as the board takes over, before their
    // fall is finished.
    EXPECT_EQ(board().wantedItemList.size(), 6u);
    // Kill ends 0.1 s after the hand-over, so this checks at about 1.3 s, before the level lights
    // up. The next wait brings it to about 2.8 s, when the change is complete.
    game->RunSeconds(1.2);
    for (int id = 4; id < 7; ++id) EXPECT_TRUE(Poster(id)->IsGray()) << "not lit yet: " << id;
    game->RunSeconds(1.5);
    for (size_t i = 0; i < levelZero.size(); ++i)
        EXPECT_FLOAT_EQ(levelZero[i]->anchoredPosition.y, restingY[i] - 1500) << "fallen: " << i;
    for (auto& poster : board().wantedItemList) {
        const bool active = poster->wanted.level == 1;
        EXPECT_EQ(poster->IsGray(), !active) << poster->wanted.id;
    }
    ASSERT_EQ(board().nailList.size(), 3u) << "one nail for each poster of level 1";
    for (size_t i = 0; i < 3; ++i) {
        eng::Node* nail = board().nailList[i].get();
        EXPECT_TRUE(nail->activeSelf());
        EXPECT_FLOAT_EQ(nail->localScale.x, 1.f);
        // Nails follow the posters from the highest id down: nail 0 belongs to poster 6, nail 1 to
        // poster 5 and nail 2 to poster 4.
        const eng::Vec3 at = Poster(6 - static_cast<int>(i))->rect->position();
        EXPECT_NEAR(nail->position().x, at.x, 1e-3f);
        EXPECT_NEAR(nail->position().y, at.y, 1e-3f);
    }

    // Reopened in the same run, level 1 stays active and a level-1 bounty starts at its full hit points.
    game->TapOrFail(std::string(kBoard) + "/closeBtn");
    game->RunSeconds(1);
    OpenBoard();
    EXPECT_EQ(board().nailList.size(), 3u);
    ASSERT_TRUE(game->harness().Tap(Poster(4)->rect.get()));
    game->RunSeconds(1);
    // Taken from the table, so the text shows that nothing of the earlier fights reduced this
    // bounty.
    const std::string full = std::to_string(Model::instance->wantedDic.at(4).hp);
    EXPECT_EQ(game->Text(std::string(kDetail) + "/slider/Text"), full + "/" + full);
}

TEST_F(BountyBoard, APosterAboveIdNineKeepsTheTemplateLayoutAndDoesNotSwing) {
    // Every bounty of the shipped table is dead; an eleventh row on a new level is the only poster.
    Prepare(
        {30, 30, 30, 30, 30, 0, 0, 0, 0, 0},
        [this] {
            // With these ten dead and no further row, the board would have no posters at all.
            for (int id = 0; id < 10; ++id) game->SetSavedInt("wantedDeath_" + std::to_string(id), 1);
        },
        [](Model& model) {
            // Copied from row 9 so that every other field is filled in. The higher level puts the
            // new bounty on a level of its own, the only one with a live boss.
            Wanted extra = model.wantedDic.at(9);
            extra.id = 10;
            extra.level = extra.level + 1;
            extra.hp = 1000;
            model.wantedDic[10] = extra;
        });
    ASSERT_EQ(board().wantedItemList.size(), 1u);
    WantedItem& poster = *board().wantedItemList[0];
    ASSERT_EQ(poster.wanted.id, 10);
    // A fresh copy of the template under the same parent serves as the reference, so that the
    // local positions can be compared directly.
    eng::Node* model = eng::Templates::Instantiate(WantedItem::kTemplate, board().content.get());
    auto same = [model](eng::Node* n) {
        EXPECT_EQ(n->pivot.x, model->pivot.x);
        EXPECT_EQ(n->pivot.y, model->pivot.y);
        EXPECT_EQ(n->localPosition().x, model->localPosition().x);
        EXPECT_EQ(n->localPosition().y, model->localPosition().y);
        EXPECT_EQ(n->localScale.x, model->localScale.x);
        EXPECT_EQ(n->localRotation, model->localRotation);
        EXPECT_EQ(n->GetComponent<eng::Shadow>()->effectDistance.x,
                  model->GetComponent<eng::Shadow>()->effectDistance.x);
    };
    same(poster.rect.get());
    OpenBoard();
    EXPECT_FALSE(poster.IsGray());
    EXPECT_EQ(board().nailList.size(), 1u);
    // A poster that swings would have left the template's rotation by now, so the second
    // comparison shows that it hangs still.
    game->RunSeconds(0.2);
    same(poster.rect.get());
    // The copy hangs in the board's content like a poster, so it goes before the tap below can
    // meet it.
    eng::Destroy(model);
    // It is a bounty like any other.
    ASSERT_TRUE(game->harness().Tap(poster.rect.get()));
    game->RunSeconds(1);
    EXPECT_EQ(game->Text(std::string(kDetail) + "/slider/Text"), "1000/1000");
}

TEST_F(BountyBoard, TheBossStrikesEveryThreeSecondsAndADefeatKeepsTheRemainder) {
    // A bounty the team cannot beat in one fight.
    Model::instance->wantedDic.at(0).hp = 2000000000;
    // Both the table and the stored remainder are raised, so the fight starts at this value.
    // 2000000000 still fits in an int.
    game->SetSavedInt("wanted_0_hp", 2000000000);
    OpenBoard();
    EnterFight(0);
    ASSERT_EQ(battle().player.size(), 5u);
    TapChallenge();
    // (seconds since the challenge, live cards)
    const std::vector<std::pair<double, size_t>> table = {{2.9, 5}, {3.1, 4}, {5.9, 4},  {6.1, 3},
                                                          {8.9, 3}, {9.1, 2}, {11.9, 2}, {12.1, 1}};
    double t = 0;
    for (const auto& [at, live] : table) {
        // The times count from the challenge, so only the difference to the previous entry is run.
        game->RunSeconds(at - t);
        t = at;
        EXPECT_EQ(battle().player.size(), live) << at << " s";
    }
    // One role is left at 12.1 s and goes on striking until it falls at 15 s, so the stored
    // remainder must end up lower than this.
    const int left = battle().boss->bbr->baseValue;
    EXPECT_LT(left, 2000000000) << "the team struck";
    game->RunSeconds(15.1 - t);
    EXPECT_EQ(battle().player.size(), 0u);
    EXPECT_FALSE(battle().isBattle());
    battle().OnClick();
    EXPECT_EQ(battle().fight.fill, 0) << "a tap after the decision does nothing";
    // The result opens half a second after the fight is decided; the rest is margin.
    game->RunSeconds(0.6);
    EXPECT_TRUE(Open("Canvas/defeatPanel(Clone)"));
    EXPECT_EQ(game->SavedInt("wanted_0_hp"), battle().boss->bbr->baseValue);
    EXPECT_LT(game->SavedInt("wanted_0_hp"), left);
    EXPECT_EQ(game->SavedInt("wantedDeath_0"), 0);
    game->RunSeconds(3);
    game->TapOrFail("Canvas/defeatPanel(Clone)");
    game->RunSeconds(1);
    EXPECT_FALSE(battle().IsOpen());
    EXPECT_TRUE(Open(kBoard));
}

TEST_F(BountyBoard, AClosingInTheHalfSecondBeforeTheResultShowsAndStoresNothing) {
    struct Case {
        const char* what;
        std::array<int, 10> levels;
        int storedHp;  // "wanted_0_hp" before the fight, and after it
    };
    // The first case ends with the team's first hit. In the second a single role of level 1 faces
    // the full hit points and is wiped out by the first strike.
    const Case cases[] = {
        {"a kill", {30, 30, 30, 30, 30, 0, 0, 0, 0, 0}, 1},
        {"a defeat", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.levels);
        game->SetSavedInt("wanted_0_hp", c.storedHp);
        const int diamonds = game->SavedInt("diamond");
        OpenBoard();
        EnterFight(0);
        TapChallenge();
        // Goes frame by frame to stop right after the decision, since a coarser wait could run
        // past the half second in which the window is closed.
        for (int i = 0; i < 900 && battle().isBattle(); ++i) game->Step();
        ASSERT_FALSE(battle().isBattle()) << "decided";
        game->TapOrFail(std::string(kBattle) + "/closeBtn");
        // Longer than the half second, so a result that was still pending after the closing would
        // have shown itself by now.
        game->RunSeconds(1.5);
        EXPECT_FALSE(Open("Canvas/victoryPanel(Clone)"));
        EXPECT_FALSE(Open("Canvas/defeatPanel(Clone)"));
        EXPECT_EQ(game->SavedInt("wanted_0_hp"), c.storedHp);
        EXPECT_EQ(game->SavedInt("wantedDeath_0"), 0);
        EXPECT_EQ(game->SavedInt("wantedCompleteCount"), 0);
        EXPECT_EQ(game->SavedInt("diamond"), diamonds);
        EXPECT_TRUE(Open(kBoard));
        game->TapOrFail(std::string(kBoard) + "/closeBtn");
        game->RunSeconds(1);
    }
}

TEST_F(BountyBoard, AutoPlacementBringsRestrainingRolesFromTheBenchButKeepsSlotZero) {
    // Bounty 0's boss is restrained by businesses 4 and 9.
    struct Case {
        const char* what;
        std::array<int, 10> levels;
        std::vector<int> sorted, placed, bench;
    };
    // Teams are sorted strongest first. In the first case 4 and 9 are the weakest and sit on the
    // bench; they take the last two places, and 5 and 3 go to the bench. In the second, 9 already
    // leads, so only 4 comes in, for 5 in the last place. Slot 0 stays the same in both.
    const Case cases[] = {
        {"both restrainers on the bench",
         {30, 30, 30, 30, 1, 30, 30, 30, 30, 1},
         {8, 7, 6, 5, 3},
         {8, 7, 6, 4, 9},
         {2, 1, 0, 3, 5}},
        {"the strongest restrains",
         {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
         {9, 8, 7, 6, 5},
         {9, 8, 7, 6, 4},
         {5, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.levels);
        OpenBoard();
        EnterFight(0);
        ASSERT_EQ(TeamIds(), c.sorted);
        game->TapOrFail(std::string(kBattle) + "/bottom/autoBtn");
        game->RunSeconds(0.2);
        EXPECT_EQ(TeamIds(), c.placed);
        std::vector<int> bench;
        for (GridDrag* slot : battle().grids) bench.push_back(slot->bbr ? slot->bbr->id : -1);
        EXPECT_EQ(bench, c.bench);
        // CheckRestrain returns 0 for a role that restrains the boss, which on these teams must be
        // 4 and 9 and no other.
        for (RoleItem* card : battle().player)
            EXPECT_EQ(battle().CheckRestrain(*card->bbr) == 0, card->bbr->id == 4 || card->bbr->id == 9);
        game->TapOrFail(std::string(kBattle) + "/closeBtn");
        game->RunSeconds(1);
    }
}

TEST_F(BountyBoard, DragsSwapRolesBetweenBenchAndTeamButNotInTheRoleList) {
    // Seven open businesses fill the five cards and leave two roles on the bench to drag from.
    Prepare({30, 30, 30, 30, 30, 30, 30, 0, 0, 0});
    OpenBoard();
    EnterFight(0);
    // A copy, so it keeps the sorted order even if a drag were to change the battle's own list.
    const auto order = battle().bbrList;
    ASSERT_EQ(order.size(), 7u);
    auto benchRole = battle().grids[0]->bbr;
    auto cardRole = battle().player[2]->bbr;
    ASSERT_TRUE(benchRole && cardRole);
    const std::string battleRoot(kBattle);
    ASSERT_TRUE(game->harness().Drag(battleRoot + "/bottom/roleBg/slot_0",
                                     battleRoot + "/center/bg/playerContent/card_2"));
    game->RunSeconds(0.3);
    // The card, its grid and its skeleton each keep track of the role, so a swap has to change
    // them together, and the bench slot must receive the role that was replaced.
    EXPECT_EQ(battle().player[2]->bbr, benchRole);
    EXPECT_EQ(battle().roleItemGrids[2]->bbr, benchRole);
    EXPECT_EQ(battle().grids[0]->bbr, cardRole);
    EXPECT_EQ(battle().playerSkeleton[2]->skeletonDataName(),
              Model::instance->profitDic.at(benchRole->id).skeleton);

    // Read again after the first drag. Two cards of the team now change places without the bench
    // being involved.
    auto first = battle().player[0]->bbr, second = battle().player[1]->bbr;
    ASSERT_TRUE(game->harness().Drag(battleRoot + "/center/bg/playerContent/card_0",
                                     battleRoot + "/center/bg/playerContent/card_1"));
    game->RunSeconds(0.3);
    EXPECT_EQ(battle().player[0]->bbr, second);
    EXPECT_EQ(battle().player[1]->bbr, first);
    EXPECT_EQ(battle().bbrList, order) << "the victory figures follow the sorted list";
}

TEST_F(BountyBoard, OneOpenBusinessFightsAloneAndTheScreenLetsGo) {
    Prepare({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    OpenBoard();
    EnterFight(0);
    ASSERT_EQ(battle().player.size(), 1u);
    int shown = 0;
    // The content also holds the cards that have no role, so the active ones are counted rather
    // than the children.
    for (int i = 0; i < battle().playerContent->childCount(); ++i)
        if (battle().playerContent->child(i)->activeSelf()) ++shown;
    EXPECT_EQ(shown, 1) << "cards without a role stay out";
    TapChallenge();
    // The single role falls at 3 s and the result follows half a second later, which leaves 0.2 s
    // of margin.
    game->RunSeconds(3.7);
    EXPECT_TRUE(Open("Canvas/defeatPanel(Clone)"));
    const int left = game->SavedInt("wanted_0_hp");
    // Bounty 0 starts at 20000, so a remainder strictly between 0 and that shows that the role did
    // strike before it fell.
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 20000);
    game->RunSeconds(3);
    game->TapOrFail("Canvas/defeatPanel(Clone)");
    game->RunSeconds(1);
    EXPECT_FALSE(battle().IsOpen());
    // The board takes taps again and the next attempt starts from the remainder.
    ASSERT_TRUE(game->harness().Tap(Poster(0)->rect.get()));
    game->RunSeconds(1);
    // The stored remainder stands over the full value, so the loss did not lower the bounty's
    // maximum.
    EXPECT_EQ(game->Text(std::string(kDetail) + "/slider/Text"), std::to_string(left) + "/20000");
}

}  // namespace
