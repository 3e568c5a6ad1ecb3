/*
 * Works out a height for the prompt by measuring what is on screen and probing rows against it.
 * FreeY asks PanelOf for the panel around the lit control, and Collect walks that panel's tree
 * into a list of boxes. BoxIn puts every box in the overlay's local space, so they compare
 * directly with the prompt's estimated box. Nothing is kept between calls, so a result holds only
 * for the layout at that moment.
 */
#include "tutorial/PromptPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Utf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

struct Box {
    float xMin, yMin, xMax, yMax;
    // Strict comparisons: boxes that merely share an edge do not cross.
    bool Crosses(const Box& o) const {
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
};

// A node's rectangle in the overlay's space (nothing here is rotated).
Box BoxIn(const eng::Node& overlay, const eng::Node& n) {
    // Starts inside out, so the first corner sets all four sides.
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const eng::Vec3& w : n.GetWorldCorners()) {
        const eng::Vec3 p = overlay.WorldToLocal(w);
        b.xMin = std::min(b.xMin, p.x);
        b.xMax = std::max(b.xMax, p.x);
        b.yMin = std::min(b.yMin, p.y);
        b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

bool Hidden(const eng::Node& n) {
    return !n.activeInHierarchy() || n.localScale.x == 0 || n.localScale.y == 0;
}

// Texts with words and pictures smaller than a third of the screen: what the player reads on the panel, not
// its backdrops.
void Collect(const eng::Node& overlay, const eng::Node& n, float screenArea, std::vector<Box>& out) {
    // Drops the whole subtree, so children of a zero-scaled node are not measured.
    if (Hidden(n)) return;
    const eng::Text* text = n.GetComponent<eng::Text>();
    const eng::Image* image = n.GetComponent<eng::Image>();
    const bool words = text && text->enabled() && !text->text.empty() && text->color.a > 0;
    const bool picture = image && image->enabled() && image->sprite && image->color.a > 0;
    if (words || picture) {
        const Box b = BoxIn(overlay, n);
        if (words || (b.xMax - b.xMin) * (b.yMax - b.yMin) < screenArea / 3) out.push_back(b);
    }
    for (int i = 0; i < n.childCount(); ++i) Collect(overlay, *n.child(i), screenArea, out);
}

}  // namespace

const eng::Node* PromptPlacement::PanelOf(const eng::Node* lit) {
    // The topmost canvas is the screen; the chain runs from the lit control up to its child.
    const eng::Node* screen = nullptr;
    // Runs on to the root without stopping at a match, so nested canvases are passed over for the
    // outermost one.
    for (const eng::Node* n = lit; n; n = n->parent())
        if (n->GetComponent<eng::Canvas>()) screen = n;
    std::vector<const eng::Node*> chain;
    for (const eng::Node* n = lit; n && n != screen; n = n->parent()) chain.push_back(n);
    // The chain is empty when `lit` is null or is itself the topmost canvas.
    if (!screen || chain.empty()) return nullptr;
    const eng::Node* top = chain.back();
    if (top->name == "gamePanel(Clone)" && chain.size() >= 2) return chain[chain.size() - 2];
    return top;
}

float PromptPlacement::FreeY(const eng::Node& overlay, const eng::Text& prompt, const eng::Node* lit,
                             float wantedY) {
    const eng::Node* panel = PanelOf(lit);
    if (!panel) return wantedY;
    const Box screen = BoxIn(overlay, overlay);
    std::vector<Box> content;
    Collect(overlay, *panel, (screen.xMax - screen.xMin) * (screen.yMax - screen.yMin), content);
    // Added separately because Collect skips a large picture or a control with no graphic of its
    // own.
    content.push_back(BoxIn(overlay, *lit));

    // The prompt's lines as drawn: a full width per Chinese character, half for the rest, wrapped in its
    // rectangle.
    float width = 0;
    for (char32_t c : eng::utf::Decode(prompt.text)) width += c < 0x2E80 ? 0.5f : 1.0f;
    width *= static_cast<float>(prompt.fontSize);
    const float boxWidth = prompt.node()->sizeDelta.x;
    // For example, 20 full-width characters at size 30 are 600 wide; in a 400 box that makes 2
    // lines, half 200 and halfHeight 39.
    const float lines = std::max(1.0f, std::ceil(width / std::max(1.0f, boxWidth)));
    const float half = std::min(width, boxWidth) / 2, halfHeight = lines * prompt.fontSize * 0.65f;
    const float centreY = (screen.yMin + screen.yMax) / 2;
    auto clear = [&](float y) {
        const Box lineBox{-half, centreY + y - halfHeight, half, centreY + y + halfHeight};
        if (lineBox.yMax > screen.yMax - kTopBar || lineBox.yMin < screen.yMin + kBottomBar) return false;
        return std::none_of(content.begin(), content.end(), [&](const Box& b) { return b.Crosses(lineBox); });
    };
    if (clear(wantedY)) return wantedY;
    const float reach = screen.yMax - screen.yMin;
    // Tries the higher row first at each distance: from 100 it probes 110, 90, 120, 80.
    for (float d = kStep; d < reach; d += kStep) {
        if (clear(wantedY + d)) return wantedY + d;
        if (clear(wantedY - d)) return wantedY - d;
    }
    return wantedY;
}
