#pragma once
// Materials by resource path: "Material/UIGray" -> <root>/Material/UIGray.json:
//   {"shader": "gray", "floats": {"radius": 0.5}, "vectors": {"center": [0.5, 0.5, 0, 0]}}
// "shader" names what the renderer does ("default", "gray", "spotlight"); "floats" and "vectors" (2 to 4
// numbers, missing components 0) are optional starting values of the named parameters.
// Load gives one shared material per path (every grey image shares it); Instantiate gives an image its own
// copy for per-image parameters (the tutorial spotlight's hole). A missing material gives nullptr and logs
// one warning; a malformed file is a ResourceError naming it.
#include <string_view>

#include "engine/res/Material.h"

namespace eng {

class MaterialCatalog {
  public:
    static MaterialPtr Load(std::string_view path);
    // A fresh copy of the material at path (nullptr, with the warning, when missing).
    static MaterialPtr Instantiate(std::string_view path);
    // A fresh copy of a material (nullptr for nullptr).
    static MaterialPtr Instantiate(const MaterialPtr& material);
    static void Reset();
};

}  // namespace eng
