/*
 * Parses allow lists from strings, asks them about findings filled in by hand, and compares the
 * error text of malformed lines word for word. No scene or engine is needed, because a finding is
 * just a rule, a path and, for covers, the path of the other element. Allows also counts uses on
 * the entry that matched, so the counts checked at the end of the first test depend on the calls
 * made before them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/probe/LayoutAllowList.h"

namespace {

using eng::LayoutAllowError;
using eng::LayoutAllowList;
using eng::LayoutFinding;

TEST(LayoutAllowList, MatchesByRuleAndWholePathWithStars) {
    const LayoutAllowList list = LayoutAllowList::Parse(
        "# intended\n"
        "offscreen | Canvas/guide(Clone)/frame* | the frame reaches past the edges on purpose\n"
        "\n"
        "cover | */finger | the finger points at what it lights  # trailing comment\n"
        "cover | Canvas/panel/* under Canvas/promptBanner(Clone)* | a banner shows for a moment\n"
        "offscreen@templates | Canvas/battle(Clone)/card_* | the cards wait off the screen until a fight\n",
        "allow.txt");
    ASSERT_EQ(list.entries().size(), 4u);
    struct Case {
        LayoutFinding::Rule rule;
        const char* path;
        bool allowed;
        const char* other = "";
    } cases[] = {
        {LayoutFinding::Rule::Offscreen, "Canvas/guide(Clone)/frameTop", true},
        {LayoutFinding::Rule::Offscreen, "Canvas/guide(Clone)/frame", true},
        {LayoutFinding::Rule::Cover, "Canvas/guide(Clone)/frameTop", false},  // another rule
        {LayoutFinding::Rule::Offscreen, "Canvas/guide(Clone)/tip/frameTop", false},
        {LayoutFinding::Rule::Offscreen, "Canvas/x/guide(Clone)/frame", false},  // the whole path
        {LayoutFinding::Rule::Cover, "Canvas/guide(Clone)/finger", true},
        {LayoutFinding::Rule::Cover, "Canvas/guide(Clone)/finger/label", false},
        {LayoutFinding::Rule::Cover, "Canvas/panel/list/label", true, "Canvas/promptBanner(Clone)/bg"},
        {LayoutFinding::Rule::Cover, "Canvas/panel/list/label", false, "Canvas/panel/icon"},
    };
    for (const Case& c : cases) {
        LayoutFinding f;
        f.rule = c.rule;
        f.path = c.path;
        f.other = c.other;
        EXPECT_EQ(list.Allows(f), c.allowed) << c.path << " under " << c.other;
    }
    // An entry with "@templates" applies only when the caller passes that same word; passing none
    // is not a wildcard.
    LayoutFinding card;
    card.rule = LayoutFinding::Rule::Offscreen;
    card.path = "Canvas/battle(Clone)/card_0";
    EXPECT_TRUE(list.Allows(card, "templates"));
    EXPECT_FALSE(list.Allows(card, "scripts"));
    EXPECT_FALSE(list.Allows(card));
    // The two allowed frame paths give 2 and the one allowed finger gives 1; refused findings add
    // nothing.
    EXPECT_EQ(list.entries()[0].uses, 2);
    EXPECT_EQ(list.entries()[1].uses, 1);
}

TEST(LayoutAllowList, MalformedLinesNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"\ncover | a\n", "allow.txt:2: expected \"RULE | PATH | REASON\""},
        {"covers | a | b\n", "allow.txt:1: no rule is named \"covers\""},
        {"cover |  | b\n", "allow.txt:1: the path is empty"},
        {"cover | a |   # no reason\n", "allow.txt:1: the entry gives no reason"},
        {"cover | a under  | b\n", "allow.txt:1: nothing follows \"under\""},
        {"cover@ | a | b\n", "allow.txt:1: nothing follows \"@\""},
    };
    for (const auto& c : cases) {
        try {
            LayoutAllowList::Parse(c.text, "allow.txt");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LayoutAllowError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_THROW(LayoutAllowList::Load("/nonexistent/allow.txt"), LayoutAllowError);
}

}  // namespace
