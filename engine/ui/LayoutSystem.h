#pragma once
// The UI's layout phase (6), an engine service: root canvases re-fit to the screen, then every enabled layout
// (VerticalLayout, GridLayout) on an active node lays out its children, parents before children, then scroll
// views clamp their content. Canvases and layouts create this service when they wake, so a scene with UI
// always has it.
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Node;

class LayoutSystem final : public EngineService {
  public:
    // Runs the layout pass over these roots now.
    static void Run(const std::vector<Node*>& roots);
    // Makes sure the running engine (if any) has the layout service.
    static void Ensure();
    // The children a layout places: active and alive, in sibling order.
    static std::vector<Node*> LaidOutChildren(const Node& parent);
    // The same into out (cleared first), for callers that keep a scratch vector.
    static void LaidOutChildren(const Node& parent, std::vector<Node*>& out);
    void OnPhase(Phase phase, float dt) override;
};

}  // namespace eng
