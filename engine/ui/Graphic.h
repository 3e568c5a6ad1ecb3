#pragma once
// Base of everything the UI draws (Image, Text): a colour, a material and whether it takes taps.
// Drawn colour = color, with alpha multiplied by the alpha of every enabled CanvasGroup above
// (CanvasGroup::AlphaAt). A graphic with alpha 0 is still hit by taps unless raycastTarget is false.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/res/Material.h"

namespace eng {

class Canvas;
class Camera;

class Graphic : public Component {
  public:
    static constexpr uint32_t kKind = kind::Graphic;
    Graphic() { AddKind(kKind); }
    Color color = Color::White();
    bool raycastTarget = true;
    // nullptr draws with the default material. Several graphics may share one material (the grey material);
    // parameters written to it reach every graphic that holds it. A graphic that needs its own parameters
    // (the tutorial mask) holds its own instance.
    MaterialPtr material;

    // The material actually drawn with: `material`, or the shared default.
    const MaterialPtr& materialForRendering() const;
    static const MaterialPtr& DefaultMaterial();

    // The nearest Canvas at or above this node (nullptr outside any canvas: such a graphic is neither drawn
    // nor hit).
    Canvas* canvas() const;
    // True when the screen point falls inside this graphic's rectangle (camera nullptr: the point is a world
    // point).
    virtual bool ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const;
    const char* TypeName() const override { return "Graphic"; }
};

}  // namespace eng
