#pragma once
// Sprite metadata by resource path, read once per process. Headless runs need no pixels: only the render
// backend ever opens the textures named here.
//
// Atlas "Atlas/sprite" -> <root>/Atlas/sprite.json:
//   {"pages": ["Atlas/sprite_0.png", ...],
//    "sprites": {"主城背景": {"page": 0, "x": 0, "y": 0, "w": 1080, "h": 1920, "border": [0, 0, 0, 0]}, ...}}
//   x, y, w, h: the sprite's rectangle on its page in pixels (origin top-left of the page); "page" defaults
//   to 0; "border" (optional) is the nine-slice border in pixels, left, bottom, right, top.
// Standalone sprite "Logo/Chinese" -> <root>/Logo/Chinese.json:
//   {"texture": "Logo/Chinese.png", "w": 600, "h": 300, "border": [0, 0, 0, 0]}
//   the whole texture is the sprite; "border" is optional.
// Texture paths are relative to the asset root. A sprite reference in data ("Atlas/sprite:card3" or
// "Logo/Chinese") is resolved by Find.
//
// A missing atlas, atlas entry or standalone file gives nullptr and logs one warning per missing name (the
// renderer draws a placeholder). A file that exists but is malformed is a build fault: ResourceError naming
// it.
#include <string>
#include <string_view>

#include "engine/res/Sprite.h"

namespace eng {

class SpriteCatalog {
  public:
    // The sprite `name` of atlas `atlasPath` ("Atlas/sprite", "主城背景").
    static SpritePtr GetAtlasSprite(std::string_view atlasPath, std::string_view name);
    // Whether the atlas holds that sprite, without a warning when it does not (checks of table rows).
    static bool HasAtlasSprite(std::string_view atlasPath, std::string_view name);
    // A standalone sprite by path ("Logo/Chinese", "ChapterMap/map1").
    static SpritePtr LoadSprite(std::string_view path);
    // "atlasPath:name" picks an atlas entry, anything else is a standalone path.
    static SpritePtr Find(std::string_view reference);
    // Reads an atlas ahead of use; false (and one warning) when it does not exist.
    static bool LoadAtlas(std::string_view atlasPath);
    // Drops every cached atlas and sprite (tests that change the asset root; a root change also drops them).
    static void Reset();
};

}  // namespace eng
