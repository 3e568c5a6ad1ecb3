#include "engine/ui/LayoutSystem.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayout.h"

namespace eng {
namespace {

constexpr uint32_t kLaidOut = Canvas::kKind | VerticalLayout::kKind | GridLayout::kKind | ScrollRect::kKind;

void Walk(Node& n, std::vector<ScrollRect*>& scrolls) {
    // Most of the tree is rows, icons and labels: subtrees without a canvas, layout or scroll view are
    // skipped.
    if (!n.activeSelf() || !n.IsAlive() || !(n.subtreeKinds() & kLaidOut)) return;
    if (n.componentKinds() & kLaidOut)
        for (auto& c : n.components()) {
            Component* comp = c.get();
            const uint32_t k = comp->kinds();
            if (!(k & kLaidOut) || !comp->IsAlive() || !comp->enabled()) continue;
            if (k & Canvas::kKind)
                static_cast<Canvas*>(comp)->Refresh();
            else if (k & VerticalLayout::kKind)
                static_cast<VerticalLayout*>(comp)->Apply();
            else if (k & GridLayout::kKind)
                static_cast<GridLayout*>(comp)->Apply();
            else
                scrolls.push_back(static_cast<ScrollRect*>(comp));
        }
    // By index: a canvas refresh may still add or remove nodes.
    for (size_t i = 0; i < n.children().size(); ++i) Walk(*n.children()[i], scrolls);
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
    LaidOutChildren(parent, kids);
    return kids;
}

void LayoutSystem::LaidOutChildren(const Node& parent, std::vector<Node*>& out) {
    out.clear();
    for (auto& c : parent.children())
        if (c->activeSelf() && c->IsAlive()) out.push_back(c.get());
}

}  // namespace eng
