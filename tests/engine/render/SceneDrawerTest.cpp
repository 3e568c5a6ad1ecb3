// Draws small scenes offscreen at the device's 1080 x 1920 and reads pixels back. The canvas has no scaler,
// so one canvas unit is one pixel and canvas (0, 0) is the screen's centre (540, 960 from the top).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/SkeletonFigure.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/DrawnLayout.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Spotlight.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// One pixel's channels as signed ints from 0 to 255, so Near can subtract them without unsigned
// wrap-around. The pixel's top byte is dropped.
struct Rgb {
    int r, g, b;
};

// Gives each test a new engine whose one scene holds one canvas, and an offscreen renderer. A test
// builds nodes under canvas, calls Draw, then reads the frame with At (one point), Count (a
// rectangle) or Snapshot (a copy that outlives the next Draw).
class SceneDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(IDLE_ASSETS_DIR);
        // Screen is reset through a static call, so its state is shared by the tests: it is reset
        // before the engine is built and again after it is destroyed.
        Screen::Reset();
        engine_ = std::make_unique<Engine>();
        // The builder stores its node through the captured this, so canvas stays null until the
        // scene is built.
        engine_->RegisterScene(0, "Test", [this](Scene& s) {
            canvas = s.CreateNode("Canvas");
            canvas->AddComponent<Canvas>();
        });
        engine_->LoadScene(0);
        renderer = &engine_->Service<Renderer>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads a surface
        // that was not opened.
        ASSERT_TRUE(renderer->OpenOffscreen());
    }
    void TearDown() override {
        engine_.reset();
        Screen::Reset();
    }

    // A plain image of a colour, centred at (x, y) in canvas units.
    Image* Box(Node* parent, const char* name, float x, float y, float w, float h, Color c) {
        // The anchors keep their defaults, so sizeDelta is the box's own size: x = 50 with w = 200
        // covers canvas x -50 to 150. The Image is returned so that callers can add a sprite or
        // material, or reach the node.
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = {x, y};
        n->sizeDelta = {w, h};
        auto* img = n->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Node changes show in the surface only after this has run again, so tests that compare two
    // states call it once for each.
    void Draw() {
        engine_->Step(0);
        renderer->DrawNow();
    }
    // Pixel at canvas point (x, y).
    Rgb At(float x, float y) const {
        SDL_Surface* s = renderer->surface();
        // Canvas y grows upwards and surface rows grow downwards, hence the minus: At(-60, 80)
        // reads column 480, row 880. The offsets fit only the 1080 x 1920 surface, and nothing
        // checks bounds, so the point must lie on the screen.
        const int px = static_cast<int>(540 + x), py = static_cast<int>(960 - y);
        // pitch counts bytes and may exceed the width times 4, so the row offset is added to a
        // byte pointer before the cast to 32-bit pixels. Red sits in bits 16 to 23, green in 8 to
        // 15, blue in 0 to 7.
        const Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch)[px];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    // Pixels of the screen rectangle (SDL coordinates) for which pred holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Uint32)>& pred) const {
        SDL_Surface* s = renderer->surface();
        // x1 and y1 are exclusive. The rectangle is cut to the surface, so a part off the screen
        // adds nothing and an empty one gives 0. pred gets the whole 32-bit value, so a test for
        // black has to mask off the top byte.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
                if (pred(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x])) ++n;
        return n;
    }
    // Rows are packed without the pitch's padding, so at the default size pixel (x, y) is element
    // y * 1080 + x, which is how the tests index it.
    std::vector<Uint32> Snapshot() const {
        SDL_Surface* s = renderer->surface();
        std::vector<Uint32> out;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                out.push_back(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x]);
        return out;
    }

    // Owns the engine. The two raw pointers below own nothing: they are filled in SetUp and must
    // not be used once TearDown has reset this.
    std::unique_ptr<Engine> engine_;
    Node* canvas = nullptr;
    Renderer* renderer = nullptr;
};

