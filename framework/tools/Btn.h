#pragma once
// A press effect for buttons: while the button is held its parts sink by `dis` units and its base gets
// shorter by as much. Presses and releases count only while the button is interactable. Template:
// "behaviour": {"type": "Btn", "array": ["icon", "label"], "bottom": "base", "dis": 8} (paths relative to the
// button's node).
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {
class Button;
}

class Btn final : public eng::ComponentOf<Btn>,
                  public eng::IPointerDownHandler,
                  public eng::IPointerUpHandler {
  public:
    eng::Button* btn = nullptr;       // the button on the same node, found at creation
    std::vector<eng::Node*> array;    // the parts that sink
    eng::Node* bottom = nullptr;      // the base that gets shorter (optional)
    float dis = 8;                    // sink distance
    std::vector<eng::Vec2> arrayPos;  // resting positions, taken at creation
    eng::Vec2 bottomSize{0, 0};       // the base's resting size, taken at creation

    // Template paths, resolved to `array` / `bottom` at creation (relative to this node).
    std::vector<std::string> arrayPaths;
    std::string bottomPath;

    void Awake() override;
    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;
    // A copy's references are resolved afresh from the paths on its own node.
    std::unique_ptr<eng::Component> Clone() const override;
    const char* TypeName() const override { return "Btn"; }

    // Makes templates able to carry "Btn" (idempotent).
    static void Register();

  private:
    bool Interactable() const;
};
