#include "engine/ui/LayoutSystem.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayout.h"

namespace eng {
namespace {

void Walk(Node& n, std::vector<ScrollRect*>& scrolls) {
    if (!n.activeSelf() || !n.IsAlive()) return;
    for (auto& c : n.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        Component* comp = c.get();
        if (auto* canvas = dynamic_cast<Canvas*>(comp)) canvas->Refresh();
        else if (auto* v = dynamic_cast<VerticalLayout*>(comp)) v->Apply();
        else if (auto* g = dynamic_cast<GridLayout*>(comp)) g->Apply();
        else if (auto* s = dynamic_cast<ScrollRect*>(comp)) scrolls.push_back(s);
    }
    for (int i = 0; i < n.childCount(); ++i) Walk(*n.child(i), scrolls);
}

}  // namespace

void LayoutSystem::Run(const std::vector<Node*>& roots) {
    std::vector<ScrollRect*> scrolls;
    for (Node* r : roots)
        if (r && r->activeInHierarchy()) Walk(*r, scrolls);
    // Scroll views clamp after every layout has sized their content.
    for (ScrollRect* s : scrolls) s->Clamp();
}

void LayoutSystem::Ensure() {
    if (Engine::HasCurrent()) Engine::Current().Service<LayoutSystem>();
}

void LayoutSystem::OnPhase(Phase phase, float) {
    if (phase == Phase::Layout) Run(DrawOrder::EngineRoots());
}

std::vector<Node*> LayoutSystem::LaidOutChildren(const Node& parent) {
    std::vector<Node*> kids;
    for (int i = 0; i < parent.childCount(); ++i)
        if (Node* c = parent.child(i); c->activeSelf() && c->IsAlive()) kids.push_back(c);
    return kids;
}

}  // namespace eng