// The tolerance holds for each channel by itself and is inclusive: with tol = 3, 125 matches 128
// and 124 does not. It absorbs rounding in blending and in turning float colours into bytes.
bool Near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(SceneDrawerTest, DemoTemplateShowsItsArtAndChineseText) {
    ASSERT_TRUE(Resources::Exists("Prefab/Demo/demo")) << "the demo template is part of the assets";
    Node* demo = Templates::Instantiate("Prefab/Demo/demo", canvas);
    // Anchors at opposite corners with a zero sizeDelta stretch the template over the whole
    // canvas.
    demo->anchorMin = {0, 0};
    demo->anchorMax = {1, 1};
    demo->sizeDelta = {0, 0};
    std::vector<Text*> texts;
    demo->GetComponentsInChildren<Text>(texts);
    Text* chinese = nullptr;
    // The bytes are read as unsigned char because plain char may be signed, and a lead byte such
    // as 0xE9 would then be negative and fail the comparison. There is no break, so the last
    // matching text is the one used.
    for (Text* t : texts)
        for (unsigned char ch : t->text)
            if (ch >= 0xE0) chinese = t;  // the lead byte of a 3-byte UTF-8 character (CJK)
    ASSERT_NE(chinese, nullptr) << "the demo shows a Chinese text";
    Draw();
    const std::vector<Uint32> with = Snapshot();
    // The top left pixel stands for the background. More than 100000 of the 2073600 pixels, about
    // 5 percent, have to differ from it.
    const Uint32 first = with.front();
    EXPECT_GT(std::count_if(with.begin(), with.end(), [&](Uint32 p) { return p != first; }), 100000)
        << "the frame is not blank";
    // The label's own pixels: what changes in its rectangle when it is hidden.
    const auto corners = chinese->node()->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, the low and the high end of the rectangle.
    const Vec3 lo = Camera::main()->WorldToScreenPoint(corners[0]),
               hi = Camera::main()->WorldToScreenPoint(corners[2]);
    const int x0 = static_cast<int>(lo.x), x1 = static_cast<int>(hi.x);
    // Screen points have y growing upwards, so both ends are flipped and swap roles: the high
    // corner gives the first row, the low corner the last.
    const int y0 = 1920 - static_cast<int>(hi.y), y1 = 1920 - static_cast<int>(lo.y);
    // Hiding the label and drawing again leaves the art behind it in place, so pixels that differ
    // between the two snapshots come from the label and not from the picture under it.
    chinese->SetEnabled(false);
    Draw();
    const std::vector<Uint32> without = Snapshot();
    int glyphPixels = 0;
    for (int y = std::max(0, y0); y < std::min(1920, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(1080, x1); ++x)
            if (with[y * 1080 + x] != without[y * 1080 + x]) ++glyphPixels;
    // At least 2 percent of the rectangle has to change, which rules out a missing label, but not
    // all of it, which rules out a solid block. The area is that of the uncut rectangle, while the
    // loop above stays on the screen.
    const int area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(glyphPixels, area / 50) << "the Chinese label draws glyphs inside its rectangle";
    EXPECT_LT(glyphPixels, area) << "glyphs, not a filled box";
}

TEST_F(SceneDrawerTest, LaterSiblingsAndOverridingCanvasesDrawOnTop) {
    Box(canvas, "red", 0, 0, 200, 200, {1, 0, 0});
    Box(canvas, "green", 50, 0, 200, 200, {0, 1, 0});
    Node* popup = canvas->CreateChild("popup");
    // A nested canvas with its own sorting order lifts its whole subtree out of sibling order.
    // Without overrideSorting the white box, created later, would cover the blue one.
    auto* c = popup->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 5;
    Box(popup, "blue", -80, 0, 40, 40, {0, 0, 1});
    Box(canvas, "white", -80, 0, 60, 60, Color::White());  // later, but under the sorted popup
    Draw();
    // Each point lies where only the wanted order gives the colour. Red covers x -100 to 100 and
    // green -50 to 150, so x = 20 is in both and shows the later green. White covers -110 to -50
    // and blue -100 to -60, so x = -80 is in both and x = -105 in white alone.
    EXPECT_TRUE(Near(At(-60, 80), {255, 0, 0}));
    EXPECT_TRUE(Near(At(20, 0), {0, 255, 0}));
    EXPECT_TRUE(Near(At(-80, 0), {0, 0, 255}));
    EXPECT_TRUE(Near(At(-105, 0), {255, 255, 255}));
}

TEST_F(SceneDrawerTest, HiddenNodesAndFadedGroupsDrawNothing) {
    // A zero x scale leaves the box no width, although the node is still active. The next box has
    // its full size but an inactive node.
    Box(canvas, "scaled0", 0, 0, 100, 100, {1, 0, 0})->node()->localScale = {0, 1, 1};
    Box(canvas, "inactive", 200, 0, 100, 100, {1, 0, 0})->node()->SetActive(false);
    Image* half = Box(canvas, "half", -200, 0, 100, 100, Color::White());
    half->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    // Black is the cleared background, so it shows that nothing was drawn there. The half-faded
    // white gives 0.5 x 255 = 127.5, hence 128 with a tolerance of 4.
    EXPECT_TRUE(Near(At(0, 0), {0, 0, 0}));
    EXPECT_TRUE(Near(At(200, 0), {0, 0, 0}));
    EXPECT_TRUE(Near(At(-200, 0), {128, 128, 128}, 4)) << "colour x canvas-group alpha";
}

TEST_F(SceneDrawerTest, AButtonThatCannotBePressedDrawsItsImageGreyed) {
    // White boxes on black: 255 as they are, 0.78 x 0.5 x 255 = 99 greyed.
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        Color disabledColor;
        int expected;
    };
    // Either flag alone is enough to grey the button: its own interactable or the one of the group
    // above it. The last row is disabled too, but a white disabledColor multiplies by 1 and leaves
    // 255.
    const Case cases[] = {
        {"pressable", true, true, Button::kDisabledColor, 255},
        {"not interactable", false, true, Button::kDisabledColor, 99},
        {"under a group that takes no taps", true, false, Button::kDisabledColor, 99},
        {"a look of its own", false, true, Color::White(), 255},
    };
    float x = -400;
    // Keeps each case with its x so that all four buttons can be checked in one frame. The
    // pointers go into cases, which outlives this list.
    std::vector<std::pair<const Case*, float>> placed;
    for (const Case& c : cases) {
        Node* holder = canvas->CreateChild(c.name);
        holder->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        Image* img = Box(holder, "btn", x, 0, 120, 120, Color::White());
        auto* button = img->node()->AddComponent<Button>();
        button->interactable = c.interactable;
        button->disabledColor = c.disabledColor;
        // A child of the button, of the same white, shows whether the tint spreads to the nodes
        // below.
        Box(img->node(), "label", 0, 0, 20, 20, Color::White());
        placed.push_back({&c, x});
        // Buttons are 120 wide, so centres at -400, -150, 100 and 350 leave 130 black pixels
        // between neighbours and keep the last one on the screen.
        x += 250;
    }
    Draw();
    for (const auto& [c, at] : placed) {
        SCOPED_TRACE(c->name);
        // 40 right of the centre is inside the button, which reaches 60, and outside the label,
        // which reaches 10. The centre itself belongs to the label.
        EXPECT_TRUE(Near(At(at + 40, 0), {c->expected, c->expected, c->expected}, 4));
        EXPECT_TRUE(Near(At(at, 0), {255, 255, 255})) << "only the button's own image is tinted";
    }
}

