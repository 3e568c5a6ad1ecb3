#pragma once
// Art manifests: every assets/art/*.json file (read in name order) says what placeholder art to make.
//
//   {
//     "sprites": [
//       {"atlas": "Atlas/sprite", "name": "主城背景", "size": [1080, 1920], "draw": "landscape",
//        "colors": ["#8FD3FF", "#FFF2C0"]},
//       {"atlas": "Atlas/sprite", "name": "card{0}", "range": [0, 10], "size": [180, 240], "draw":
//       "roundRect",
//        "label": "{0}"},
//       {"atlas": ["Atlas/sprite", "Atlas/otherSprite"], "table": "Data/upgrade", "field": "head",
//        "size": [160, 160], "draw": "circle"},
//       {"path": "ChapterMap/{0}", "table": "Data/chapter", "field": "chapterMap", "size": [1080, 1920],
//        "draw": "landscape"}
//     ],
//     "skeletons": [{"path": "SkeletonData/Role/{0}", "table": "Data/upgrade", "field": "skeleton"}],
//     "sounds": [{"path": "Music/bgm", "kind": "bgm"}],
//     "files": [{"path": "Material/UIGray.json", "json": {"shader": "gray"}}]
//   }
//
// Names: "{0}" in "name", "path" and "label" is replaced by each value of
//   "range": [first, last]     whole numbers, both included;
//   "values": ["a", "b", ...]  the given texts;
//   "table" + "field"          every non-empty value of that field over the table's rows (a text, a whole
//   number,
//                              or a list of them), in row order, each once;
// and without any of them the entry names one thing. "name" defaults to "{0}".
// Labels say what a picture shows in the player's words, never its name or a bare number: "{text:FIELD}" is
//   the language text (Data/language_Chinese) whose id is the FIELD of the value's row, "{initial:FIELD}" its
//   first character. The row is the first of the entry's table whose field holds the value, or with
//   "rows": "Data/x" the row of that table whose id is the value; no row leaves them empty.
// Target: "atlas" (one path or a list: the sprite goes into each) or "path" (a standalone sprite,
// <path>.png with its metadata <path>.json).
// Drawing ("draw"): roundRect (default), gradient, circle, ring, star, coin, gem, frame, landscape, sectors
//   (a disc of six wedges alternating the first two colours, the first centred at the top, rimmed with the
//   third; two colours leave the rim out), rim (a wheel's fixed rim: a band in the first colour with an edge
//   of the second along its inside, wide enough to hide the edge of a disc of 88% its size turning under it),
//   face (a portrait: skin, hair and an accessory told apart by the value's place; "mood": "cry"
//   weeps), creature (a boss's figure on a poster, likewise told apart), tab (a
//   bottom tab's selected look: a raised disc with a glow, its label in the middle), badge (a round plate
//   with a star ribbon, its label in the middle).
//   "size" [w, h] pixels, up to 4096 a side (default [128, 128]); "colors": one to three colours (default: a
//   hue from the name); "label": short text drawn with the CJK font; "radius": corner radius; "border":
//   nine-slice borders [left, bottom, right, top] in pixels (a frame gets one from its outline when not
//   given).
// Skeletons: a figure of tinted shapes with a palette and proportions from its name and the animations
//   "huxi", "walk", "do", "down", "win" and "animation"; optional "palette" (colours) and "shape": "chest"
//   (a winged treasure chest with the same animations instead of a person).
// Sounds: "kind" bgm (a seamless loop), victory, defeat, click or coin; optional "seconds".
// Files: "json" is written to <path> under the output unless the authored assets already have that file (so
//   authored effects and materials win over generated defaults).
// When two entries make the same sprite, an entry that names it directly wins over one from a table;
// otherwise the first one read wins. Unknown keys, bad values and missing tables are errors naming the file
// and the JSON pointer.
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace artgen {

struct SpriteSpec {
    std::string atlas;  // "" for a standalone sprite
    std::string name;   // the atlas entry, or the standalone resource path
    int w = 128, h = 128;
    std::string draw = "roundRect";
    std::vector<eng::Color> colors;
    std::string label;
    float radius = -1;  // -1: the recipe's default
    std::array<float, 4> border{0, 0, 0, 0};
    bool hasBorder = false;
    bool fromTable = false;
    int variant = 0;             // the value's place in its entry: tells apart faces and creatures of a kind
    std::string mood = "smile";  // faces: "smile" or "cry"
    std::string origin;          // "art/x.json: /sprites/3" for messages
};

struct SkeletonSpec {
    std::string path;
    std::vector<eng::Color> palette;
    std::string shape = "figure";  // "figure" (a person) or "chest" (a winged chest)
    bool fromTable = false;
};

struct SoundSpec {
    std::string path;
    std::string kind;
    float seconds = 0;  // 0: the kind's own length
};

struct FileSpec {
    std::string path;  // relative to the asset root, with its extension
    nlohmann::json content;
};

struct ArtPlan {
    std::vector<SpriteSpec> sprites;  // sorted by target, no duplicates
    std::vector<SkeletonSpec> skeletons;
    std::vector<SoundSpec> sounds;
    std::vector<FileSpec> files;
};

class Manifest {
  public:
    // Reads <sourceRoot>/art/*.json and the tables they name under <sourceRoot>. Throws eng::ResourceError.
    static ArtPlan Read(const std::string& sourceRoot);
    // The values a name source gives (exposed for tests).
    static std::vector<std::string> TableValues(const nlohmann::json& rows, const std::string& field);
};

}  // namespace artgen
