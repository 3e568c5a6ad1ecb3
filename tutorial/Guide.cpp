/*
 * Cuts one hole into a dark overlay, eases it onto a control and lets taps through there. Awake
 * finds the canvas and builds the step machine, which needs that canvas, and Start sets it going.
 * Focus measures the target and stores goal sizes, while Update moves the current sizes toward
 * them frame by frame and writes them to the overlay's own material. A click goes from
 * OnPointerClick to PassEvent, which looks for the target among the raycast hits, clicks it and
 * then runs the stored action.
 */
#include "tutorial/Guide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectUtility.h"
#include "tutorial/GuideConfig.h"

namespace {

// Mask parameters the spotlight shader reads (canvas-local units).
constexpr const char* kMaskType = "_MaskType";
constexpr const char* kCenter = "_Center";
constexpr const char* kRadius = "_Silder";
constexpr const char* kHalfWidth = "_SliderX";
constexpr const char* kHalfHeight = "_SliderY";

// Frames around the lit control are this much larger than it.
constexpr float kFrameMarginWithAction = 125;
constexpr float kFrameMarginNoAction = 100;

// True when next differs from stored by more than float rounding (a millionth of the larger magnitude).
bool Moved(float stored, float next) {
    return std::fabs(next - stored) > 1e-6f * std::max(std::fabs(stored), std::fabs(next));
}

}  // namespace

// Critically damped spring toward goal over smoothTime, no speed limit; a step that would pass the goal
// stops on it.
float Guide::SmoothDamp(float value, float goal, float& velocity, float smoothTime, float dt) {
    // smoothTime must not be 0, since it divides here. With value 100, goal 0, velocity 0,
    // smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and k about 0.819; t is 20, so next is 120
    // * k, about 98.3, and velocity becomes about -164.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float delta = value - goal;
    const float t = (velocity + omega * delta) * dt;
    velocity = (velocity - omega * t) * k;
    float next = goal + (delta + t) * k;
    // Both sides are true when a rising value went past the goal, and both false when a falling
    // one reached or passed it; either way the velocity is dropped so the next frame does not
    // swing back out.
    if ((goal - value > 0.0f) == (next > goal)) {
        next = goal;
        velocity = 0;
    }
    return next;
}

Guide::Guide() = default;
// The step machine goes first, while the overlay it points at is still whole.
Guide::~Guide() {
    guideConfig.reset();
}

void Guide::Register() {
    eng::ComponentRegistry::Register<Guide>("Guide");
}

void Guide::Awake() {
    eng::Node* canvasNode = nullptr;
    if (eng::Scene* s = node()->scene()) canvasNode = s->Find("Canvas");
    if (!canvasNode && eng::Engine::HasCurrent()) canvasNode = eng::Engine::Current().FindNode("Canvas");
    Canvas = canvasNode ? canvasNode->GetComponent<eng::Canvas>() : nullptr;
    if (!Canvas) {
        eng::log::Error("Guide: no scene object \"Canvas\" with a canvas; using the overlay's own canvas");
        Canvas = node()->GetComponentInParent<eng::Canvas>();
    }
    // Built after the canvas lookup because the constructor takes the canvas pointer as it is now.
    // It also keeps a reference to this Guide, so it must not outlive it.
    guideConfig = std::make_unique<GuideConfig>(node(), Canvas, *this);
}

void Guide::Start() {
    if (guideConfig) guideConfig->Start();
}

eng::Material& Guide::Material() {
    if (!material_) {
        eng::Image* image = node() ? node()->GetComponent<eng::Image>() : nullptr;
        // The image's material is copied so that the mask parameters do not leak into other users
        // of the shared one. The fallback below also goes onto the image if there is one, and
        // callers get a usable reference either way.
        if (image && image->material) material_ = eng::MaterialCatalog::Instantiate(image->material);
        if (!material_) {
            eng::log::Error(
                "Guide: the overlay image has no material; the mask parameters go nowhere visible");
            material_ = std::make_shared<eng::Material>("Spotlight", "spotlight");
        }
        if (image) image->material = material_;
    }
    return *material_;
}

eng::Vec2 Guide::WordToCanvasPos(const eng::Canvas* canvas, eng::Vec3 world) {
    eng::Vec2 local{world.x, world.y};
    if (!canvas || !canvas->node()) return local;
    // The canvas object carries no camera: the world point is projected straight onto the canvas plane.
    eng::RectUtility::ScreenPointToLocalPointInRectangle(*canvas->node(), {world.x, world.y}, nullptr, local);
    return local;
}

void Guide::FillScreen() {
    eng::Material& m = Material();
    // Only the shader values change; shape, current and diameter stay as they are, so the next
    // Update that moves a circle's radius writes over the 0.
    m.SetFloat(kMaskType, static_cast<float>(Shape::Circle));
    m.SetFloat(kRadius, 0);
}

void Guide::FocusOn(eng::Image* t, Shape s, std::function<void()> a) {
    Focus(t, s, std::move(a), true);
}

void Guide::FocusOn(eng::Image* t, Shape s) {
    Focus(t, s, nullptr, false);
}

