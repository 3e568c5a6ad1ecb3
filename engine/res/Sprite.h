#pragma once
// Sprite metadata: enough for headless runs (no pixels). Pixels live in the atlas page or standalone PNG that
// `texture` names (relative to the asset root); only the render backend ever opens it.
#include <array>
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {

struct Sprite {
    std::string name;                // "主城背景", "card3"
    std::string atlas;               // "Atlas/sprite", or "" for a standalone sprite ("Logo/Chinese")
    std::string texture;             // page or file, e.g. "Atlas/sprite_0.png"
    int x = 0, y = 0, w = 0, h = 0;  // rectangle on the texture, pixels
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice borders: left, bottom, right, top (pixels)
    Vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
