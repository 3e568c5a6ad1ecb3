/*
 * Makes sizeDelta the node's whole size by first collapsing the anchors.
 */
#include "engine/ui/Image.h"

#include "engine/core/Node.h"

namespace eng {

void Image::SetNativeSize() {
    if (!sprite || !node()) return;
    Node& n = *node();
    n.anchorMax = n.anchorMin;
    n.sizeDelta = sprite->size();
}

}  // namespace eng
