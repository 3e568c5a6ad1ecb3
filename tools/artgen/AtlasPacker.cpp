/*
 * Places sprites left to right on shelves and opens a new shelf or page when one is full. Sizes
 * are visited through a sorted index list, but each placement is stored at its sprite's original
 * index, so callers can match the result to their input.
 */
#include "tools/artgen/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace artgen {

std::vector<PackedRect> AtlasPacker::Pack(const std::vector<std::pair<int, int>>& sizes,
                                          std::vector<int>& pageHeights, std::vector<int>* pageWidths) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    std::vector<PackedRect> out(sizes.size());
    pageHeights.clear();
    int page = -1, x = 0, shelfY = 0, shelfH = 0;
    std::vector<int> widths;  // of the shared pages: as far right as a sprite reaches
    std::vector<size_t> oversized;
    for (size_t i : order) {
        const auto [w, h] = sizes[i];
        if (w < 1 || h < 1)
            throw std::invalid_argument("a sprite of " + std::to_string(w) + " x " + std::to_string(h) +
                                        " cannot be placed");
        if (w > kPageSize || h > kPageSize) {
            oversized.push_back(i);
            continue;
        }
        if (page < 0) {
            page = 0;
            pageHeights.push_back(0);
            widths.push_back(0);
        }
        // x already includes the gap. Three sprites 1000 wide start at 0 and 1002; the third would
        // end at 2004 + 1000 = 3004, past 2048, so it opens a shelf.
        if (x + w > kPageSize) {  // next shelf
            shelfY += shelfH + kGap;
            x = 0;
            shelfH = 0;
        }
        // Tested after the shelf step, because that step may push shelfY too far down.
        if (shelfY + h > kPageSize) {  // next page
            ++page;
            pageHeights.push_back(0);
            widths.push_back(0);
            x = shelfY = shelfH = 0;
        }
        out[i] = {page, x, shelfY};
        x += w + kGap;
        shelfH = std::max(shelfH, h);
        pageHeights[page] = std::max(pageHeights[page], shelfY + h);
        widths[page] = std::max(widths[page], out[i].x + w);
    }
    if (pageWidths) *pageWidths = widths;
    std::sort(oversized.begin(), oversized.end());  // in the order given
    for (size_t i : oversized) {
        // The page index is the count before the push, so oversized pages follow the shared ones.
        out[i] = {static_cast<int>(pageHeights.size()), 0, 0};
        pageHeights.push_back(sizes[i].second);
        if (pageWidths) pageWidths->push_back(sizes[i].first);
    }
    return out;
}

}  // namespace artgen