TEST_F(SceneDrawerTest, MirroredAndRotatedNodesFollowTheirTransform) {
    // The box covers x -200 to 200. Filled by half from the left it would show -200 to 0, and the
    // negative scale turns that into 0 to 200, so x = 100 is yellow and x = -100 black.
    Image* fill = Box(canvas, "fill", 0, 300, 400, 100, {1, 1, 0});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    fill->fillAmount = 0.5f;
    fill->node()->localScale = {-1, 1, 1};  // the left half now shows on the right
    // Turned by 90 degrees, the 400 x 60 bar covers x -30 to 30 and y -500 to -100. (0, -150) lies
    // only in the turned bar and (150, -300) only in the unturned one.
    Image* bar = Box(canvas, "bar", 0, -300, 400, 60, {0, 1, 1});
    bar->node()->localRotation = 90;
    Draw();
    EXPECT_TRUE(Near(At(100, 300), {255, 255, 0}));
    EXPECT_TRUE(Near(At(-100, 300), {0, 0, 0}));
    EXPECT_TRUE(Near(At(0, -300 + 150), {0, 255, 255}));
    EXPECT_TRUE(Near(At(150, -300), {0, 0, 0}));
}

TEST_F(SceneDrawerTest, RectMaskClipsChildrenToItsRectangle) {
    Node* view = canvas->CreateChild("view");
    view->sizeDelta = {200, 200};
    view->AddComponent<RectMask>();
    // The content reaches 300 from the centre and the mask 100. The two black points below lie
    // inside the content, so only clipping can make them black.
    Box(view, "content", 0, 0, 600, 600, {1, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(0, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(At(95, 95), {255, 0, 0}));
    EXPECT_TRUE(Near(At(150, 0), {0, 0, 0}));
    EXPECT_TRUE(Near(At(0, -200), {0, 0, 0}));
}

// Scaled, mirrored, tinted, faded, half off screen and masked sprites: the fast copies (culled, pre-scaled,
// unblended where opaque) draw what SDL draws from the same rectangles (up to the blend's rounding), and a
// copy wholly off screen is never made. Inside a mask they draw the unmasked picture's pixels exactly where
// SDL's own clipped scaling shifts the picture by up to a texel.
TEST_F(SceneDrawerTest, FastCopiesDrawWhatSdlDraws) {
    SpritePtr gem = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "att_0");
    ASSERT_TRUE(gem);
    struct Case {
        float x, y, w, h;
        Vec3 scale;
        Color color;
    };
    const Case cases[] = {
        {-300, 600, 300, 200, {1, 1, 1}, Color::White()},    // stretched
        {200, 600, 250, 250, {-1, 1, 1}, Color::White()},    // mirrored left to right
        {-300, 200, 200, 300, {1, -1, 1}, {1, 0.5f, 0.2f}},  // upside down, tinted
        {250, 200, 180, 180, {-1, -1, 1}, {1, 1, 1, 0.5f}},  // both, faded
        {-500, -200, 400, 400, {1, 1, 1}, Color::White()},   // half off the left edge
        {0, -2000, 300, 300, {1, 1, 1}, Color::White()},     // wholly below the screen
    };
    for (const Case& c : cases) {
        Image* img = Box(canvas, "gem", c.x, c.y, c.w, c.h, c.color);
        img->sprite = gem;
        img->node()->localScale = c.scale;
    }
    Node* view = canvas->CreateChild("view");
    // The mask's centre (200, -500) is screen (740, 1460), and half its size on either side gives
    // the window used below. The masked sprite covers x 550 to 1050 and y 1270 to 1570 on screen,
    // so it fills the window and would show on all four sides without clipping.
    view->anchoredPosition = {200, -500};
    view->sizeDelta = {200, 200};
    auto* mask = view->AddComponent<RectMask>();
    Box(view, "masked", 60, 40, 500, 300, Color::White())->sprite = gem;
    // Largest difference in any one channel over the half-open rectangle, the top byte included.
    // The index assumes snapshots 1080 wide.
    auto worstDifference = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b, int x0, int y0,
                              int x1, int y1) {
        int worst = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int shift = 0; shift < 32; shift += 8) {
                    const size_t i = static_cast<size_t>(y) * 1080 + x;
                    worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                     static_cast<int>((b[i] >> shift) & 0xFF)));
                }
        return worst;
    };
    // The mask's window on screen: x 640..840, y 1360..1560.
    const int wx0 = 640, wy0 = 1360, wx1 = 840, wy1 = 1560;

    SceneDrawer& drawer = *renderer->drawer();
    // Both references are drawn without fast copies: one with the mask off, to compare inside the
    // window, and one with it on, to compare the rows above the window.
    drawer.fastCopies = false;
    mask->SetEnabled(false);
    Draw();
    const std::vector<Uint32> unmasked = Snapshot();
    mask->SetEnabled(true);
    Draw();
    const std::vector<Uint32> reference = Snapshot();
    drawer.fastCopies = true;
    for (int pass = 0; pass < 2; ++pass) {  // making the scaled copies, then drawing from them
        Draw();
        const std::vector<Uint32> fast = Snapshot();
        // The other sprites end at or above row 1360 or lie wholly off the screen, so the rows
        // above wy0 hold all of them, together with the strip the mask must cut off.
        EXPECT_LE(worstDifference(fast, reference, 0, 0, 1080, wy0), 2) << "pass " << pass;
        EXPECT_LE(worstDifference(fast, unmasked, wx0, wy0, wx1, wy1), 2) << "pass " << pass;
        // Right of the window the unclipped sprite would reach x = 1050. Starting at 842 leaves
        // two pixels for rounding at the mask's edge.
        EXPECT_EQ(Count(wx1 + 2, wy0, 1080, wy1, [](Uint32 p) { return (p & 0xFFFFFF) != 0; }), 0)
            << "clipped";
    }
    // Five of the listed boxes are at least partly on the screen and the masked one makes six. The
    // count also shows that the second pass reused the copies of the first.
    EXPECT_EQ(drawer.scaledCopies().copies(), 6u);
}

