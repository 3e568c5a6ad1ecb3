#pragma once
// UI templates as data: "Prefab/gamePanel" is <root>/Prefab/gamePanel.json, one node object (the root).
//
// A node:
//   "name"      required below the root (the instance root is named "<last path segment>(Clone)")
//   "at"        anchored position [x, y]                 "size"   size delta [w, h] (default 0 on a stretched
//   "anchor"    a preset or [minX, minY, maxX, maxY]              axis, else 100)
//   "pivot"     [x, y] (default [0.5, 0.5])              "scale"  a number or [x, y] (or [x, y, z])
//   "rot"       z rotation in degrees                    "active" false builds the node inactive
//   "children"  [node, ...]
//   one key per component, holding that component's fields (all optional):
//   "canvas"      sortingOrder, overrideSorting; referenceResolution [w, h] and matchWidthOrHeight
//                 (either adds a CanvasScaler)
//   "image"       sprite, color, material, raycastTarget, type (simple|sliced|filled),
//                 fillMethod (horizontal|vertical|radial), fillOrigin, fillClockwise, fillAmount,
//                 preserveAspect
//   "text"        style, text, fontSize, alignment (upperLeft .. lowerRight), richText, lineSpacing, color,
//                 material, raycastTarget
//   "button"      interactable, disabledColor  "toggleGroup"  allowSwitchOff
//   "toggle"      isOn, interactable, group (path to a node with a toggleGroup)
//   "slider"      minValue, maxValue, value, fillRect (path)
//   "scroll"      vertical, horizontal, content (path), viewport (path)
//   "group"       alpha, interactable, blocksRaycasts          "mask"  no fields: {}
//   "vlayout"     padding, spacing, childAlignment, childControlWidth, childControlHeight, fitHeight
//   "grid"        padding, cellSize, spacing [x, y], constraint (flexible|fixedColumnCount), constraintCount,
//                 childAlignment, fitHeight                     (padding: [left, right, top, bottom])
//   "shadow"      effectColor, effectDistance, useGraphicAlpha
//   "figure"      skeletonData (path), startingAnimation, startingLoop, initialFlipX, timeScale, color,
//                 material, raycastTarget
//   "particles"   settings (path of a ParticleSettings file), playOnAwake, and any ParticleSettings key
//   "behaviour"   "Name", {"type": "Name", ...fields for its factory} or a list of those (ComponentRegistry)
// Anchor presets (minX, minY, maxX, maxY):
//   center .5 .5 .5 .5   top .5 1 .5 1   bottom .5 0 .5 0   left 0 .5 0 .5   right 1 .5 1 .5
//   topLeft 0 1 0 1      topRight 1 1 1 1   bottomLeft 0 0 0 0   bottomRight 1 0 1 0   stretch 0 0 1 1
//   stretchH 0 .5 1 .5   topStretch 0 1 1 1   bottomStretch 0 0 1 0
//   stretchV .5 0 .5 1   leftStretch 0 0 0 1  rightStretch 1 0 1 1
// Values: colours "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; sprites "Atlas/sprite:name" (an atlas
// entry) or a standalone path "Logo/Chinese"; materials by path ("Material/UIGray"). A missing sprite or
// material logs a warning once and leaves none. Node paths in fields are relative to the node that holds the
// field: "content", "viewport/content", ".." (the parent), "../tabs"; they stay inside the template.
// Reuse:
//   "use": "Widgets/button"  builds the template "Prefab/Widgets/button" here; the node's own keys override
//        its root's, its "children" come after the used ones, its "name" renames it.
//   "set": {"label": {"text": {"text": "开始"}}}  changes nodes of the used template by relative path ("" is
//        its root): node keys replace, component keys merge field by field.
//   {"repeat": 5, "name": "card_{i}", "step": [300, 0], "from": 0, ...}  in "children": expands into the
//        nodes card_0 .. card_4, each `step` further than the one before.
// Captions: a text's "text" shows as eng::Captions gives it for the device's language (engine/ui/Captions.h).
// Text styles: "style": "title" applies the fields of "title" in <root>/Prefab/Styles.json
// ({"title": {"fontSize": 72, "color": "#FFE8A0"}}) before the text's own fields.
// Errors (ResourceError) name the file and the JSON pointer: "Prefab/x.json: /children/2/image/sprit: unknown
// key"; a missing template names its path; "use" cycles name the chain. Templates are read once and cached.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Node.h"
#include "engine/res/Resources.h"

namespace eng {

class Templates {
  public:
    // Builds the template under parent (nullptr: the active scene's root). Components wake once the whole
    // tree exists. Throws ResourceError (nothing is left behind).
    static Node* Instantiate(std::string_view path, Node* parent);
    // Drops the cached templates and styles (tests; a change of asset root also drops them).
    static void Reset();
    static constexpr std::string_view kStylesPath = "Prefab/Styles";
};

namespace detail {
[[noreturn]] void ThrowBindError(const Node* root, std::string_view path, const char* what);
std::string TypeLabel(const std::type_info& type);
}  // namespace detail

// The node at a child path below a template's root ("" is the root). Throws ResourceError naming the template
// (the root's name) and the path.
Node* BindNode(Node* root, std::string_view path);

// The component T on the node at path; throws ResourceError naming the template, the path and the component.
template <class T>
T& Bind(Node* root, std::string_view path) {
    Node* n = BindNode(root, path);
    T* c = n->GetComponent<T>();
    if (!c) detail::ThrowBindError(root, path, detail::TypeLabel(typeid(T)).c_str());
    return *c;
}

}  // namespace eng
