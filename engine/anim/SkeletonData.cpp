/*
 * Turns skeleton JSON into shared, read-only SkeletonData and keeps one parsed copy per resource
 * path. Load looks in a process-wide cache and on a miss hands the file's text to Parse, which
 * throws on a bad value, so nothing half-built is cached or returned. Parse reads the palette and
 * bones first, because slots and animations are resolved against them: bone names become indices,
 * palette numbers become colours. During play, Timeline::ValueAt samples the sorted keys that
 * Parse produced. The cache has no lock, so Load and Reset must not overlap between threads.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <map>

#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

struct Cache {
    std::string root;
    std::map<std::string, SkeletonDataPtr, std::less<>> data;
};

// Empties the cache when the asset root has changed since the last call, because the same path
// then names another file. Data already handed out stays alive through its shared_ptr.
Cache& TheCache() {
    static Cache cache;
    if (cache.root != Resources::Root()) {
        cache.data.clear();
        cache.root = Resources::Root();
    }
    return cache;
}

// A missing shape counts as "rect". No return follows FailAt, so it has to throw.
SkeletonData::Shape ShapeOf(JsonFields& f) {
    std::string s = f.String("shape", "rect");
    if (s == "rect") return SkeletonData::Shape::Rect;
    if (s == "roundRect") return SkeletonData::Shape::RoundRect;
    if (s == "ellipse") return SkeletonData::Shape::Ellipse;
    if (s == "triangle") return SkeletonData::Shape::Triangle;
    f.FailAt("shape", "unknown shape \"" + s + "\" (rect, roundRect, ellipse, triangle)");
}

}  // namespace

float SkeletonData::Timeline::ValueAt(float t) const {
    if (keys.empty()) return property == Property::ScaleX || property == Property::ScaleY ? 1.0f : 0.0f;
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    // For t strictly between the first and last key times, hi is the first key later than t and
    // has a key before it. When several keys share time t, lo is the last of them.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.t; });
    auto lo = hi - 1;
    float span = hi->t - lo->t;
    if (span <= 0) return hi->value;
    return Lerp(lo->value, hi->value, (t - lo->t) / span);
}

SkeletonDataPtr SkeletonData::Parse(std::string_view path, const std::string& text) {
    const std::string file = std::string(path) + ".json";
    nlohmann::json doc = JsonFields::Parse(text, file);
    JsonFields top(doc, file);
    auto d = std::make_shared<SkeletonData>();
    d->path_ = std::string(path);
    size_t slash = path.rfind('/');
    d->name_ = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));

    if (const nlohmann::json* b = top.Get("bounds")) {
        const std::string where = file + ": " + top.PointerOf("bounds");
        if (!b->is_array() || b->size() != 4) throw ResourceError(where + ": expected [x, y, w, h]");
        d->bounds_ = {JsonFields::ToFloat((*b)[0], where + "/0"), JsonFields::ToFloat((*b)[1], where + "/1"),
                      JsonFields::ToFloat((*b)[2], where + "/2"), JsonFields::ToFloat((*b)[3], where + "/3")};
        if (d->bounds_.w < 0 || d->bounds_.h < 0)
            throw ResourceError(where + ": width and height must be >= 0");
    }
    if (const nlohmann::json* p = top.Get("palette")) {
        const std::string where = file + ": " + top.PointerOf("palette");
        if (!p->is_array()) throw ResourceError(where + ": expected an array of colours");
        for (size_t i = 0; i < p->size(); ++i)
            d->palette_.push_back(JsonFields::ToColour((*p)[i], where + "/" + std::to_string(i)));
    }

    const nlohmann::json* bones = top.Get("bones");
    if (!bones || !bones->is_array() || bones->empty())
        top.FailAt("bones", "expected an array of at least one bone");
    for (size_t i = 0; i < bones->size(); ++i) {
        JsonFields f((*bones)[i], file, top.PointerOf("bones") + "/" + std::to_string(i));
        Bone bone;
        bone.name = f.String("name");
        if (bone.name.empty()) f.FailAt("name", "a bone needs a name");
        // FindBone sees only the bones pushed so far, so this catches a repeated name, and the
        // parent lookup below accepts earlier bones only. A bone naming itself, or a first bone
        // naming any parent, fails. Each parent index is therefore smaller than its child's, which
        // SkeletonFigure::ComputeBoneTransforms depends on.
        if (d->FindBone(bone.name) >= 0) f.FailAt("name", "bone \"" + bone.name + "\" defined twice");
        if (f.Has("parent")) {
            std::string parent = f.String("parent");
            bone.parent = d->FindBone(parent);
            if (bone.parent < 0) f.FailAt("parent", "names no earlier bone (\"" + parent + "\")");
        } else if (i > 0) {
            f.FailAt("parent", "missing: only the first bone is the root");
        }
        bone.x = f.Float("x", 0);
        bone.y = f.Float("y", 0);
        bone.rot = f.Float("rot", 0);
        bone.sx = f.Float("sx", 1);
        bone.sy = f.Float("sy", 1);
        f.Finish();
        d->bones_.push_back(std::move(bone));
    }

    if (const nlohmann::json* slots = top.Get("slots")) {
        if (!slots->is_array()) top.FailAt("slots", "expected an array");
        for (size_t i = 0; i < slots->size(); ++i) {
            JsonFields f((*slots)[i], file, top.PointerOf("slots") + "/" + std::to_string(i));
            Slot slot;
            slot.name = f.String("name");
            std::string bone = f.String("bone");
            slot.bone = d->FindBone(bone);
            if (slot.bone < 0) f.FailAt("bone", "names no bone (\"" + bone + "\")");
            slot.shape = ShapeOf(f);
            slot.x = f.Float("x", 0);
            slot.y = f.Float("y", 0);
            slot.w = f.Float("w", 0);
            slot.h = f.Float("h", 0);
            slot.rot = f.Float("rot", 0);
            slot.radius = f.Float("radius", 0);
            // A whole number picks from the palette, so with 3 colours 0 to 2 are valid; other
            // values go to ToColour. The colour is copied into the slot, and without this field
            // the slot keeps Color's default.
            if (const nlohmann::json* c = f.Get("color")) {
                if (c->is_number_integer()) {
                    auto index = c->get<long long>();
                    if (index < 0 || index >= static_cast<long long>(d->palette_.size()))
                        f.FailAt("color", "palette index out of range (" +
                                              std::to_string(d->palette_.size()) + " colours)");
                    slot.color = d->palette_[static_cast<size_t>(index)];
                } else {
                    slot.color = JsonFields::ToColour(*c, file + ": " + f.PointerOf("color"));
                }
            }
            f.Finish();
            d->slots_.push_back(std::move(slot));
        }
    }

    if (top.Has("animations")) {
        JsonFields anims = top.Object("animations");
        for (auto it = anims.value().begin(); it != anims.value().end(); ++it) {
            JsonFields a = anims.Object(it.key());
            Animation anim;
            anim.name = it.key();
            anim.duration = a.Float("duration", 0);
            if (anim.duration < 0) a.FailAt("duration", "must be >= 0 seconds");
            if (a.Has("bones")) {
                JsonFields boneTracks = a.Object("bones");
                for (auto bt = boneTracks.value().begin(); bt != boneTracks.value().end(); ++bt) {
                    int bone = d->FindBone(bt.key());
                    if (bone < 0) boneTracks.FailAt(bt.key(), "names no bone");
                    const nlohmann::json* keys = boneTracks.Get(bt.key());
                    if (!keys->is_array()) boneTracks.FailAt(bt.key(), "expected an array of keys");
                    static const std::pair<const char*, Property> kProps[] = {{"x", Property::X},
                                                                              {"y", Property::Y},
                                                                              {"rot", Property::Rot},
                                                                              {"sx", Property::ScaleX},
                                                                              {"sy", Property::ScaleY}};
                    // One timeline per property in the order of kProps: index p must mean the same
                    // in both.
                    Timeline tl[5];
                    for (size_t k = 0; k < keys->size(); ++k) {
                        JsonFields key((*keys)[k], file,
                                       boneTracks.PointerOf(bt.key()) + "/" + std::to_string(k));
                        float t = key.Float("t", 0);
                        if (t < 0) key.FailAt("t", "must be >= 0 seconds");
                        // A key joins only the timelines of the properties it names: {"t": 0.8,
                        // "sy": 1.04} goes to tl[4] alone, so the other properties interpolate
                        // straight past 0.8.
                        for (size_t p = 0; p < 5; ++p)
                            if (key.Has(kProps[p].first))
                                tl[p].keys.push_back({t, key.Float(kProps[p].first, 0)});
                        key.Finish();
                    }
                    for (size_t p = 0; p < 5; ++p) {
                        // Leaving out unkeyed properties is what lets SkeletonFigure::Apply keep
                        // their current value; an empty timeline would force them back to the
                        // setup value.
                        if (tl[p].keys.empty()) continue;
                        tl[p].bone = bone;
                        tl[p].property = kProps[p].second;
                        // The file may list keys in any order, but ValueAt needs them sorted. The
                        // stable sort keeps keys with equal times in file order, so two keys at
                        // 0.5 with values 0 and 10, placed between other keys, make a jump: the
                        // value runs to 0 and goes on from 10.
                        std::stable_sort(tl[p].keys.begin(), tl[p].keys.end(),
                                         [](const Key& x, const Key& y) { return x.t < y.t; });
                        anim.timelines.push_back(std::move(tl[p]));
                    }
                }
            }
            a.Finish();
            d->animations_.push_back(std::move(anim));
        }
    }
    top.Finish();
    return d;
}

SkeletonDataPtr SkeletonData::Load(std::string_view path) {
    Cache& c = TheCache();
    auto it = c.data.find(path);
    if (it != c.data.end()) return it->second;
    std::optional<std::string> text = Resources::TryLoadText(path);
    if (!text) {
        throw ResourceError("skeleton data not found: " + std::string(path) + " (looked for " +
                            Resources::FilePath(path, ".json") + ")");
    }
    SkeletonDataPtr d = Parse(path, *text);
    // Reached only when Parse succeeded, so a missing or malformed file is tried again on the next
    // Load.
    c.data.emplace(std::string(path), d);
    return d;
}

// Figures keep the data they hold; the next Load of a path reads its file again and gives a
// separate object.
void SkeletonData::Reset() {
    TheCache().data.clear();
}

// The result points into animations_, so it is valid only while this SkeletonData lives.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& a : animations_)
        if (a.name == animationName) return &a;
    return nullptr;
}

int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == boneName) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
