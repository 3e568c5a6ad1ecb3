#pragma once
// The skeleton data of a placeholder figure in the engine's format (engine/anim/SkeletonData.h): one rig of
// tinted shapes (legs, body, arms, head, eyes, hat), with a palette and proportions from the figure's name,
// and the animations the game plays: "huxi" (breathing loop), "walk", "do" (a working swing), "down"
// (landing), "win" (arms up, a hop) and "animation" (a pulse for banners). The "chest" shape is a winged
// treasure chest (box, lid, band, lock, two wings) with the same animations: it floats, flaps and hops.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace artgen {

class SkeletonMaker {
  public:
    static nlohmann::ordered_json Make(const std::string& name, const std::vector<eng::Color>& palette,
                                       const std::string& shape = "figure");
};

}  // namespace artgen
