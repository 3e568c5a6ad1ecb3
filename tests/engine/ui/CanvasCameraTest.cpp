// Fitting the canvas to the screen, the canvas-to-world map and the camera's screen <-> world conversions.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Screen.h"

using namespace eng;
using uitest::UiTestScene;

// The canvas size is the screen size divided by a scale factor that follows the width at match 0,
// the height at match 1 and a blend in between.
TEST(CanvasScaler, FitsTheCanvasToTheScreen) {
    struct Case {
        int w, h;
        float match;
        Vec2 canvas;
    };
    // With a 1080x1920 reference, a 1080x2340 screen has ratios 1 and 1.21875. Match 1 gives 1080
    // / 1.21875 = 886.15; match 0.5 takes the geometric mean, about 1.104, giving 978.29 x
    // 2119.62.
    const std::vector<Case> cases = {
        {1080, 1920, 0, {1080, 1920}},      {1440, 2560, 0.5f, {1080, 1920}},  // same aspect: the same canvas
        {1080, 2340, 0, {1080, 2340}},  // tall phone by width: taller canvas
        {1080, 2340, 1, {886.1538f, 1920}}, {1080, 2340, 0.5f, {978.2874f, 2119.6226f}},
        {1536, 2048, 1, {1440, 1920}},  // tablet by height: wider canvas
        {720, 1280, 0, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        UiTestScene t;
        Screen::Set(c.w, c.h, 440);
        t.canvasNode->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // Refits at once, after both the screen and the match value are set, so no frame has to
        // run.
        t.canvasNode->GetComponent<CanvasScaler>()->Apply();
        Vec2 size = t.canvas->size();
        EXPECT_NEAR(size.x, c.canvas.x, 0.01);
        EXPECT_NEAR(size.y, c.canvas.y, 0.01);
        // The canvas always fills the camera's view: its top edge is at world y 5, its right edge at the
        // screen's right edge.
        auto corners = t.canvasNode->GetWorldCorners();
        // Corner 2 is the top right one: its y is checked against the top edge and its x against
        // the right edge of the screen.
        EXPECT_NEAR(corners[2].y, 5, 1e-4);
        EXPECT_NEAR(Camera::main()->WorldToScreenPoint(corners[2]).x, c.w, 0.05);
    }
}

TEST(CanvasScaler, NonPositiveReferenceIsAnError) {
    UiTestScene t;
    auto* s = t.canvasNode->GetComponent<CanvasScaler>();
    s->referenceResolution = {0, 1920};
    LogCapture cap;
    // A zero reference width allows no width ratio, so the scaler logs an error and falls back to
    // 1 instead of throwing. A zero screen width is refused with an exception.
    EXPECT_FLOAT_EQ(s->ScaleFactor(), 1);
    EXPECT_TRUE(cap.Contains("reference resolution"));
    EXPECT_THROW(Screen::Set(0, 1920, 440), std::invalid_argument);
}

TEST(Canvas, LocalUnitsMapToWorldByTenOverHeight) {
    UiTestScene t;
    Node* n = t.canvasNode->CreateChild("n");
    // One canvas unit is 10 / 1920 of a world unit on a canvas 1920 high, so 192 becomes 1 and
    // -384 becomes -2.
    n->anchoredPosition = {192, -384};
    EXPECT_NEAR(n->position().x, 1.0f, 1e-5);
    EXPECT_NEAR(n->position().y, -2.0f, 1e-5);
    // The layout phase keeps the root canvas fitted after the screen changes.
    Screen::Set(1080, 2340, 440);
    // No Apply call here: the frame itself has to refit the canvas. The node keeps its 192 units,
    // but they now cover less of the world, 1920 / 2340 or about 0.82.
    t.Frame();
    EXPECT_NEAR(t.canvas->size().y, 2340, 1e-3);
    EXPECT_NEAR(n->position().x, 192 * 10.0f / 2340, 1e-5);
}

TEST(Camera, ScreenWorldRoundTrip) {
    UiTestScene t;
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1080, 1920}, {1242, 2688}, {2048, 1536}}) {
        Screen::Set(w, h, 300);
        const Camera* cam = Camera::main();
        Vec3 centre = cam->ScreenToWorldPoint({w / 2.0f, h / 2.0f, 0});
        EXPECT_NEAR(centre.x, 0, 1e-5);
        EXPECT_NEAR(centre.y, 0, 1e-5);
        // The top of the screen is world y 5 at every resolution; only the visible width changes
        // with the aspect.
        EXPECT_NEAR(cam->ScreenToWorldPoint({w / 2.0f, static_cast<float>(h), 0}).y, 5, 1e-5);
        for (Vec3 s : {Vec3{0, 0, 0}, Vec3{100, 1700, 3}, Vec3{static_cast<float>(w), 10, -2}}) {
            // The way there and back must return the same pixel and keep the depth, negative
            // depths included. The tolerance is wider for x and y because they are in pixels.
            Vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 1e-2);
            EXPECT_NEAR(back.y, s.y, 1e-2);
            EXPECT_NEAR(back.z, s.z, 1e-5);
        }
    }
}

TEST(Camera, MainIsTheFirstSceneCameraElseBuiltIn) {
    UiTestScene t;
    Camera* builtIn = Camera::main();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_FLOAT_EQ(builtIn->orthographicSize, 5);
    Node* camNode = t.engine.activeScene().CreateNode("Main Camera");
    auto* cam = camNode->AddComponent<Camera>();
    // A second camera on the same node must not replace the first as the main one.
    camNode->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    camNode->SetPosition({1, 2, -10});
    // The middle of a 1080x1920 screen maps to the camera's own x, and a depth of 10 in front of z
    // -10 lands on z 0.
    Vec3 w = cam->ScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // The built-in camera is back straight after this call, with no frame in between.
    Destroy(camNode);
    EXPECT_EQ(Camera::main(), builtIn);
}

TEST(RectUtility, ScreenPointIntoARect) {
    UiTestScene t;
    Node* slot = t.canvasNode->CreateChild("slot");
    slot->anchoredPosition = {100, 200};
    slot->localScale = {2, 2, 1};
    Vec2 local;
    // The point lies (40, -20) canvas units from the slot, and its scale of 2 halves that to (20,
    // -10) in local units.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*slot, UiTestScene::ScreenAt({140, 180}),
                                                                Camera::main(), local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
    Vec3 world;
    ASSERT_TRUE(RectUtility::ScreenPointToWorldPointInRectangle(*slot, UiTestScene::ScreenAt({140, 180}),
                                                                Camera::main(), world));
    EXPECT_NEAR(world.x, 140 * 10.0f / 1920, 1e-5);
    // Without a camera the point is a world point projected straight onto the rect.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*t.canvasNode, {1, -2}, nullptr, local));
    EXPECT_NEAR(local.x, 192, 1e-3);
    EXPECT_NEAR(local.y, -384, 1e-3);
    // A zero scale squashes the rect flat and cannot be inverted, so no local point exists and the
    // call returns false.
    slot->localScale = {0, 1, 1};
    EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(*slot, {0, 0}, nullptr, local));
}
