#pragma once
// Packs rectangles onto pages of at most kPageSize x kPageSize pixels in shelves (tallest first, ties by the
// order given), with a gap between sprites so that filtering never bleeds a neighbour in. A sprite wider or
// taller than a page (a background drawn at the size it is shown) gets a page of its own, just its size,
// after the others.
#include <vector>

namespace artgen {

struct PackedRect {
    int page = 0, x = 0, y = 0;
};

class AtlasPacker {
  public:
    static constexpr int kPageSize = 2048;
    static constexpr int kGap = 2;
    // sizes: {w, h}, each at least 1. Returns one placement per size and the used height of each page (and,
    // when asked, its used width: as far as its sprites reach, or an oversized sprite's own), so that no page
    // is larger than what it holds.
    static std::vector<PackedRect> Pack(const std::vector<std::pair<int, int>>& sizes,
                                        std::vector<int>& pageHeights,
                                        std::vector<int>* pageWidths = nullptr);
};

}  // namespace artgen
