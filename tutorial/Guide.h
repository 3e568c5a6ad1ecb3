#pragma once
// The tutorial overlay: a dark mask over every panel with one hole, the spotlight, that eases onto one
// control. A tap on that control is passed through to it (its own click, then the step's action); every
// other tap is swallowed. The component sits on the root of kTemplate and owns its step machine.
#include <array>
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/res/Material.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/ITapPassThrough.h"

namespace eng {
class Canvas;
class Image;
class Node;
}  // namespace eng

class GuideConfig;

class Guide : public eng::Component, public eng::IPointerClickHandler, public eng::ITapPassThrough {
  public:
    enum class Shape { Circle = 0, Rect = 1, Null = 2 };
    static constexpr const char* kTemplate = "Prefab/guide";

    Guide();
    ~Guide() override;
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;

    // Registers the behaviour "Guide" for templates.
    static void Register();

    // Puts the hole on target with the shape; a tap passed through to it then runs action.
    void FocusOn(eng::Image* target, Shape shape, std::function<void()> action);
    // The same with no action; a rectangle first opens to the canvas corners, frames get a smaller margin.
    void FocusOn(eng::Image* target, Shape shape);
    // The whole screen dark: circle of radius 0.
    void FillScreen();
    // The mask material, the overlay image's own copy (made on first use and kept).
    eng::Material& Material();
    // A world position as canvas-local x, y of canvas's root rectangle.
    static eng::Vec2 WordToCanvasPos(const eng::Canvas* canvas, eng::Vec3 world);
    // One step of the hole's easing: a critically damped spring toward goal over smoothTime, no speed limit;
    // a step that would pass the goal stops on it with velocity 0.
    static float SmoothDamp(float value, float goal, float& velocity, float smoothTime, float dt);
    // Hands a tap to the target's own click handlers, then runs the action; a tap elsewhere does nothing.
    void PassEvent(eng::PointerEventData& data);

    void OnPointerClick(eng::PointerEventData& eventData) override;
    eng::Node* PassThroughTarget() const override;

    const char* TypeName() const override { return "Guide"; }
    void Awake() override;
    void Start() override;
    void Update() override;

    std::unique_ptr<GuideConfig> guideConfig;
    eng::Canvas* Canvas = nullptr;
    Shape shape = Shape::Circle;
    eng::Ref<eng::Image> target;
    float focusTime = 0.2f;
    float diameter = 0;
    float current = 0;
    std::array<eng::Vec3, 4> corners{};
    float offsetX = 0;
    float offsetY = 0;
    float currentX = 0;
    float currentY = 0;
    std::function<void()> action;
    float yVelocity = 0;
    float xVelocity = 0;

  private:
    void Focus(eng::Image* target, Shape shape, std::function<void()> action, bool withAction);
    eng::MaterialPtr material_;
};