// The frame's clear is left out when its first draw copies opaque pixels over the whole screen; anything less
// (a strip uncovered, a fade, a mask) still shows black where the last frame's picture would otherwise stay.
TEST_F(SceneDrawerTest, TheClearIsLeftOutOnlyUnderAnOpaqueCopyOfTheWholeScreen) {
    SpritePtr sky = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "主城背景");
    ASSERT_TRUE(sky);
    struct Case {
        const char* what;
        float x, w, alpha;
        bool masked;
    };
    // Shifted by 40, the picture leaves columns 0 to 39 bare; at 1000 wide it leaves 40 columns on
    // each side. With alpha 0.5 whatever lies underneath shines through, so last frame's pixels
    // would change the result.
    const Case cases[] = {
        {"the whole screen", 0, 1080, 1, false},
        {"a strip at the left uncovered", 40, 1080, 1, false},
        {"narrower than the screen", 0, 1000, 1, false},
        {"faded", 0, 1080, 0.5f, false},
        {"under a mask smaller than the screen", 0, 1080, 1, true},
    };
    SceneDrawer& drawer = *renderer->drawer();
    Node* view = canvas->CreateChild("view");
    view->sizeDelta = {1080, 1920};
    auto* mask = view->AddComponent<RectMask>();
    Image* img = Box(view, "sky", 0, 0, 1080, 1920, Color::White());
    img->sprite = sky;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A picture everywhere first, which a missing clear would leave showing.
        drawer.fastCopies = true;
        // The loop reuses the same nodes, so the mask, sizes, position and colour that the last
        // case changed are all set back before the full picture is drawn.
        mask->SetEnabled(false);
        view->sizeDelta = {1080, 1920};
        img->node()->anchoredPosition = {0, 0};
        img->node()->sizeDelta = {1080, 1920};
        img->color = Color::White();
        Draw();
        mask->SetEnabled(c.masked);
        if (c.masked) view->sizeDelta = {600, 600};
        img->node()->anchoredPosition = {c.x, 0};
        img->node()->sizeDelta = {c.w, 1920};
        img->color = {1, 1, 1, c.alpha};
        Draw();
        const std::vector<Uint32> fast = Snapshot();
        if (c.masked) {
            // Outside the mask's window (x 240..840, y 660..1260 on screen) only black. (Inside, SDL's own
            // clipped scaling shifts the picture, so the reference is no guide there.)
            auto lit = [](Uint32 p) { return (p & 0xFFFFFF) != 0; };
            // Four bands that do not overlap surround the window, each kept two pixels away from
            // its edge. The check after this one makes sure that the window itself is not black,
            // so an empty frame cannot pass.
            EXPECT_EQ(Count(0, 0, 1080, 658, lit) + Count(0, 1262, 1080, 1920, lit) +
                          Count(0, 658, 238, 1262, lit) + Count(842, 658, 1080, 1262, lit),
                      0);
            EXPECT_GT(Count(250, 670, 830, 1250, lit), 0);
            continue;
        }
        // Draws the same scene again without fast copies. A strip or fade that kept the earlier
        // picture would differ from this by far more than the 2 allowed for rounding.
        drawer.fastCopies = false;
        Draw();
        const std::vector<Uint32> reference = Snapshot();
        int worst = 0;
        for (size_t i = 0; i < fast.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((fast[i] >> shift) & 0xFF) -
                                                 static_cast<int>((reference[i] >> shift) & 0xFF)));
        EXPECT_LE(worst, 2);
    }
}

