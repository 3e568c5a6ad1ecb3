#pragma once
// The card draws shared by the achievement rewards, the chests and the prize wheel, as plain functions of the
// random number so that a test can name the card a number gives:
//   CardDraw::PickByWindow(props, &Propbar::gorgeous, r)   r in [0, total]: the first key whose window
//                                                          (weights before it, that + its own weight] holds
//                                                          r; none (r = 0, or past the total) gives the
//                                                          highest key
//   CardDraw::PickRare(rareIds, r)                          r in [0, rareIds.size()): that rare card
// The Draw* helpers take the random number from eng::Random.
#include <map>
#include <vector>

#include "framework/foundations/Propbar.h"

class CardDraw {
  public:
    static int PickByWindow(const std::map<int, Propbar>& props, int Propbar::*weight, int r);
    // The ids of the rare cards (quality 1), by key.
    static std::vector<int> RareIds(const std::map<int, Propbar>& props);
    // An r outside the list is clamped into it; an empty list gives -1.
    static int PickRare(const std::vector<int>& rareIds, int r);

    // A card by the luxury-chest weights: r from 0 to the global "gorgeousSum", both included (read at each
    // draw).
    static int DrawLuxury();
    // A rare card, uniformly; -1 (logged) when the table has none.
    static int DrawRare();
};
