// The card reveal played as a player does: dealt, turned one by one or all at once, collected into the
// counter.
#include <utility>
#include <vector>

#include "ChestsGame.h"
#include "battles/BattleHooks.h"

namespace {

using CardReveal = ChestsGame;
// The distance between neighbouring columns and rows of cards. Places are measured from the middle
// of the layout with y pointing up, so a half step means an even number of cards or rows around
// the centre.
constexpr float W = 300, H = 425;

// Each row of the table lists the places in dealing order. Most counts fill rows from the top
// left, but three cards start with the middle one. With eight cards, card 6 opens a last row of
// two at (-150, -425).
TEST(RevealLayout, PlacesEveryCountFromOneToTwelve) {
    const std::vector<std::pair<int, std::vector<eng::Vec2>>> cases = {
        {1, {{0, 0}}},
        {2, {{-W / 2, 0}, {W / 2, 0}}},
        {3, {{0, 0}, {-W, 0}, {W, 0}}},
        {4, {{-W, H}, {W, H}, {-W, -H}, {W, -H}}},
        {5, {{-W, H}, {W, H}, {0, 0}, {-W, -H}, {W, -H}}},
        {6, {{-W, H / 2}, {0, H / 2}, {W, H / 2}, {-W, -H / 2}, {0, -H / 2}, {W, -H / 2}}},
        {7, {{-W, H}, {0, H}, {W, H}, {-W, 0}, {0, 0}, {W, 0}, {0, -H}}},
        {8, {{-W, H}, {0, H}, {W, H}, {-W, 0}, {0, 0}, {W, 0}, {-W / 2, -H}, {W / 2, -H}}},
        {9, {{-W, H}, {0, H}, {W, H}, {-W, 0}, {0, 0}, {W, 0}, {-W, -H}, {0, -H}, {W, -H}}},
        {10,
         {{-W, 1.5f * H},
          {0, 1.5f * H},
          {W, 1.5f * H},
          {-W, H / 2},
          {0, H / 2},
          {W, H / 2},
          {-W, -H / 2},
          {0, -H / 2},
          {W, -H / 2},
          {0, -1.5f * H}}},
        {12,
         {{-W, 1.5f * H},
          {0, 1.5f * H},
          {W, 1.5f * H},
          {-W, H / 2},
          {0, H / 2},
          {W, H / 2},
          {-W, -H / 2},
          {0, -H / 2},
          {W, -H / 2},
          {-W, -1.5f * H},
          {0, -1.5f * H},
          {W, -1.5f * H}}},
    };
    for (const auto& [count, places] : cases) {
        for (int k = 0; k < count; ++k) {
            const eng::Vec2 at = TreasureChestShowResultPanel::LayoutPosition(count, k);
            EXPECT_FLOAT_EQ(at.x, places[static_cast<size_t>(k)].x) << count << " cards, card " << k;
            EXPECT_FLOAT_EQ(at.y, places[static_cast<size_t>(k)].y) << count << " cards, card " << k;
        }
        // From ten cards on the layout has four rows and is shrunk to 0.8 as a whole; the places
        // themselves stay at full spacing.
        EXPECT_FLOAT_EQ(TreasureChestShowResultPanel::LayoutScale(count), count >= 10 ? 0.8f : 1.f) << count;
    }
    // Eleven is not in the table. Its last card has index 10 and sits at (150, -637.5), the right
    // half of a pair.
    const eng::Vec2 last = TreasureChestShowResultPanel::LayoutPosition(11, 10);
    EXPECT_FLOAT_EQ(last.x, W / 2) << "eleven cards end on a centred pair";
    EXPECT_FLOAT_EQ(last.y, -1.5f * H);
}

// Follows a list reveal from start to close. The overload decides who grants: a list of strings
// adds the cards to the owned ones, while a list of ints, used for chests, only shows cards that
// are already owned.
TEST_F(CardReveal, AListRevealGrantsFirstThenDealsTurnsAndCollectsIntoTheCounter) {
    const int before = OwnedTotal();
    const int owned0 = Owned(0);
    // Card 0 is in the list twice, so it must be granted twice.
    Reveal().OpenPanel(std::vector<std::string>{"0", "0", "1", "2", "3"});
    EXPECT_EQ(Owned(0), owned0 + 2) << "granted before any motion";
    EXPECT_EQ(OwnedTotal(), before + 5);
    // The counter starts at the number owned before the reveal, although the cards are already
    // granted, so that it can climb as they are collected.
    EXPECT_EQ(game->Text(std::string(kReveal) + "/propBtn/countText"), std::to_string(before));
    EXPECT_EQ(Card(0).root->localScale.x, 0) << "not dealt yet";
    EXPECT_FALSE(View::instance->AnyPanelOpen()) << "the reveal is not an open panel";

    // By now all five cards have to be at rest in their places and ready to be turned.
    game->RunSeconds(0.3);
    for (int k = 0; k < 5; ++k) {
        const eng::Vec2 place = TreasureChestShowResultPanel::LayoutPosition(5, k);
        EXPECT_FLOAT_EQ(Card(k).root->anchoredPosition.x, place.x) << k;
        EXPECT_FLOAT_EQ(Card(k).root->anchoredPosition.y, place.y) << k;
        EXPECT_TRUE(Card(k).canTouch) << k;
    }
    EXPECT_EQ(Reveal().btn->localScale.x, 1) << "the open-all button is shown";
    EXPECT_FALSE(Reveal().treasureChestImg->activeSelf()) << "a list reveal shows no chest";

    // The background is inert until every card is turned.
    for (int k = 0; k < 4; ++k) game->TapOrFail(CardPath(k) + "/backCard");
    // The wait lets the four turns finish, so the tap beside is ignored because of the fifth card
    // and not because of a turn still in motion.
    game->RunSeconds(1.2);
    TapBeside();
    game->RunSeconds(1);
    EXPECT_EQ(Card(0).root->localScale.x, 1) << "nothing collected with a card face down";
    EXPECT_FALSE(Reveal().desText->activeSelf());
    game->TapOrFail(CardPath(4) + "/backCard");
    // The text appears with the last tap, before that card has finished turning.
    EXPECT_TRUE(Reveal().desText->activeSelf());
    EXPECT_FALSE(Card(4).canTouch) << "a card turns once";
    game->RunSeconds(1.2);

    TapBeside();
    // Long enough for the first card to arrive but not the second, so the counter is caught after
    // exactly one step.
    game->RunSeconds(0.35);
    EXPECT_EQ(Reveal().propBtn->localScale.x > 0, true) << "the counter shows while the cards fly in";
    EXPECT_EQ(Reveal().propCount, before + 1) << "one step per collected card";
    game->RunSeconds(2);
    EXPECT_EQ(Reveal().propCount, before + 5);
    EXPECT_EQ(game->Text(std::string(kReveal) + "/propBtn/countText"), std::to_string(before + 5));
    EXPECT_EQ(Reveal().transform->localScale.x, 0) << "closed after the last card";
    EXPECT_EQ(Reveal().propBtn->localScale.x, 0);
    // The list is emptied at the close, so the next reveal does not start with these cards.
    EXPECT_TRUE(Reveal().showProps.empty());
    EXPECT_EQ(OwnedTotal(), before + 5) << "collecting grants nothing more";

    // Turned one by one, the open-all button stays, also through a following chest opening.
    EXPECT_EQ(Reveal().btn->localScale.x, 1);
    const int ownedNow = OwnedTotal();
    Reveal().OpenPanel(std::vector<int>{1, 2});
    EXPECT_EQ(OwnedTotal(), ownedNow) << "a chest reveal grants nothing";
    EXPECT_TRUE(Reveal().treasureChestImg->activeSelf());
    EXPECT_EQ(Reveal().btn->localScale.x, 1);
    // A chest's cards are already in the total, so the counter starts two lower and reaches
    // ownedNow once both are collected.
    EXPECT_EQ(game->Text(std::string(kReveal) + "/propBtn/countText"), std::to_string(ownedNow - 2));
}

// The chest entry plays its opening before it deals, so the times below are longer than in a list
// reveal. The hand-over counter is a local captured by reference in a static callback; the
// fixture's TearDown clears that callback.
TEST_F(CardReveal, TheChestDropsShakesAndFlashesBeforeTheDealAndOpenAllCollectsAtOnce) {
    int handOvers = 0;
    TreasureChestShowResultPanel::bossHandOver = [&] { ++handOvers; };
    const int before = OwnedTotal();
    Reveal().OpenPanel(std::vector<int>{0, 1, 2, 3});
    eng::Node* chest = Reveal().treasureChestImg.get();
    EXPECT_GT(chest->anchoredPosition.y, 0) << "the chest starts above the screen";
    // Looks at the chest after its drop and before the flash, when the cards must still be at
    // scale 0.
    game->RunSeconds(0.6);
    EXPECT_NEAR(chest->anchoredPosition.y, TreasureChestShowResultPanel::kChestRestY, 25)
        << "it has dropped in";
    EXPECT_EQ(Card(0).root->localScale.x, 0) << "no card before the flash";
    game->RunSeconds(2.5);
    EXPECT_FALSE(chest->activeSelf()) << "the flash hides the chest";
    for (int k = 0; k < 4; ++k) {
        const eng::Vec2 place = TreasureChestShowResultPanel::LayoutPosition(4, k);
        EXPECT_FLOAT_EQ(Card(k).root->anchoredPosition.x, place.x) << k;
        EXPECT_FLOAT_EQ(Card(k).root->anchoredPosition.y, place.y) << k;
    }
    EXPECT_EQ(OwnedTotal(), before);

    // Opening all makes the background ready at once. The tap beside follows with no time run in
    // between, and it must already start the collection.
    game->TapOrFail(std::string(kReveal) + "/btn");
    EXPECT_EQ(Reveal().btn->localScale.x, 0);
    EXPECT_TRUE(Reveal().canTouch);
    EXPECT_TRUE(Reveal().desText->activeSelf());
    TapBeside();
    game->RunSeconds(0.3);
    // The collection is under way here but not over. The callback must come once, at the end, and
    // not with the tap.
    EXPECT_EQ(handOvers, 0) << "the hand-over waits for the last card";
    game->RunSeconds(2);
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(Reveal().transform->localScale.x, 0);
    // The four cards were owned before the reveal, so the counter climbs from before - 4 to
    // before.
    EXPECT_EQ(Reveal().propCount, before) << "the counter ends at the cards owned";
}

TEST_F(CardReveal, ARareCardGlowsTwinklesAndItsLightGoesAtTheClose) {
    const int rare = CardOfQuality(1);
    // CardOfQuality gives -1 when it finds no match, which must not be handed on as a card id.
    ASSERT_GE(rare, 0) << "Data/item has a rare card";
    Reveal().OpenPanel(std::vector<std::string>{std::to_string(rare)});
    game->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Card(0).root->anchoredPosition.x, 0);
    game->TapOrFail(CardPath(0) + "/backCard");
    // Caught between the tap and the turn: the glow is already visible while the effect on the
    // face is still off. The longer wait below then covers the turn itself.
    game->RunSeconds(0.2);
    EXPECT_GT(Card(0).lightCard->color.a, 0) << "the glow comes up before the turn";
    EXPECT_FALSE(Card(0).effCard->activeSelf());
    game->RunSeconds(1.5);
    EXPECT_TRUE(Card(0).effCard->activeSelf());
    ASSERT_TRUE(Card(0).lightEff) << "the purple light sits on the card";
    // A missing sprite is compared as an empty name, so it fails the check instead of being
    // dereferenced.
    EXPECT_EQ(Card(0).faceCard->sprite ? Card(0).faceCard->sprite->name : "", "紫色卡框");
    // One star above scale 0 is enough, because the stars need not all be visible at the moment of
    // the check.
    bool twinkling = false;
    for (int s = 0; s < 3; ++s)
        twinkling = twinkling || Card(0).starImg[static_cast<size_t>(s)]->localScale.x > 0;
    EXPECT_TRUE(twinkling);