TEST_F(SceneDrawerTest, GrayMaterialDrawsADesaturatedSprite) {
    SpritePtr gem = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "att_0");
    ASSERT_TRUE(gem) << "generated art has the attribute icons";
    Image* colour = Box(canvas, "colour", -200, 0, 128, 128, Color::White());
    colour->sprite = gem;
    Image* gray = Box(canvas, "gray", 200, 0, 128, 128, Color::White());
    gray->sprite = gem;
    // Both boxes share sprite and size and differ only in the material, so the two points read
    // below fall on the same spot of the icon.
    gray->material = MaterialCatalog::Load("Material/UIGray");
    ASSERT_TRUE(gray->material);
    Draw();
    const Rgb c = At(-200, -10), g = At(200, -10);
    EXPECT_GT(c.r - c.b, 40) << "the icon is red";
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Black also has equal channels, so this rules out a gray icon that was not drawn at all.
    EXPECT_GT(g.r, 20);
}

TEST_F(SceneDrawerTest, SpotlightDimsAroundAHoleFromItsParameters) {
    Box(canvas, "white", 0, 0, 1080, 1920, Color::White());
    Image* dim = Box(canvas, "dim", 0, 0, 1080, 1920, {0, 0, 0, 0.5f});
    // The dim is half-transparent black over white, so 128 means dimmed and 255 means inside the
    // hole. The material is edited in place from here on, so each draw has to read its parameters
    // anew.
    dim->material = std::make_shared<Material>("Guide", std::string(spotlight::kShader));
    struct Case {
        int type;
        Vec2 hole;     // a point inside the hole
        Vec2 outside;  // a point outside it
    };
    // The points tell the two shapes apart. (280, 90) is about 294 from the centre, outside the
    // radius of 200 but inside the 300 x 100 half sizes; (0, 110) is inside the radius but above
    // the rectangle.
    const Case cases[] = {{0, {0, 150}, {0, 250}}, {1, {280, 90}, {0, 110}}};
    for (const Case& k : cases) {
        // Radius and half sizes are both set for either type, so only the type decides which of
        // them count.
        dim->material->SetFloat(spotlight::kMaskType, static_cast<float>(k.type));
        dim->material->SetVector(spotlight::kCenter, {0, 0, 0, 0});
        dim->material->SetFloat(spotlight::kRadius, 200);
        dim->material->SetFloat(spotlight::kHalfWidth, 300);
        dim->material->SetFloat(spotlight::kHalfHeight, 100);
        Draw();
        EXPECT_TRUE(Near(At(k.hole.x, k.hole.y), {255, 255, 255})) << "type " << k.type;
        EXPECT_TRUE(Near(At(k.outside.x, k.outside.y), {128, 128, 128}, 4)) << "type " << k.type;
        EXPECT_TRUE(Near(At(500, 900), {128, 128, 128}, 4)) << "type " << k.type;
    }
    // Centre and sizes stay as the loop left them, so the dimmed centre shows that type 2 ignores
    // them.
    dim->material->SetFloat(spotlight::kMaskType, 2);
    Draw();
    EXPECT_TRUE(Near(At(0, 0), {128, 128, 128}, 4)) << "type 2 dims everything";
}

