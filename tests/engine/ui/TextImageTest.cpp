// Images (fill amount, native size, materials) and rich-text colour tags.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Text.h"

using namespace eng;
using uitest::UiTestScene;

// Checks how images clamp their fill, take a sprite's size and share materials, and how colour
// tags in text become coloured runs. The fill test and the closing text checks work on bare
// components with no node, while the size test needs a scene because a stretched rect depends on
// its parent. The parser cases run from a table, each giving the expected runs and the same text
// without its tags.
TEST(Image, FillAmountIsClamped) {
    Image img;
    struct Case {
        float set, read;
    };
    for (Case c : {Case{0.3f, 0.3f}, Case{1.7f, 1}, Case{-0.2f, 0}, Case{1, 1}, Case{0, 0}}) {
        img.fillAmount = c.set;  // a tween writes the field
        EXPECT_FLOAT_EQ(img.FillAmountClamped(), c.read);
        img.SetFillAmount(c.set);  // code stepping it stores the clamped value
        EXPECT_FLOAT_EQ(img.fillAmount, c.read);
    }
    // Taps adding 0.05 each never push it past full.
    img.SetFillAmount(0.98f);
    // 0.98 + 0.05 = 1.03 is stored as 1, so the next step starts from 1 again; unclamped, three
    // steps would reach 1.13.
    for (int i = 0; i < 3; ++i) img.SetFillAmount(img.fillAmount + 0.05f);
    EXPECT_FLOAT_EQ(img.fillAmount, 1);
}

TEST(Image, NativeSizeAndMaterials) {
    UiTestScene t;
    Node* n = t.AddImage(t.canvasNode, "logo", {0, 0}, {10, 10});
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};  // stretched: native size must still be exact
    auto* img = n->GetComponent<Image>();
    img->SetNativeSize();  // no sprite: unchanged
    // With stretched anchors sizeDelta adds to the parent's size: 1080 + 10 by 1920 + 10.
    EXPECT_EQ(n->RectSize(), (Vec2{1090, 1930}));
    auto sprite = std::make_shared<Sprite>();
    sprite->w = 320;
    sprite->h = 128;
    img->sprite = sprite;
    img->SetNativeSize();
    EXPECT_EQ(n->RectSize(), (Vec2{320, 128}));

    EXPECT_EQ(img->materialForRendering(), Graphic::DefaultMaterial());
    auto gray = std::make_shared<Material>("UIGray", "gray");
    img->material = gray;
    EXPECT_EQ(img->materialForRendering(), gray);
    // A copy shares the material (the grey material is one shared asset).
    Node* copy = Instantiate(*n, t.canvasNode);
    // Shared pointers compare by address, so an equal but separate Material would fail here.
    EXPECT_EQ(copy->GetComponent<Image>()->material, gray);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, sprite);
}

TEST(Text, RichTextColourTags) {
    const Color base = Color::White();
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    struct Case {
        const char* text;
        std::vector<Text::Run> runs;
        const char* stripped;
    };
    // A closing tag returns to the enclosing colour, so z is red again after the green y. Eight
    // hex digits carry alpha: 80 is 128, about 0.502. Tags that don't parse stay as visible text,
    // and empty input gives no runs.
    const std::vector<Case> cases = {
        {"plain", {{"plain", base}}, "plain"},
        {"a<color=#FF0000>b</color>c", {{"a", base}, {"b", red}, {"c", base}}, "abc"},
        {"<color=#ff0000>x<color=#00FF00>y</color>z</color>", {{"x", red}, {"y", green}, {"z", red}}, "xyz"},
        {"<color=#FF000080>h</color>", {{"h", Color{1, 0, 0, 128 / 255.0f}}}, "h"},
        {"<color=#FF0000>open to the end", {{"open to the end", red}}, "open to the end"},
        {"stray </color> kept", {{"stray </color> kept", base}}, "stray </color> kept"},
        {"<color=bad>x</color>", {{"<color=bad>x</color>", base}}, "<color=bad>x</color>"},
        {"离开了\n<color=red>03:00:11</color>", {{"离开了\n", base}, {"03:00:11", red}}, "离开了\n03:00:11"},
        {"<color=lime>y</color>", {{"y", green}}, "y"},
        {"金币<color=#FF0000>+100</color>", {{"金币", base}, {"+100", red}}, "金币+100"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = Text::ParseRichText(c.text, base);
        // Must be fatal: the loop below indexes c.runs by the parsed count.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4);
            // The tolerance is well under one 8-bit step (1/255, about 0.0039), so an alpha off by
            // one fails.
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4);
        }
        EXPECT_EQ(Text::StripRichText(c.text), c.stripped);
    }
    Text t;
    t.text = "<color=#FF0000>9</color>";
    EXPECT_EQ(t.DisplayText(), "9");
    // With rich text off the tags are shown literally.
    t.richText = false;
    EXPECT_EQ(t.DisplayText(), t.text);
}
