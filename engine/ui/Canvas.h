#pragma once
// A canvas: the root of a UI tree, seen through the main camera (screen-space-camera mode, the only mode).
//
// A root canvas (no Canvas above it) owns its node's placement: the node is sized to the screen in canvas
// units (screen pixels / scaleFactor, with the factor from a CanvasScaler on the same node, else 1), its
// pivot is the centre, and its world transform is world = canvas-local x 10 / canvas height, centred on the
// world origin, so the canvas fills the view of an orthographic camera of half-height 5. This is refreshed
// when the canvas is enabled, when its scaler applies, and every layout phase.
//
// Draw order: canvases are drawn by sortingOrder (ties: scene order); inside a canvas, nodes in pre-order,
// later siblings on top. A nested canvas with overrideSorting is drawn as a canvas of its own with its
// sortingOrder; without it, it is just part of its parent canvas.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class Canvas final : public ComponentOf<Canvas> {
  public:
    static constexpr uint32_t kKind = kind::Canvas;
    Canvas() { AddKind(kKind); }
    enum class RenderMode { ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    // The canvas whose sorting this one draws in: itself when root or overriding, else the parent's.
    const Canvas* sortingCanvas() const;
    int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }
    // Screen pixels per canvas unit (root canvas; a nested canvas reports its root's).
    float scaleFactor() const;
    // The canvas size in canvas units (its node's rect size).
    Vec2 size() const;

    // Re-fits a root canvas to the screen now (no-op for a nested canvas).
    void Refresh();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    const char* TypeName() const override { return "Canvas"; }
};

}  // namespace eng
