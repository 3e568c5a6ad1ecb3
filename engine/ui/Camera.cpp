/*
 * Converts between screen pixels and world units, and keeps a list of references to the cameras
 * that have woken. Awake adds a camera, OnDestroy removes it, and main() takes the front of the
 * list. Both conversions use the same centre and scale, so one undoes the other unless the size is
 * 0.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Screen.h"

namespace eng {
namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> list;
    return list;
}
}  // namespace

Camera* Camera::main() {
    auto& list = Cameras();
    // Dead references go first, so the front is the earliest woken camera still alive.
    std::erase_if(list, [](const Ref<Camera>& r) { return !r; });
    if (!list.empty()) return list.front().get();
    // It has no node, so center() gives the origin.
    static Camera builtIn;
    return &builtIn;
}

Camera::~Camera() {
    // Refs to this camera read empty from here on; main() drops them.
}

void Camera::Awake() {
    auto& list = Cameras();
    for (auto& r : list)
        if (r.get() == this) return;
    list.emplace_back(this);
}

void Camera::OnDestroy() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

Vec3 Camera::center() const {
    return node() ? node()->position() : Vec3{};
}

float Camera::WorldPerPixel() const {
    // Half-height 5 on a screen 1000 pixels high gives 2 * 5 / 1000 = 0.01.
    return 2 * orthographicSize / static_cast<float>(Screen::height());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float k = WorldPerPixel();
    Vec3 c = center();
    return {c.x + (s.x - Screen::width() * 0.5f) * k, c.y + (s.y - Screen::height() * 0.5f) * k, c.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    float k = WorldPerPixel();
    Vec3 c = center();
    if (k == 0)
        return {Screen::width() * 0.5f, Screen::height() * 0.5f,
                w.z - c.z};  // a camera of size 0 sees a point
    return {(w.x - c.x) / k + Screen::width() * 0.5f, (w.y - c.y) / k + Screen::height() * 0.5f, w.z - c.z};
}

}  // namespace eng
