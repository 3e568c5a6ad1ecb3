#pragma once
// Skeleton data: a rig of tinted shapes with named animations, loaded by resource path
// ("SkeletonData/Role/role_3" -> <root>/SkeletonData/Role/role_3.json) and shared by every figure that shows
// it.
//
// File format (figure units are canvas units; y up; the origin is the figure's root, at its feet):
//   {
//     "bounds":  [x, y, w, h],            the setup pose's bounding box (fits a rectangle to the figure)
//     "palette": ["#RRGGBB", ...],        optional; a slot's "color" may be an index into it
//     "bones": [                          parents before children; the first bone is the root
//       {"name": "root"},
//       {"name": "body", "parent": "root", "x": 0, "y": 60, "rot": 0, "sx": 1, "sy": 1}, ...],
//     "slots": [                          in draw order, back to front
//       {"name": "body", "bone": "body", "shape": "ellipse", "x": 0, "y": 0, "w": 80, "h": 120,
//        "rot": 0, "radius": 0, "color": 0}, ...],
//     "animations": {
//       "huxi": {"duration": 1.6,
//                "bones": {"body": [{"t": 0, "sy": 1}, {"t": 0.8, "sy": 1.04}, {"t": 1.6, "sy": 1}]}}, ...}
//   }
// Shapes: "rect", "roundRect" (corner "radius"), "ellipse", "triangle" (apex up), each centred on (x, y) in
// its bone's space. Bone fields default to 0 (position, rot in degrees ccw) and 1 (scale). An animation key
// sets any of "x", "y", "rot" (added to the setup value) and "sx", "sy" (multiplying it) at time "t"; each
// property is interpolated linearly between the keys that name it and holds its first/last value outside
// them. Properties an animation does not key keep their current value. Unknown keys, unknown bone names and
// bad values are ResourceErrors naming the file and the JSON pointer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class SkeletonData {
  public:
    enum class Shape { Rect, RoundRect, Ellipse, Triangle };
    enum class Property { X, Y, Rot, ScaleX, ScaleY };

    struct Bone {
        std::string name;
        int parent = -1;  // index of an earlier bone; -1 for the root
        float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        Shape shape = Shape::Rect;
        float x = 0, y = 0, w = 0, h = 0, rot = 0, radius = 0;
        Color color;
    };
    struct Key {
        float t = 0;
        float value = 0;
    };
    struct Timeline {
        int bone = 0;
        Property property = Property::X;
        std::vector<Key> keys;  // sorted by t
        float ValueAt(float t) const;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<Timeline> timelines;
    };
    struct Bounds {
        float x = 0, y = 0, w = 0, h = 0;
    };

    // Loads (once per process and asset root) the data at path. Throws ResourceError naming the path when it
    // is missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    // Parses the text of a skeleton file; path names it in errors and gives the data its name.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view path, const std::string& text);
    // Drops the cache (tests).
    static void Reset();

    // The last path segment ("role_3"): what game code compares to a table's skeleton name.
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<Color>& palette() const { return palette_; }
    Bounds bounds() const { return bounds_; }
    const Animation* FindAnimation(std::string_view animationName) const;
    int FindBone(std::string_view boneName) const;  // -1 when absent

  private:
    std::string name_, path_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Animation> animations_;
    std::vector<Color> palette_;
    Bounds bounds_;
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace eng
