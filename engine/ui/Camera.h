#pragma once
// An orthographic camera looking down -z at the UI. Its view is `orthographicSize` world units from the
// centre to the top edge, centred on its node's world position (the world origin by default), and fills the
// screen. Screen points are screen pixels with the origin bottom-left; z passes through as the distance from
// the camera.
//
// Camera::main() is the first Camera that woke and is still alive; when the scene has none, a built-in camera
// of half-height 5 at the origin (so game code always has a main camera).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class Camera final : public ComponentOf<Camera> {
  public:
    static constexpr uint32_t kKind = kind::Camera;
    float orthographicSize = 5;

    static Camera* main();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World units per screen pixel.
    float WorldPerPixel() const;
    Vec3 center() const;  // world position of the view's centre

    Camera() { AddKind(kKind); }
    Camera(const Camera& o) : ComponentOf<Camera>(o), orthographicSize(o.orthographicSize) {}
    ~Camera() override;
    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Camera"; }
};

}  // namespace eng