TEST_F(SceneDrawerTest, ARectangleHoleAtAFractionalPlaceLeavesNoBrightSeamInTheDim) {
    Box(canvas, "white", 0, 0, 1080, 1920, Color::White());
    Image* dim = Box(canvas, "dim", 0, 0, 1080, 1920, {0, 0, 0, 0.5f});
    dim->material = std::make_shared<Material>("Guide", std::string(spotlight::kShader));
    dim->material->SetFloat(spotlight::kMaskType, 1);
    dim->material->SetFloat(spotlight::kHalfWidth, 135);
    dim->material->SetFloat(spotlight::kHalfHeight, 75);
    // Centres a little off whole pixels, as the hole's eased values and world round trips give them.
    for (Vec2 c : {Vec2{370, -435.0001f}, Vec2{370.4f, -435.6f}, Vec2{-120.5f, 200.5f}}) {
        dim->material->SetVector(spotlight::kCenter, {c.x, c.y, 0, 0});
        Draw();
        // Every screen row is dimmed at the left edge, beside the hole and above and below it.
        auto bright = [](Uint32 p) { return ((p >> 16) & 0xFF) > 200; };
        // The leftmost hole starts at screen x 284.5, so columns 0 to 39 lie beside the hole in
        // each case and have to be dimmed in all 1920 rows.
        EXPECT_EQ(Count(0, 0, 40, 1920, bright), 0) << c.x << ", " << c.y;
        EXPECT_TRUE(Near(At(c.x, c.y), {255, 255, 255}));
    }
}

