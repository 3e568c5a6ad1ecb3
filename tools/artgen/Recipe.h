#pragma once
// Draws one sprite of a manifest onto a new surface of its size (see Manifest.h for the drawings).
#include <array>
#include <string>

#include "tools/artgen/Manifest.h"

struct SDL_Surface;

namespace artgen {

class Recipe {
  public:
    // The caller frees the surface. border is set to the nine-slice borders the drawing needs (the entry's
    // own when it gives them).
    static SDL_Surface* Draw(const SpriteSpec& spec, const std::string& fontPath,
                             std::array<float, 4>& border);
};

}  // namespace artgen
