/*
 * Works out the area masks leave visible. ClipFor climbs from the parent to the root and
 * intersects the worldRect of each enabled mask it meets.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

RectMask::WorldRect RectMask::worldRect() const {
    WorldRect r;
    if (!node()) return r;
    auto c = node()->GetWorldCorners();
    // Starts from a real corner; starting from zeros would stretch the box to the world origin.
    r.xMin = r.xMax = c[0].x;
    r.yMin = r.yMax = c[0].y;
    for (auto& p : c) {
        r.xMin = std::min(r.xMin, p.x);
        r.xMax = std::max(r.xMax, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

bool RectMask::ClipFor(const Node* n, WorldRect& out) {
    bool any = false;
    for (const Node* p = n ? n->parent() : nullptr; p; p = p->parent()) {
        if (!(p->componentKinds() & kKind)) continue;
        for (auto& c : p->components())
            if (c->IsAlive() && c->enabled())
                if (auto* m = ComponentCast<RectMask>(c.get())) {
                    WorldRect r = m->worldRect();
                    if (!any) {
                        out = r;
                        any = true;
                    } else {
                        // Masks that don't overlap give an inverted rect: 0..10 with 20..30 leaves
                        // xMin 20, xMax 10. The result is still true, so callers need empty() to
                        // notice.
                        out.xMin = std::max(out.xMin, r.xMin);
                        out.yMin = std::max(out.yMin, r.yMin);
                        out.xMax = std::min(out.xMax, r.xMax);
                        out.yMax = std::min(out.yMax, r.yMax);
                    }
                }
    }
    return any;
}

}  // namespace eng