    TapBeside();
    game->RunSeconds(2);
    EXPECT_FALSE(Card(0).lightEff) << "destroyed at the close";
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Card(0).starImg[static_cast<size_t>(s)]->localScale.x, 0) << s;
    // A second look after another second: a twinkle still running could have raised the star again
    // since the close.
    game->RunSeconds(1);
    EXPECT_EQ(Card(0).starImg[0]->localScale.x, 0) << "the stars stopped twinkling";
}

// Grants and reveals in two separate steps, as a victory does. Although the ids are strings, this
// way in must not grant them again, unlike OpenPanel with a list of strings.
TEST_F(CardReveal, ABattleVictoryHandsItsCardsToTheListEntry) {
    const int before = OwnedTotal();
    // The victory grants them as its window opens; the reveal only shows them.
    BattleHooks::GrantCards({"0", "1", "2", "3"});
    BattleHooks::OpenCardReveal({"0", "1", "2", "3"});
    EXPECT_EQ(OwnedTotal(), before + 4) << "shown, not granted twice";
    EXPECT_EQ(Reveal().transform->localScale.x, 1);
    EXPECT_FALSE(Reveal().treasureChestImg->activeSelf());
    // The total is already before + 4, so the counter is set back by the four cards about to be
    // shown.
    EXPECT_EQ(Reveal().propCount, before);
}