TEST_F(SceneDrawerTest, ASpriteWithoutItsTextureIsAMagentaBoxWarnedOnce) {
    auto ghost = std::make_shared<Sprite>();
    ghost->name = "幽灵";
    ghost->texture = "Atlas/none_0.png";
    ghost->w = ghost->h = 64;
    Image* img = Box(canvas, "ghost", 0, 0, 300, 300, Color::White());
    img->sprite = ghost;
    // Starts capturing before the first draw, where the warning is expected. The second draw would
    // log it again if it were not remembered.
    LogCapture log;
    Draw();
    Draw();
    // The box tint is white, so magenta comes from the missing texture and not from the image's
    // colour. The point is 10 pixels inside the corner.
    EXPECT_TRUE(Near(At(-140, -140), {255, 0, 255}));
    int warnings = 0;
    for (const LogEntry& e : log.entries)
        if (e.level == LogLevel::Warning && e.message.find("幽灵") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(SceneDrawerTest, ATextColourChangeReusesTheRasterisedRun) {
    Node* n = canvas->CreateChild("label");
    n->sizeDelta = {600, 100};
    auto* t = n->AddComponent<Text>();
    t->text = "金币<color=#FF0000>加成</color>";
    t->fontSize = 60;
    t->alignment = TextAnchor::MiddleCenter;
    Draw();
    TextCache& cache = renderer->drawer()->text();
    // The counter is read after the first draw, so any run rasterised again by the colour change
    // below would raise it.
    const uint64_t rasterised = cache.rasterised();
    EXPECT_GE(rasterised, 2u) << "two coloured runs";
    // Counts strong red only. The white run fails the green limit, and red at half alpha over
    // black is about 128, below the limit of 200, so the count falls when alpha reaches the tagged
    // run.
    auto reds = [&] {
        return Count(0, 0, 1080, 1920,
                     [](Uint32 p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60; });
    };
    const int redBefore = reds();
    EXPECT_GT(redBefore, 50) << "the tagged run is red";
    t->color = {1, 1, 1, 0.5f};
    Draw();
    EXPECT_EQ(cache.rasterised(), rasterised) << "a colour or alpha change only tints";
    EXPECT_LT(reds(), redBefore) << "alpha reaches the tagged run too";
}

// The layout check on what this backend draws: labels measured in the font, colours read from the frame
// without its texts (a cream panel on a dark top half, so a misread row would see the dark).
TEST_F(SceneDrawerTest, TheLayoutCheckMeasuresWithTheFontAndReadsThePixelsBehindTexts) {
    Box(canvas, "sky", 0, 480, 1080, 960, {0.1f, 0.1f, 0.2f});
    Box(canvas, "panel", 0, -300, 900, 400, {1, 0.95f, 0.82f});
    auto label = [&](const char* name, float y, float w, const char* text, Color c) {
        Node* n = canvas->CreateChild(name);
        n->anchoredPosition = {0, y};
        n->sizeDelta = {w, 60};
        auto* t = n->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;
        t->color = c;
        t->alignment = TextAnchor::MiddleCenter;
    };
    // The first two labels share text and width, so the colour alone brings the first finding. The
    // third has dark ink but seven full-width characters at size 40, about 280 units in a box of
    // 250.
    label("pale", -200, 600, "稀有卡牌掉率提升1倍", {0.85f, 0.7f, 1});
    label("dark", -300, 600, "稀有卡牌掉率提升1倍", {0.3f, 0.15f, 0.05f});
    label("wraps", -400, 250, "今日次数已用尽", {0.3f, 0.15f, 0.05f});
    engine_->Step(0);
    // No Draw has been made in this test yet, so the check cannot rely on a finished frame.
    const std::vector<LayoutFinding> fs = DrawnLayout::Check(*renderer);
    std::string all;
    for (const auto& f : fs) all += f.Describe() + "\n";
    ASSERT_EQ(fs.size(), 2u) << all;
    EXPECT_EQ(fs[0].rule, LayoutFinding::Rule::Contrast) << all;
    EXPECT_EQ(fs[0].path, "Canvas/pale");
    // The panel's colour as bytes: 1, 0.95 and 0.82 times 255 give FF, F2 and D1. Finding it in
    // the report shows that the panel behind the label was read, not the label's own ink.
    EXPECT_NE(all.find("on #FFF2D1"), std::string::npos) << all;
    EXPECT_EQ(fs[1].rule, LayoutFinding::Rule::Fit) << all;
    EXPECT_EQ(fs[1].path, "Canvas/wraps");
    Draw();
    EXPECT_TRUE(Near(At(-440, -300), {255, 242, 209})) << "the texts are drawn again after the check";
    // The dark label's rectangle on screen: 600 x 60 around (540, 1260). The panel's blue is 209
    // and the ink's about 13, so the limit of 100 counts ink only.
    EXPECT_GT(Count(240, 1230, 840, 1290, [](Uint32 p) { return (p & 0xFF) < 100; }), 100)
        << "the dark label is drawn again after the check";
}

TEST_F(SceneDrawerTest, FiguresAndParticlesDraw) {
    Node* f = canvas->CreateChild("figure");
    f->anchoredPosition = {-200, -100};
    auto* fig = f->AddComponent<SkeletonFigure>();
    fig->SetSkeletonData("SkeletonData/Role/role_0");
    fig->SetAnimation(0, "huxi", true);
    Node* p = canvas->CreateChild("sparks");
    p->anchoredPosition = {250, 0};
    auto* fx = p->AddComponent<ParticleEffect>();
    // Awake must not start the effect, because the settings below have to be in place before Play.
    // With no speed and 5 seconds of life, the particles stay at the emitter.
    fx->playOnAwake = false;
    fx->settings.burst = 30;
    fx->settings.speed = {0, 0};
    fx->settings.size = {40, 40};
    fx->settings.lifetime = {5, 5};
    // Seeded before Play, so that the burst's random values are the same in each run.
    Random::Seed(3);
    fx->Play();
    Draw();
    auto lit = [](Uint32 px) { return (px & 0xFFFFFF) != 0; };
    // The figure's origin is at screen (340, 1060), and the area is the 200 x 100 pixels directly
    // above it. The particles are looked for in the 40 x 40 square around their emitter.
    EXPECT_GT(Count(540 - 300, 960, 540 - 100, 960 + 100, lit), 2000) << "the figure stands above its origin";
    EXPECT_GT(Count(540 + 230, 940, 540 + 270, 980, lit), 400) << "particles at the emitter";
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Takes surface coordinates, unlike the fixture's At, whose centre is fixed for 1080 x 1920; the
// test below also draws at half that size. The point must lie on the surface.
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Largest difference of any one byte, the top one included: 0xFF102030 against 0xFF10202A gives 6.
int WorstChannel(Uint32 a, Uint32 b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// A sprite of a shared atlas page: its texture holds its own rectangle (at the scale it is drawn), the page
// it was cut from is freed a few frames later, and the texture goes once it has not been drawn for a while.
TEST_F(SceneDrawerTest, ASpriteHoldsOnlyItsRectangleAtTheScaleShownAndGoesWhenLongUnused) {
    SpritePtr icon = SpriteCatalog::GetAtlasSprite("Atlas/otherSprite", "shop_0");
    ASSERT_TRUE(icon);
    // With an offset of zero the checks of t.x and t.y below could not tell the sprite's rectangle
    // from the page's corner.
    ASSERT_GT(icon->x + icon->y, 0) << "a sprite inside its page, not at its corner";
    Image* img = Box(canvas, "icon", 0, 0, static_cast<float>(icon->w), static_cast<float>(icon->h), Color{});
    img->sprite = icon;
    struct Case {
        int width, height, textureW, textureH;
    };
    std::vector<Uint32> centres;
    // On the full surface the icon is shown at its own size. On the half one it needs half the
    // texels, rounded up, so a width of 101 gives 51.
    for (const Case& c :
         {Case{1080, 1920, icon->w, icon->h}, Case{540, 960, (icon->w + 1) / 2, (icon->h + 1) / 2}}) {
        ASSERT_TRUE(renderer->OpenOffscreen(c.width, c.height));
        Draw();
        // Fetched again in each round, after the surface was reopened, so the reference need not
        // outlive OpenOffscreen. The count is checked before Get, so it reflects what the draw
        // alone made.
        TextureCache& textures = renderer->drawer()->textures();
        EXPECT_EQ(textures.textures(), 1u) << c.width;
        const TextureInfo& t = textures.Get(icon, false);
        ASSERT_NE(t.texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.textureW) << c.width;
        EXPECT_EQ(h, c.textureH) << c.width;
        EXPECT_EQ(t.x, icon->x);
        EXPECT_EQ(t.y, icon->y);
        EXPECT_EQ(textures.decodedPages(), 1u);
        centres.push_back(PixelAt(renderer->surface(), c.width / 2, c.height / 2));
        // Forty more frames let the decoded page go, while the texture stays because the icon is
        // drawn in each of them.
        for (int i = 0; i < 40; ++i) Draw();
        EXPECT_EQ(textures.decodedPages(), 0u) << "the decoded page is freed";
        EXPECT_EQ(textures.textures(), 1u);
        img->node()->SetActive(false);
        // Ends frames without drawing, so the texture only ages: kIdleFrames + 61 calls, 60 more
        // than the idle limit strictly needs.
        for (uint64_t i = 0; i <= TextureCache::kIdleFrames + 60; ++i) textures.EndFrame();
        EXPECT_EQ(textures.textures(), 0u) << "unused for long: destroyed";
        img->node()->SetActive(true);
        Draw();
        EXPECT_EQ(textures.textures(), 1u) << "drawn again: made again";
    }
    // The same picture at either scale: the right rectangle, not a neighbour on the page.
    EXPECT_LE(WorstChannel(centres[0], centres[1]), 12);
    // Two black centres would also pass the comparison above, so one of them has to be lit.
    EXPECT_NE(centres[0] & 0xFFFFFF, 0u) << "the icon is drawn";
}

}  // namespace
}  // namespace eng