void Guide::Focus(eng::Image* t, Shape s, std::function<void()> a, bool withAction) {
    target = t;
    shape = s;
    action = std::move(a);
    if (!t || !t->node()) {
        eng::log::Error("Guide: focus on a missing image; the hole stays where it is");
        return;
    }
    eng::Node& tn = *t->node();
    corners = tn.GetWorldCorners();
    std::array<eng::Vec2, 4> p;
    for (int i = 0; i < 4; ++i) p[i] = WordToCanvasPos(Canvas, corners[i]);
    if (s == Shape::Circle) {
        // Corners 0 and 2 lie opposite each other, so diameter holds half the diagonal and works
        // as a radius: a control of 200 by 100 canvas units gives about 112. The else branch
        // stores half width and half height, here 100 and 50.
        diameter = (p[0] - p[2]).Length() / 2;
    } else {
        offsetX = (p[0] - p[3]).Length() / 2;
        offsetY = (p[0] - p[1]).Length() / 2;
    }
    const eng::Vec3 mid{corners[0].x + (corners[3].x - corners[0].x) / 2,
                        corners[0].y + (corners[1].y - corners[0].y) / 2, 0};
    const eng::Vec2 centre = WordToCanvasPos(Canvas, mid);

    eng::Material& m = Material();
    m.SetFloat(kMaskType, static_cast<float>(s));
    m.SetVector(kCenter, {centre.x, centre.y, 0, 0});

    std::array<eng::Vec2, 4> q{};
    if (Canvas && Canvas->node()) {
        const auto cc = Canvas->node()->GetWorldCorners();
        for (int i = 0; i < 4; ++i) q[i] = WordToCanvasPos(Canvas, cc[i]);
    }
    if (s == Shape::Circle) {
        // The hole restarts at least as wide as the farthest canvas corner, then closes onto the target.
        FillScreen();
        for (const eng::Vec2& c : q) current = std::max(current, (c - centre).Length());
    } else if (s == Shape::Rect && !withAction) {
        // The full distance to a corner is at least the half size needed to uncover it, so the
        // rectangle starts at or beyond the canvas edges. A rectangle with an action skips this,
        // and its sides ease from the sizes the last one left.
        currentX = std::max({currentX, (q[0] - centre).Length(), (q[2] - centre).Length()});
        currentY = std::max({currentY, (q[1] - centre).Length(), (q[3] - centre).Length()});
        current = 0;
        m.SetFloat(kHalfWidth, currentX);
        m.SetFloat(kHalfHeight, currentY);
    }

    const float margin = withAction ? kFrameMarginWithAction : kFrameMarginNoAction;
    const eng::Vec2 size = tn.RectSize();
    if (guideConfig) {
        for (eng::Image* frame : {guideConfig->capsuleImg, guideConfig->rectImg}) {
            if (!frame || !frame->node()) continue;
            eng::Node& f = *frame->node();
            f.anchoredPosition = centre;
            f.SetSizeWithCurrentAnchors(0, size.x + margin);
            f.SetSizeWithCurrentAnchors(1, size.y + margin);
        }
    }
}

void Guide::Update() {
    const float dt = eng::Time::deltaTime();
    // Shape::Null has no case of its own and is eased like a rectangle. The circle's radius and
    // the half height share yVelocity, so speed left by one carries into the other.
    if (shape == Shape::Circle) {
        const float next = SmoothDamp(current, diameter, yVelocity, focusTime, dt);
        if (Moved(current, next)) {
            current = next;
            Material().SetFloat(kRadius, current);
        }
        return;
    }
    const float nextX = SmoothDamp(currentX, offsetX, xVelocity, focusTime, dt);
    if (Moved(currentX, nextX)) {
        currentX = nextX;
        Material().SetFloat(kHalfWidth, currentX);
    }
    const float nextY = SmoothDamp(currentY, offsetY, yVelocity, focusTime, dt);
    if (Moved(currentY, nextY)) {
        currentY = nextY;
        Material().SetFloat(kHalfHeight, currentY);
    }
}

void Guide::OnPointerClick(eng::PointerEventData& eventData) {
    if (target) PassEvent(eventData);
}

void Guide::PassEvent(eng::PointerEventData& data) {
    eng::Image* t = target.get();
    if (!t || !t->node()) return;
    eng::Node* targetNode = t->node();
    const eng::Node* overlay = data.pointerCurrentRaycast.node.get();
    const std::vector<eng::RaycastResult> hits = eng::EventSystem::Current().RaycastAll(data.position);
    // Hits that are not the target are skipped rather than ending the search, so something drawn
    // in front does not block the tap. A hit on a child of the target does not count, because the
    // node itself has to match.
    for (const eng::RaycastResult& hit : hits) {
        eng::Node* n = hit.node.get();
        if (!n || n == overlay || n != targetNode) continue;
        // The step's action may refocus (replacing `action`) or end the overlay: run a copy, and nothing once
        // the target's own click has removed the overlay.
        std::function<void()> after = action;
        eng::Ref<Guide> self(this);
        eng::EventSystem::ExecuteClick(n, data);
        if (self && after) after();
        return;
    }
}

eng::Node* Guide::PassThroughTarget() const {
    eng::Image* t = target.get();
    return t ? t->node() : nullptr;
}
