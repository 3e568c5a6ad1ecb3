// Each rule of the layout check on a small scene that shows its fault, beside the same scene mended.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Utf.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/probe/LayoutCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;
using Rule = LayoutFinding::Rule;

// Every character is one em wide; lines break between any two characters.
class EmMetrics final : public TextMetrics {
  public:
    // Wraps greedily: seven characters at 40 px in 260 px give six (240 px) and then one. The
    // first character of a line goes in however wide it is, so a box narrower than one character
    // gets no empty line. A maxWidth of 0 or less turns wrapping off.
    Block Measure(const std::vector<std::string>& runs, int px, float maxWidth) override {
        std::string all;
        for (auto& r : runs) all += r;
        Block b;
        b.lineSkip = px * 1.25f;
        b.fontHeight = px * 1.2f;
        Line line;
        for (char32_t c : utf::Decode(all)) {
            if (c == U'\n' || (maxWidth > 0 && line.width + px > maxWidth && !line.text.empty())) {
                b.lines.push_back(line);
                line = {};
                if (c == U'\n') continue;
            }
            line.text += utf::Encode(std::u32string(1, c));
            line.width += px;
        }
        b.lines.push_back(line);
        return b;
    }
};

// Painted rectangles over a base colour, in screen pixels.
class PaintedBackdrop final : public Backdrop {
  public:
    Color base;
    std::vector<std::pair<ScreenRect, Color>> rects;
    int width() const override { return Screen::width(); }
    int height() const override { return Screen::height(); }
    // Later rectangles hide earlier ones. The edges x1 and y1 are left out, so rectangles that
    // share an edge do not both claim its pixels.
    Color Pixel(int x, int y) const override {
        Color c = base;
        for (auto& [r, col] : rects)
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) c = col;
        return c;
    }
};

