#pragma once
// The order the UI is drawn in (and so, reversed, the order taps find elements in): canvases by sortingOrder
// (ties: scene order), then each canvas's nodes in pre-order, later siblings on top. Only enabled graphics on
// active nodes under a canvas are listed; a graphic outside any canvas is neither drawn nor hit.
#include <vector>

namespace eng {

class Node;
class Graphic;
class Canvas;

struct DrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the sorting canvas it draws in
    int depth = 0;                   // index in draw order: later is on top
};

class DrawOrder {
  public:
    static std::vector<DrawItem> Collect(const std::vector<Node*>& roots);
    // The roots of the running engine: the active scene's root, then the kept root (objects kept across
    // loads).
    static std::vector<Node*> EngineRoots();
};

}  // namespace eng