TEST_F(CardReveal, EmptyOversizedAndBadRevealsAreMadeSafe) {
    int handOvers = 0;
    TreasureChestShowResultPanel::bossHandOver = [&] { ++handOvers; };

    // No card: over at once, hand-over included.
    Reveal().OpenPanel(std::vector<std::string>{});
    // No time has run yet, so the hand-over must happen within the call. Whoever waits for it is
    // then not left waiting by an empty reveal.
    EXPECT_EQ(handOvers, 1);
    game->RunSeconds(1);
    EXPECT_EQ(Reveal().transform->localScale.x, 0);

    // A bad id anywhere: nothing is granted.
    const int before = OwnedTotal();
    // The expected error has to be announced before the call that logs it.
    game->ExpectErrors("is not a card id");
    // The bad id stands between two good ones. Card 3 not being granted shows that the whole list
    // is checked before anything is given.
    Reveal().OpenPanel(std::vector<std::string>{"3", "x", "5"});
    EXPECT_EQ(OwnedTotal(), before);
    EXPECT_EQ(handOvers, 2);
    game->ExpectErrors("is not a card id");
    // This id is a number but belongs to no card, so reading it as a number is not a sufficient
    // check.
    Reveal().OpenPanel(std::vector<std::string>{"3", "99999"});
    EXPECT_EQ(OwnedTotal(), before);
    EXPECT_EQ(handOvers, 3);

    // Thirteen: all owned, twelve dealt, the counter ends at the total.
    game->ExpectErrors("13 cards handed in");
    // One more than the layout can place. All thirteen are granted, but only twelve are dealt, at
    // the small scale.
    std::vector<std::string> thirteen(13, "0");
    Reveal().OpenPanel(thirteen);
    EXPECT_EQ(OwnedTotal(), before + 13);
    EXPECT_EQ(Reveal().maxCount, 12);
    game->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Reveal().itemCanvasRT->localScale.x, 0.8f);
    game->TapOrFail(std::string(kReveal) + "/btn");
    TapBeside();
    game->RunSeconds(3);
    // Twelve cards fly in, yet the counter must end at before + 13, so the card that was not dealt
    // has to be counted without a flight of its own.
    EXPECT_EQ(Reveal().propCount, before + 13);
    EXPECT_EQ(Reveal().transform->localScale.x, 0);
    // The empty list, the two bad lists and this one each hand over once, which makes four.
    EXPECT_EQ(handOvers, 4);
}

}  // namespace