class LayoutCheckTest : public ::testing::Test {
  protected:
    // Screen holds static state that outlives a test, so it is reset here and in the destructor.
    // The callback fills canvas, which the test bodies use straight away, so LoadScene has to come
    // last.
    LayoutCheckTest() {
        Screen::Reset();
        engine.RegisterScene(0, "ui", [this](Scene& s) {
            canvas = s.CreateNode("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<CanvasScaler>();
        });
        engine.LoadScene(0);
    }
    ~LayoutCheckTest() override { Screen::Reset(); }

  public:
    // Canvas point (x, y) is screen point (x + 540, y + 960).
    Node* Box(Node* parent, const std::string& name, Vec2 at, Vec2 size) {
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = at;
        n->sizeDelta = size;
        return n;
    }
    // The node builders are public because the Cover cases call them through a LayoutCheckTest&,
    // which C++ does not allow for protected members from inside a derived test class.
    Image* AddImage(Node* parent, const std::string& name, Vec2 at, Vec2 size, Color c = Color::White()) {
        auto* img = Box(parent, name, at, size)->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Text* AddText(Node* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& s,
                  int fontSize, Color c = Color::Black()) {
        auto* t = Box(parent, name, at, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->color = c;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }

  protected:
    std::vector<LayoutFinding> Check(const Backdrop* backdrop = nullptr) {
        engine.Step(1.0f / 60);
        LayoutCheck::Options o;
        o.metrics = &metrics;
        o.backdrop = backdrop;
        return LayoutCheck::Run(o);
    }
    static std::string Rules(const std::vector<LayoutFinding>& fs) {
        std::string s;
        for (auto& f : fs) s += f.Describe() + "\n";
        return s;
    }
    static int Count(const std::vector<LayoutFinding>& fs, Rule r, const std::string& path) {
        int n = 0;
        for (auto& f : fs) n += f.rule == r && f.path == path;
        return n;
    }

    Engine engine;
    Node* canvas = nullptr;
    EmMetrics metrics;
};

TEST_F(LayoutCheckTest, FitFindsCutWrappedAndOrphanedTexts) {
    // The seven-character caption is 280 px wide at 40 px. In 170 px it breaks into four and
    // three, which is fine. At 260x50 it is too tall and also leaves one character alone, yet a
    // single finding is expected, the one about lines. At 300 px it fits on one line and only the
    // height fails.
    struct Case {
        const char* text;
        int fontSize;
        Vec2 size;
        bool fault;
        const char* says;
    } cases[] = {
        {"金币", 40, {200, 50}, false, ""},
        {"今日次数已用尽", 40, {260, 50}, true, "takes 2 line(s)"},        // a one-line caption that wraps
        {"今日次数已用尽", 40, {170, 100}, false, ""},                     // two lines of four and three
        {"今日次数已用尽", 40, {260, 100}, true, "last character alone"},  // six, then one alone
        {"今日次数已用尽", 40, {300, 30}, true, "takes 1 line(s), 40 px, in a 30 px high"},
        {"一\n二\n三", 30, {100, 80}, true, "takes 3 line(s)"},
        {"宽", 40, {20, 60}, true, "40 px wide in a 20 px wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.size.x) + "x" +
                     std::to_string(c.size.y));
        Node* holder = canvas->CreateChild("holder");
        AddText(holder, "label", {0, 0}, c.size, c.text, c.fontSize);
        const auto fs = Check();
        ASSERT_EQ(Count(fs, Rule::Fit, "Canvas/holder/label"), c.fault ? 1 : 0) << Rules(fs);
        if (c.fault) {
            EXPECT_NE(fs[0].Describe().find(c.says), std::string::npos) << fs[0].Describe();
        }
        // The holder has to be gone before the next case makes another with the same path; the
        // extra step lets Destroy take effect.
        Destroy(holder);
        engine.Step(1.0f / 60);
    }
}

TEST_F(LayoutCheckTest, CoverCountsOnlyVisibleElementsDrawnAfterTheText) {
    struct Case {
        const char* label;
        std::function<void(LayoutCheckTest&, Node*)> build;
        bool fault;
    } cases[] = {
        {"an icon over half the word",
         [](LayoutCheckTest& t, Node* h) {
             // The label's four characters are 160 px wide and span x -80 to 80; the icon spans
             // -80 to 0, half of them.
             t.AddImage(h, "icon", {-40, 0}, {80, 80});
         },
         true},
        {"a text over the word (a rank drawn on a medal's number)",
         [](LayoutCheckTest& t, Node* h) {
             t.AddText(h, "rank", {0, 0}, {80, 60}, "28", 40);
         },
         true},
        {"an icon over a corner (5%)",
         [](LayoutCheckTest& t, Node* h) {
             // Spans x -82 to -74, so it touches just the first 6 px of the text.
             t.AddImage(h, "icon", {-78, 0}, {8, 40});
         },
         false},
        {"an invisible tap area",
         [](LayoutCheckTest& t, Node* h) {
             t.AddImage(h, "tap", {0, 0}, {300, 100}, Color::Clear());
         },
         false},
        {"a translucent highlight over all of it",
         [](LayoutCheckTest& t, Node* h) {
             t.AddImage(h, "glow", {0, 0}, {300, 100}, {1, 1, 0, 0.4f});
         },
         false},
        {"a window's dimmed backdrop over the whole screen",
         [](LayoutCheckTest& t, Node* h) {
             // Lies over the whole text, but at alpha 0.6 the text still shows through, so it is
             // no cover.
             t.AddImage(h, "dim", {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
         },
         false},
        {"the icon under a canvas group at alpha 0",
         [](LayoutCheckTest& t, Node* h) {
             Image* icon = t.AddImage(h, "icon", {-40, 0}, {80, 80});
             icon->node()->AddComponent<CanvasGroup>()->alpha = 0;
         },
         false},
        {"a sliced frame round the label, its middle open",
         [](LayoutCheckTest& t, Node* h) {
             Image* frame = t.AddImage(h, "frame", {0, 0}, {400, 200});
             frame->type = Image::Type::Sliced;
             auto sprite = std::make_shared<Sprite>();
             // A border of 30 leaves an opening of 340x140, ample for the 160x40 text.
             sprite->border = {30, 30, 30, 30};
             frame->sprite = sprite;
         },
         false},
        {"the same frame so small its border crosses the label",
         [](LayoutCheckTest& t, Node* h) {
             Image* frame = t.AddImage(h, "frame", {0, 0}, {200, 80});
             frame->type = Image::Type::Sliced;
             auto sprite = std::make_shared<Sprite>();
             // Here the opening is only 140x20, so of the text's 6400 square px the border hides
             // 3600, over half.
             sprite->border = {30, 30, 30, 30};
             frame->sprite = sprite;
         },
         true},
        {"a window opened over the whole label",
         [](LayoutCheckTest& t, Node* h) {
             // Hides the text entirely, which is expected of a window above another; a text hidden
             // in part is the fault.
             t.AddImage(h, "window", {0, 0}, {1000, 900});
         },
         false},
        {"a filled bar drawn to its first tenth",
         [](LayoutCheckTest& t, Node* h) {
             Image* bar = t.AddImage(h, "bar", {0, 0}, {400, 200});
             bar->type = Image::Type::Filled;
             // Only the drawn part counts: a tenth of the bar along either axis stays clear of the
             // text in its middle.
             bar->fillAmount = 0.1f;
         },
         false},
        {"the icon at scale 0",
         [](LayoutCheckTest& t, Node* h) {
             t.AddImage(h, "icon", {-40, 0}, {80, 80})->node()->localScale = {0, 0, 1};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Node* holder = canvas->CreateChild("holder");
        AddImage(holder, "backdrop", {0, 0}, {400, 200});  // drawn before: the text's own backdrop
        AddText(holder, "label", {0, 0}, {200, 60}, "金币金币", 40);
        // Built after the label, so its nodes are drawn on top; built earlier they would lie
        // behind it like the backdrop.
        c.build(*this, holder);
        const auto fs = Check();
        EXPECT_EQ(Count(fs, Rule::Cover, "Canvas/holder/label"), c.fault ? 1 : 0) << Rules(fs);
        Destroy(holder);
        engine.Step(1.0f / 60);
    }
}

TEST_F(LayoutCheckTest, OffscreenFindsTextsAndVisibleButtonsPastTheEdges) {
    AddText(canvas, "inside", {0, 0}, {200, 60}, "金币", 40);
    // The drawn text is measured, not its 200 px box: 80 px centred on screen x 0 span -40 to 40,
    // so half is off the screen.
    AddText(canvas, "pastLeft", {-540, 0}, {200, 60}, "公主", 40);  // centred on the left edge
    // Spans canvas y 910 to 990, 30 px past the edge at 960.
    Image* shown = AddImage(canvas, "button", {0, 950}, {200, 80});
    shown->node()->AddComponent<Button>();
    Image* tapArea = AddImage(canvas, "tapArea", {0, 0}, {1200, 2000}, Color::Clear());
    tapArea->node()->AddComponent<Button>();
    Node* closed = Box(canvas, "closedPanel", {0, 0}, {100, 100});
    // Scale 0 hides everything below the panel, so the text at x 900, past the edge at 540, does
    // not count.
    closed->localScale = {0, 0, 1};
    AddText(closed, "far", {900, 0}, {200, 60}, "关闭", 40);
    const auto fs = Check();
    EXPECT_EQ(Count(fs, Rule::Offscreen, "Canvas/pastLeft"), 1) << Rules(fs);
    EXPECT_EQ(Count(fs, Rule::Offscreen, "Canvas/button"), 1) << Rules(fs);
    EXPECT_EQ(fs.size(), 2u) << Rules(fs);
    EXPECT_NE(Rules(fs).find(
                  "pastLeft [-40,940 .. 40,980] past screen [0,0 .. 1080,1920]: \"公主\" 50% off the screen"),
              std::string::npos)
        << Rules(fs);
}

TEST_F(LayoutCheckTest, SpillFindsScrollContentOutsideAnUnmaskedViewport) {
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "unmasked");
        Node* view = Box(canvas, "list", {0, 0}, {400, 300});
        auto* scroll = view->AddComponent<ScrollRect>();
        if (masked) view->AddComponent<RectMask>();
        Node* content = Box(view, "content", {0, 0}, {400, 1000});
        // Anchor and pivot at the top centre hang the content from the view's upper edge, so it
        // runs from y 150 down to -850.
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        scroll->SetContent(content);
        // Row i is centred at y 100 - 100i and is 90 high. The view ends at -150: row 2 reaches
        // -145 and is inside, row 3 begins at -155, so rows 3 to 9 lie outside, seven in all.
        for (int i = 0; i < 10; ++i) {
            Node* row =
                AddImage(content, "row" + std::to_string(i), {0, -50 - 100.0f * i}, {380, 90})->node();
            row->anchorMin = row->anchorMax = {0.5f, 1};
        }
        const auto fs = Check();
        EXPECT_EQ(Count(fs, Rule::Spill, "Canvas/list"), masked ? 0 : 1) << Rules(fs);
        if (!masked) {
            EXPECT_NE(Rules(fs).find("7 element(s)"), std::string::npos) << Rules(fs);
        }
        Destroy(view);
        engine.Step(1.0f / 60);
    }
}

TEST_F(LayoutCheckTest, ContrastComparesTheTextWithThePixelsBehindIt) {
    const Color cream{1, 0.95f, 0.82f}, purple{0.8f, 0.65f, 1}, brown{0.35f, 0.2f, 0.1f};
    // Ink at alpha 0.2 mixes mostly with the cream, so even a dark colour fails when faded. In the
    // coloured-word case the base ink is fine and one run is pale, so each run has to be judged by
    // its own colour.
    struct Case {
        const char* label;
        Color ink;
        const char* text;
        bool fault;
        bool panel = true;  // the cream panel is drawn behind the text
        bool shadow = false;
    } cases[] = {
        {"white on cream", Color::White(), "说明", true},
        {"light purple on cream", purple, "掉率提升", true},
        {"dark brown on cream", brown, "说明", false},
        {"dark brown faded to a fifth", {0.35f, 0.2f, 0.1f, 0.2f}, "说明", true},
        {"a pale coloured word inside dark text", brown, "掉率<color=#FFFFFF>提升</color>", true},
        {"white over nothing drawn (a part shown alone)", Color::White(), "说明", false, false},
        {"white with a dark shadow on cream", Color::White(), "说明", false, true, true},
    };
    PaintedBackdrop backdrop;
    backdrop.base = {0, 0, 0.4f};
    // This is where a 400x200 panel at canvas (0, 0) lands on the screen: x 340 to 740, y 860 to
    // 1060. It has to change together with the panel below, as these painted pixels stand in for
    // the drawn picture.
    backdrop.rects.push_back({{340, 860, 740, 1060}, cream});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Node* holder = canvas->CreateChild("holder");
        // Without the panel the backdrop is still cream here, yet white text must pass: the rule
        // needs an element behind the text before it judges the pixels.
        if (c.panel) AddImage(holder, "panel", {0, 0}, {400, 200}, cream);
        Text* t = AddText(holder, "label", {0, 0}, {300, 60}, c.text, 40, c.ink);
        if (c.shadow) t->node()->AddComponent<Shadow>()->effectColor = {0.2f, 0.1f, 0, 0.9f};
        const auto fs = Check(&backdrop);
        EXPECT_EQ(Count(fs, Rule::Contrast, "Canvas/holder/label"), c.fault ? 1 : 0) << Rules(fs);
        Destroy(holder);
        engine.Step(1.0f / 60);
    }
    // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio the WCAG contrast formula gives.
    EXPECT_NEAR(LayoutCheck::ContrastRatio(Color::White(), Color::Black()), 21, 0.01);
}

}  // namespace
