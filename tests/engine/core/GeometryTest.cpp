/*
 * Checks how nodes get their place: first the affine maps alone, then the rectangle rules of
 * anchors, pivot and size, then chains of turned and scaled parents. Most expected values are
 * worked out by hand, and the others come from round trips, such as setting a world position and
 * reading it back. The nodes stand alone without an engine or scene, so geometry must be available
 * straight after a field is written. Parents of size zero put every anchor on the parent's origin,
 * which makes anchored and local positions equal.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace eng {
namespace {

// The tolerance is for angles such as 30 or 33 degrees, whose sines and cosines are rounded. The
// text names the case in a failure.
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(Affine, ComposesInvertsAndSurvivesCollapse) {
    // TRS scales first, then turns, then moves: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), and
    // adding (3, -2, 1) gives (3, 0, 1).
    const Affine m = Affine::TRS({3, -2, 1}, 90, {2, 0.5f, 1});
    EXPECT_EQ(m.Apply({1, 0, 0}), Vec3(3, 0, 1));   // x axis turned to +y, doubled
    EXPECT_EQ(m.Apply({0, 2, 0}), Vec3(2, -2, 1));  // y axis turned to -x, halved
    const Affine n = Affine::TRS({-1, 4, 0}, 30, {1, 3, 1});
    const Vec3 p{7, -5, 2};
    ExpectNear((m * n).Apply(p), m.Apply(n.Apply(p)), "m * n applies n first");
    ExpectNear(m.Inverse().Apply(m.Apply(p)), p, "inverse undoes");
    // Scale 0 has no inverse: only the translation is undone, and nothing becomes NaN or infinite.
    const Affine flat = Affine::TRS({5, 6, 0}, 0, {0, 0, 1});
    EXPECT_EQ(flat.Inverse().Apply({5, 6, 0}), Vec3(0, 0, 0));
}

// A 200 x 100 parent with its pivot in the middle: its rect spans (-100, -50) .. (100, 50).
TEST(NodeGeometry, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec2 size;
        Vec3 localPosition;
        Vec2 cornerMin;  // world bottom-left (the parent sits at the origin, unturned)
    };
    // Size is the anchor span of the parent plus sizeDelta, and the pivot sits at its share of
    // that span plus anchoredPosition. In the last row the height is 100 - 20 = 80, the pivot is
    // at x = -100 + 0.25 * 200 = -50 and y = -50 + 10 = -40, and the corner lies half a width
    // further left, at -70.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 5}, {50, 20}, {50, 20}, {10, 5, 0}, {-15, -5}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -10},
         {180, 90},
         {0, 0, 0},
         {-90, -45}},
        {"bottom-left corner, pivot at its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {30, 10},
         {30, 10},
         {-95, -45, 0},
         {-95, -45}},
        {"top-right corner, pivot at its own top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {30, 10},
         {30, 10},
         {100, 50, 0},
         {70, 40}},
        {"stretched across, left pivot",
         {0, .5f},
         {1, .5f},
         {0, .5f},
         {0, 0},
         {0, 30},
         {200, 30},
         {-100, 0, 0},
         {-100, -15}},
        {"stretched up, anchors inside the parent",
         {.25f, 0},
         {.25f, 1},
         {.5f, 0},
         {0, 10},
         {40, -20},
         {40, 80},
         {-50, -40, 0},
         {-70, -40}},
    };
    for (const Case& c : cases) {
        Node parent("parent");
        parent.sizeDelta = {200, 100};
        Node* n = parent.CreateChild("n");
        n->anchorMin = c.anchorMin;
        n->anchorMax = c.anchorMax;
        n->pivot = c.pivot;
        n->anchoredPosition = c.anchoredPosition;
        n->sizeDelta = c.sizeDelta;
        EXPECT_EQ(n->RectSize(), c.size) << c.what;
        EXPECT_EQ(n->localPosition(), c.localPosition) << c.what;
        EXPECT_EQ(n->position(), c.localPosition) << c.what;
        // Corners run clockwise from the bottom left, so index 2 is the one opposite index 0.
        const auto corners = n->GetWorldCorners();
        EXPECT_EQ(corners[0], Vec3(c.cornerMin)) << c.what << " bottom-left";
        EXPECT_EQ(corners[2], Vec3(c.cornerMin + c.size)) << c.what << " top-right";
        EXPECT_EQ(corners[1], Vec3(c.cornerMin.x, c.cornerMin.y + c.size.y)) << c.what << " top-left";
        EXPECT_EQ(corners[3], Vec3(c.cornerMin.x + c.size.x, c.cornerMin.y)) << c.what << " bottom-right";

        // Setting the local position back reproduces the anchored position, whatever the anchors.
        n->SetLocalPosition({1, 2, 3});
        EXPECT_EQ(n->localPosition(), Vec3(1, 2, 3)) << c.what;
        // On a stretched axis the anchors already supply a size, so sizeDelta has to hold the
        // difference: 64 across a full span of 200 needs -136.
        n->SetSizeWithCurrentAnchors(0, 64);
        n->SetSizeWithCurrentAnchors(1, 48);
        EXPECT_EQ(n->RectSize(), Vec2(64, 48)) << c.what;
    }
}

TEST(NodeGeometry, NestedRotationAndScaleMapBothWays) {
    Node root("root");
    root.sizeDelta = {0, 0};
    Node* a = root.CreateChild("a");  // 100 x 100, centred
    a->anchoredPosition = {100, 0};
    a->localRotation = 90;
    a->localScale = {2, 2, 1};
    Node* b = a->CreateChild("b");
    b->anchoredPosition = {10, 0};
    b->sizeDelta = {10, 4};

    // b's point p lands at a + 2 * turn90(b + p) = (100 - 2 (p.y), 2 (10 + p.x)).
    EXPECT_EQ(b->position(), Vec3(100, 20, 0));
    EXPECT_FLOAT_EQ(b->worldRotation(), 90);
    EXPECT_EQ(b->lossyScale(), Vec3(2, 2, 1));
    const auto c = b->GetWorldCorners();
    // The bottom-left corner is p = (-5, -2), which the formula above sends to x = 100 + 4 = 104
    // and y = 2 * (10 - 5) = 10. The quarter turn makes it the bottom right as seen in the world.
    EXPECT_EQ(c[0], Vec3(104, 10, 0));
    EXPECT_EQ(c[1], Vec3(96, 10, 0));
    EXPECT_EQ(c[2], Vec3(96, 30, 0));
    EXPECT_EQ(c[3], Vec3(104, 30, 0));
    EXPECT_EQ(b->WorldToLocal({96, 30, 0}), Vec3(5, 2, 0));

    // SetPosition inverts the chain (z included).
    b->SetPosition({-7, 3, 2});
    ExpectNear(b->position(), {-7, 3, 2}, "SetPosition");
    b->localRotation = 33;
    a->localRotation = -71;
    a->localScale = {0.5f, 3, 1};
    b->SetPosition({12, -9, 0});
    ExpectNear(b->position(), {12, -9, 0}, "SetPosition under non-uniform scale");
    // A turn of 33 degrees inside a scale of 0.5 by 3 shears the result, so this inverse needs the
    // full matrix and cannot be built from one angle and one scale.
    ExpectNear(b->WorldToLocal(b->LocalToWorld().Apply({4, 5, 0})), {4, 5, 0}, "WorldToLocal");

    // A node at scale 0 collapses but stays finite to query.
    b->localScale = {0, 0, 1};
    const Vec3 back = b->WorldToLocal({1, 1, 0});
    EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
}

TEST(NodeGeometry, RootTransformMapsCanvasUnitsToWorld) {
    Node scene("scene");
    scene.sizeDelta = {0, 0};
    Node* canvas = scene.CreateChild("Canvas");
    canvas->sizeDelta = {1080, 1920};
    canvas->anchoredPosition = {999, 999};  // ignored once the canvas sets the root transform
    // 1920 canvas units span 10 world units. The half width of 540 then becomes 540 * 10 / 1920 =
    // 2.8125, and the half height becomes 5.
    const float k = 10.0f / 1920.0f;
    canvas->SetRootTransform(Affine::TRS({0, 0, 0}, 0, {k, k, 1}));
    Node* panel = canvas->CreateChild("panel");
    panel->anchorMin = {1, 1};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {0, 0};
    EXPECT_EQ(canvas->position(), Vec3(0, 0, 0));
    ExpectNear(canvas->GetWorldCorners()[0], {-2.8125f, -5, 0}, "canvas corner");
    ExpectNear(panel->position(), {2.8125f, 5, 0}, "top-right anchored child");
    EXPECT_FLOAT_EQ(panel->lossyScale().x, k);
    EXPECT_FLOAT_EQ(panel->worldRotation(), 0);
}

TEST(NodeGeometry, SetParentKeepsWorldOrLocalValues) {
    Node root("root");
    root.sizeDelta = {0, 0};
    Node* a = root.CreateChild("a");
    a->anchoredPosition = {50, 50};
    a->localRotation = 30;
    a->localScale = {2, 2, 1};
    Node* b = root.CreateChild("b");
    b->anchoredPosition = {-20, 10};
    b->localRotation = 15;
    b->localScale = {3, 1, 1};
    Node* c = root.CreateChild("c");

    const Vec3 worldB = b->position();
    // To stay put in the world, b needs new local values under a: the rotation becomes 15 - 30 =
    // -15 and the x scale 3 / 2 = 1.5.
    b->SetParent(a, true);
    ExpectNear(b->position(), worldB, "world position stays");
    EXPECT_FLOAT_EQ(b->worldRotation(), 15);
    EXPECT_EQ(b->lossyScale(), Vec3(3, 1, 1));

    const Vec2 local = c->anchoredPosition;
    // Here the stored values stay and are read against the new parent, so the node moves in the
    // world.
    c->SetParent(a, false);
    EXPECT_EQ(c->anchoredPosition, local);
    ExpectNear(c->position(), a->position(), "local values kept: sits on a's pivot");

    LogCapture cap;
    b->SetSizeWithCurrentAnchors(2, 10);
    EXPECT_TRUE(cap.Contains("axis must be 0 (x) or 1 (y)"));
}

}  // namespace
}  // namespace eng
