/*
 * Turns JSON templates into live node trees in two phases. Expander first parses a file and
 * flattens its "use", "set" and "repeat" into a tree of Desc records, which a cache shared by all
 * calls keeps by path until the resource root changes or Reset is called. BuildNode then walks
 * that tree, creating nodes, applying node fields and running the component readers. References
 * between nodes wait in Build::linkSteps, because a path may name a node that is built later.
 * Templates::Instantiate drives both phases on an inactive root and switches it on last.
 */
#include "engine/ui/Templates.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/res/JsonFields.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Captions.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayout.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Node fields in the order they are applied (anchors first: the default size depends on them).
constexpr std::string_view kNodeFields[] = {"anchor", "pivot", "size", "at", "scale", "rot", "active"};
// ExpandNode uses this with IsComponentKey to decide which keys become layers. A key neither one
// knows has to be read or allowed there, or the strict check refuses it.
bool IsNodeField(std::string_view k) {
    return std::ranges::find(kNodeFields, k) != std::end(kNodeFields);
}
// One of the keys of kComponentReaders (below, with the readers).
bool IsComponentKey(std::string_view k);

// One value of a key and where it was written.
struct Layer {
    // A copy of the JSON, because the parsed document is gone once Expander::Load returns while
    // the layer lives on in the cache.
    json value;
    std::string file;
    // JSON pointer to the value inside the file, so an error in an inherited field names the place
    // that wrote it and not the place that used the template.
    std::string pointer;
    std::string Where() const { return file + ": " + pointer; }
};

// A template node with every "use", "set" and "repeat" expanded.
struct Desc {
    // For the top template this name goes unused: Instantiate names the root after the path. It
    // matters for children and for FindDesc lookups.
    std::string name;
    // Layers of a key run from the innermost template outwards: the template's own value, then
    // that of the node using it, then "set". For a node field the last layer wins. A component
    // layer changes just the fields it names, except "behaviour", where layers add up.
    std::map<std::string, std::vector<Layer>, std::less<>> fields;  // applied layer by layer, in order
    // Kept apart from the "at" layers, so the step still counts when "at" is absent or replaced by
    // a later layer.
    Vec2 offset{0, 0};                                              // added to "at" (repeat steps)
    std::vector<Desc> children;
};
using DescPtr = std::shared_ptr<const Desc>;

// Holds expanded templates and the styles document for one resource root. Entries are shared and
// const, so a user that wants to change a template must copy it first.
struct Cache {
    std::string root;
    std::map<std::string, DescPtr, std::less<>> templates;
    // Set once a lookup has finished, even if no file was found, so a missing styles file is not
    // searched for again. True with empty styles means there is none.
    bool stylesLoaded = false;
    std::optional<json> styles;
};

// Compares the root on each call and empties the cache when it has changed, since the same path
// may then mean another file. A DescPtr already handed out stays valid, but a reference into
// styles does not.
Cache& TheCache() {
    static Cache cache;
    if (cache.root != Resources::Root()) {
        cache.templates.clear();
        cache.stylesLoaded = false;
        cache.styles.reset();
        cache.root = Resources::Root();
    }
    return cache;
}

// "Prefab/Widgets/button" gives "button". A path without a slash comes back whole, and one ending
// in a slash gives an empty string.
std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

[[noreturn]] void Fail(const std::string& where, std::string_view what) {
    throw ResourceError(where + ": " + std::string(what));
}

// ---------------------------------------------------------------- expansion

class Expander {
  public:
    // usedAt is the file and pointer of the "use" that asked for the template and becomes the
    // prefix of error messages. It is empty for the template Instantiate asks for.
    DescPtr Load(const std::string& path, const std::string& usedAt);

  private:
    // An exception during expansion leaves its entries here, so an Expander must not be used again
    // after a failure. Instantiate makes a new one for each call.
    std::vector<std::string> stack_;  // templates being expanded, outermost first

    // isRoot lifts the demand for a name, since Load can take one from the path. repeatKeysAllowed
    // lets "repeat", "step" and "from" pass the strict key check for entries ExpandChild has
    // already handled.
    Desc ExpandNode(const json& obj, const std::string& file, const std::string& pointer, bool isRoot,
                    bool repeatKeysAllowed);
    // Appends one node for a plain entry, or as many as "repeat" asks for, which may be none.
    void ExpandChild(const json& entry, const std::string& file, const std::string& pointer,
                     std::vector<Desc>& out);
};

// Walks child names from d, taking the first match when siblings share a name. An empty path or
// "." gives d itself, and ".." has no special meaning here. The pointer goes into the children
// vectors, so it must not be kept across a change to them.
Desc* FindDesc(Desc& d, std::string_view path) {
    Desc* cur = &d;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        start = end + 1;
        if (seg.empty() || seg == ".") continue;
        auto it = std::ranges::find_if(cur->children, [&](const Desc& c) { return c.name == seg; });
        if (it == cur->children.end()) return nullptr;
        cur = &*it;
    }
    return cur;
}

// Looks in the cache, then for a cycle, then for the file. A template enters the cache only when
// fully expanded, so one still in progress is found on stack_ instead.
DescPtr Expander::Load(const std::string& path, const std::string& usedAt) {
    Cache& cache = TheCache();
    if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;
    const std::string prefix = usedAt.empty() ? std::string() : usedAt + ": ";
    // If Prefab/a uses Prefab/b and that uses Prefab/a again, the message reads "Prefab/a ->
    // Prefab/b -> Prefab/a". Without this test the expansion would recurse without end.
    if (std::ranges::find(stack_, path) != stack_.end()) {
        std::string chain;
        for (const std::string& p : stack_) chain += p + " -> ";
        throw ResourceError(prefix + "template cycle: " + chain + path);
    }
    std::optional<std::string> text = Resources::TryLoadText(path);
    if (!text)
        throw ResourceError(prefix + "template not found: " + path + " (looked for " +
                            Resources::FilePath(path, ".json") + ")");
    const std::string file = path + ".json";
    json doc = JsonFields::Parse(*text, file);
    // Must be pushed before expanding, because nested "use" keys call Load again and look for
    // themselves on this stack.
    stack_.push_back(path);
    Desc d = ExpandNode(doc, file, "", true, false);
    stack_.pop_back();
    // Applies to a root that states no name. A root with "use" has already inherited the name of
    // the template it uses.
    if (d.name.empty()) d.name = LastSegment(path);
    auto ptr = std::make_shared<const Desc>(std::move(d));
    // A template that failed never gets here, so the next request reads its file again and reports
    // the error again.
    cache.templates.emplace(path, ptr);
    return ptr;
}

// Collects the layers of one node and expands its children. The order is what gives overrides
// their meaning: first the used template, then this node's own keys and children, then "set".
Desc Expander::ExpandNode(const json& obj, const std::string& file, const std::string& pointer, bool isRoot,
                          bool repeatKeysAllowed) {
    // Keeps track of the keys that were read or allowed, so Finish at the end can refuse the rest.
    JsonFields f(obj, file, pointer);
    Desc d;
    const json* use = f.Get("use");
    if (use) {
        if (!use->is_string() || use->get_ref<const std::string&>().empty())
            f.FailAt("use", "expected the path of a template below Prefab/ (\"Widgets/button\")");
        // Copies the cached Desc, children included, because layers are added to it below and the
        // cached one serves other users too. "Widgets/button" loads "Prefab/Widgets/button".
        d = *Load("Prefab/" + use->get<std::string>(), file + ": " + f.PointerOf("use"));
        if (f.Has("name")) d.name = f.String("name");
    } else {
        d.name = f.String("name");
        // Child names are what "set" keys and link paths look up, so a nameless child could not be
        // reached.
        if (!isRoot && d.name.empty()) f.FailAt("name", "missing: every node below the root needs a name");
    }
    if (repeatKeysAllowed) {
        // Allowed but not read here: ExpandChild has already checked and used these three.
        f.Allow("repeat");
        f.Allow("step");
        f.Allow("from");
    }
    // Values are stored unchecked and looked at when the node is built. The order of keys in the
    // file does not matter, since BuildNode applies them in the order of its own tables.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // Structural keys such as "use" and "children" are skipped along with unknown ones. The
        // unknown ones then fail in Finish.
        if (!IsNodeField(it.key()) && !IsComponentKey(it.key())) continue;
        f.Allow(it.key());
        d.fields[it.key()].push_back({it.value(), file, f.PointerOf(it.key())});
    }
    // With "use", these children are appended after those of the template, so they are created
    // later than the inherited ones.
    if (const json* children = f.Get("children")) {
        if (!children->is_array()) f.FailAt("children", "expected an array of nodes");
        for (size_t i = 0; i < children->size(); ++i)
            ExpandChild((*children)[i], file, f.PointerOf("children") + "/" + std::to_string(i), d.children);
    }
    // Runs after the children were added, so a path may also name a child added by this node.
    if (const json* set = f.Get("set")) {
        if (!use) f.FailAt("set", "only a node with \"use\" sets fields of the template it uses");
        JsonFields sets(*set, file, f.PointerOf("set"));
        for (auto it = set->begin(); it != set->end(); ++it) {
            sets.Allow(it.key());
            // With the key "label/icon" this finds child "label" and then its child "icon". The
            // key "." changes the used template's root itself.
            Desc* target = FindDesc(d, it.key());
            if (!target)
                sets.FailAt(it.key(),
                            "no node \"" + it.key() + "\" in template Prefab/" + use->get<std::string>());
            JsonFields part(it.value(), file, sets.PointerOf(it.key()));
            for (auto k = it.value().begin(); k != it.value().end(); ++k) {
                if (!IsNodeField(k.key()) && !IsComponentKey(k.key()))
                    part.FailAt(k.key(), "unknown key (\"set\" changes node fields and components)");
                // Added last, so it wins. If the template gives "label" the size [100, 40] and
                // "set" gives it [80, 20], both layers are applied in turn and the node ends at
                // [80, 20].
                target->fields[k.key()].push_back({k.value(), file, part.PointerOf(k.key())});
            }
        }
    }
    f.Finish();
    return d;
}

// Expands one entry of a "children" array. The repeat keys are read straight from the JSON, before
// ExpandNode sees the entry, because they decide how often it is called.
void Expander::ExpandChild(const json& entry, const std::string& file, const std::string& pointer,
                           std::vector<Desc>& out) {
    if (!entry.is_object() || !entry.contains("repeat")) {
        out.push_back(ExpandNode(entry, file, pointer, false, false));
        return;
    }
    const std::string where = file + ": " + pointer;
    const json& r = entry["repeat"];
    // The integer test must come before get, and the upper bound makes the cast to int below
    // lossless.
    if (!r.is_number_integer() || r.get<long long>() < 0 || r.get<long long>() > 1000)
        Fail(where + "/repeat", "expected a count from 0 to 1000");
    const int count = static_cast<int>(r.get<long long>());
    Vec2 step{0, 0};
    if (entry.contains("step")) step = JsonFields::ToVector2(entry["step"], where + "/step");
    int from = 0;
    if (entry.contains("from")) {
        const json& fr = entry["from"];
        if (!fr.is_number_integer() || fr.get<long long>() < 0 || fr.get<long long>() > 1000000)
            Fail(where + "/from", "expected a whole number from 0");
        // With from at most 1000000 and i below 1000, the sum used in names stays well inside an
        // int.
        from = static_cast<int>(fr.get<long long>());
    }
    // Without {i} the copies would share one name, and a lookup by name would reach just the first
    // of them.
    if (!entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get_ref<const std::string&>().find("{i}") == std::string::npos)
        Fail(where + "/name", "a repeated node needs a name holding {i} (\"card_{i}\")");
    const std::string pattern = entry["name"].get<std::string>();
    // A repeat of 0 is still checked once, so its mistakes do not wait for a count above 0.
    for (int i = 0; i < std::max(count, 1); ++i) {
        // A fresh copy for each pass, since the name is replaced in it while the entry itself
        // stays const.
        json copy = entry;
        std::string name = pattern;
        // Replaces each {i} in the pattern. With "card_{i}", from 1 and a repeat of 3, the names
        // are card_1, card_2 and card_3. The search resumes at the inserted digits, which cannot
        // form a new {i}.
        for (size_t at = name.find("{i}"); at != std::string::npos; at = name.find("{i}", at))
            name.replace(at, 3, std::to_string(from + i));
        copy["name"] = name;
        Desc d = ExpandNode(copy, file, pointer, false, true);
        // The first copy stays in place. A step of [0, -60] gives the offsets 0, -60 and -120 for
        // three copies.
        d.offset += step * static_cast<float>(i);
        // For a repeat of 0 the one checked node is dropped here.
        if (i < count) out.push_back(std::move(d));
    }
}

// ---------------------------------------------------------------- building

struct Build {
    // Upper limit for paths: FollowPath does not climb above this node.
    Node* root = nullptr;
    // Steps run in the order they were added: a parent's before its children's, and within a node
    // in reader order. They capture this Build by reference, so it must stay alive and in place
    // until they have run.
    std::vector<std::function<void()>> linkSteps;  // run once every node exists
};

// Loads the styles file when a text first names a style. A missing file is remembered, while a
// parse error throws before the flag is set, so the next use tries again. The reference holds
// until the cache is emptied.
const json& StylesDoc(const Layer& at) {
    Cache& cache = TheCache();
    if (!cache.stylesLoaded) {
        const std::string path(Templates::kStylesPath);
        if (std::optional<std::string> text = Resources::TryLoadText(path))
            cache.styles = JsonFields::Parse(*text, path + ".json");
        cache.stylesLoaded = true;
    }
    if (!cache.styles)
        Fail(at.Where() + "/style", "no styles file " + std::string(Templates::kStylesPath) + ".json");
    // Tested on each call, because a document that parsed but is no object stays in the cache.
    if (!cache.styles->is_object())
        Fail(std::string(Templates::kStylesPath) + ".json: /", "expected an object");
    return *cache.styles;
}

// Lets several layers of one key edit the same component: the first layer adds it and later ones
// find it.
template <class T>
T* GetOrAdd(Node* n) {
    if (T* c = n->GetComponent<T>()) return c;
    return n->AddComponent<T>();
}

// Follows a relative path from a node, staying inside the template.
Node* FollowPath(Node* from, const Build& b, std::string_view path) {
    // An empty path or "." ends at the starting node. "../fill" goes to the parent and then to its
    // child "fill". A step that finds nothing makes cur null, which ends the loop.
    Node* cur = from;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        start = end + 1;
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            // Climbing from the template root gives null rather than the parent, so a template
            // cannot link to nodes of the scene it is placed in.
            cur = cur == b.root ? nullptr : cur->parent();
        } else {
            cur = cur->Find(seg);
        }
    }
    return cur;
}

// Returns a node or throws. The path is relative to the node that carries the component, not to
// the template root.
Node* RefNode(JsonFields& f, std::string_view key, Node* from, const Build& b) {
    std::string path = f.String(key);
    Node* n = FollowPath(from, b, path);
    if (!n) f.FailAt(key, "no node at \"" + path + "\" from \"" + from->name + "\" inside the template");
    return n;
}

// Looks for a component that a reader has added, so it is called from link steps, when all nodes
// carry theirs. templateKey serves the error message alone.
template <class T>
T* RefComponent(JsonFields& f, std::string_view key, Node* from, const Build& b,
                std::string_view templateKey) {
    Node* n = RefNode(f, key, from, b);
    T* c = n->GetComponent<T>();
    if (!c) f.FailAt(key, "node \"" + n->name + "\" carries no \"" + std::string(templateKey) + "\"");
    return c;
}

// An absent key returns def. Callers pass the current value, so a layer leaves untouched what it
// does not name.
TextAnchor ReadAnchor(JsonFields& f, std::string_view key, TextAnchor def) {
    static const std::pair<const char*, TextAnchor> kNames[] = {
        {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight}};
    if (!f.Has(key)) return def;
    std::string s = f.String(key);
    for (const auto& [name, a] : kNames)
        if (s == name) return a;
    f.FailAt(key, "unknown alignment \"" + s + "\" (upperLeft, upperCenter, ... lowerRight)");
}

// The names passed over are gathered during the search, so when none matches the message can list
// the full set.
template <class E, size_t N>
E ReadEnum(JsonFields& f, std::string_view key, E def, const std::pair<const char*, E> (&names)[N]) {
    if (!f.Has(key)) return def;
    std::string s = f.String(key);
    std::string list;
    for (const auto& [name, v] : names) {
        if (s == name) return v;
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    f.FailAt(key, "unknown value \"" + s + "\" (" + list + ")");
}

// Takes exactly four numbers, or keeps def when the key is absent. The array order must match the
// member order of RectOffset, since the values are passed by position.
RectOffset ReadPadding(JsonFields& f, RectOffset def) {
    const json* v = f.Get("padding");
    if (!v) return def;
    const std::string where = f.file() + ": " + f.PointerOf("padding");
    if (!v->is_array() || v->size() != 4) Fail(where, "expected [left, right, top, bottom]");
    return {JsonFields::ToFloat((*v)[0], where + "/0"), JsonFields::ToFloat((*v)[1], where + "/1"),
            JsonFields::ToFloat((*v)[2], where + "/2"), JsonFields::ToFloat((*v)[3], where + "/3")};
}

// An empty "material" string clears a material set by an earlier layer, while an absent key keeps
// it.
void ReadGraphic(JsonFields& f, Graphic& g) {
    g.color = f.Colour("color", g.color);
    g.raycastTarget = f.Bool("raycastTarget", g.raycastTarget);
    if (f.Has("material")) {
        std::string path = f.String("material");
        g.material = path.empty() ? nullptr : MaterialCatalog::Load(path);
    }
}

// Runs on a named style and then on the text's own layer, so it must change nothing for absent
// keys.
void ReadTextFields(JsonFields& f, Text& t) {
    // A fixed caption shows in the device's script (code that sets a text later sets its own).
    if (f.Has("text")) t.text = Captions::Shown(f.String("text"));
    t.fontSize = f.Int("fontSize", t.fontSize);
    if (t.fontSize <= 0) f.FailAt("fontSize", "must be above 0");
    t.alignment = ReadAnchor(f, "alignment", t.alignment);
    t.richText = f.Bool("richText", t.richText);
    t.lineSpacing = f.Float("lineSpacing", t.lineSpacing);
    ReadGraphic(f, t);
}

// ---------------------------------------------------------------- component readers
// Each reads one layer of a component key's fields into the node's component (made on the first layer).

void ReadBehaviours(const Layer& layer, Node* n, Build&) {
    // Handles a single behaviour, given as a name or as an object with "type". Unlike the other
    // readers it attaches a new component each time, so a template with behaviour A used by a node
    // with behaviour B ends up with both.
    auto one = [&](const json& v, const std::string& pointer) {
        std::string type;
        json fields = json::object();
        if (v.is_string()) {
            type = v.get<std::string>();
        } else if (v.is_object()) {
            if (!v.contains("type") || !v["type"].is_string())
                Fail(layer.file + ": " + pointer + "/type", "missing: the registered name of the behaviour");
            type = v["type"].get<std::string>();
            fields = v;
            // "type" picks the behaviour and is not one of its fields, so it is removed before
            // they are passed on.
            fields.erase("type");
        } else {
            Fail(layer.file + ": " + pointer, "expected a behaviour name or {\"type\": name, ...}");
        }
        std::unique_ptr<Component> c;
        try {
            c = ComponentRegistry::Create(type, fields);
        } catch (const std::exception& e) {
            // Wraps whatever Create throws in a ResourceError that names the file and pointer.
            Fail(layer.file + ": " + pointer, e.what());
        }
        n->AttachComponent(std::move(c));
    };
    if (layer.value.is_array()) {
        for (size_t i = 0; i < layer.value.size(); ++i)
            one(layer.value[i], layer.pointer + "/" + std::to_string(i));
    } else {
        one(layer.value, layer.pointer);
    }
}

void ReadCanvas(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* c = GetOrAdd<Canvas>(n);
    c->sortingOrder = f.Int("sortingOrder", c->sortingOrder);
    c->overrideSorting = f.Bool("overrideSorting", c->overrideSorting);
    // The scaler is made only when one of its own fields is given, so a nested canvas can do
    // without one.
    if (f.Has("referenceResolution") || f.Has("matchWidthOrHeight")) {
        auto* s = GetOrAdd<CanvasScaler>(n);
        s->referenceResolution = f.Vector2("referenceResolution", s->referenceResolution);
        // Checks the value in force after this layer, whether it was given here or kept.
        if (s->referenceResolution.x <= 0 || s->referenceResolution.y <= 0)
            f.FailAt("referenceResolution", "width and height must be above 0");
        s->matchWidthOrHeight = f.Float("matchWidthOrHeight", s->matchWidthOrHeight);
    }
}

void ReadGroup(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* g = GetOrAdd<CanvasGroup>(n);
    g->alpha = f.Float("alpha", g->alpha);
    g->interactable = f.Bool("interactable", g->interactable);
    g->blocksRaycasts = f.Bool("blocksRaycasts", g->blocksRaycasts);
}

// Takes no fields, so anything written inside "mask" fails the strict check in WithFields.
void ReadMask(JsonFields&, const Layer&, Node* n, Build&) {
    GetOrAdd<RectMask>(n);
}

void ReadImage(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* img = GetOrAdd<Image>(n);
    if (f.Has("sprite")) {
        std::string ref = f.String("sprite");
        // An empty string removes the sprite of an earlier layer and leaves an image without one.
        img->sprite = ref.empty() ? nullptr : SpriteCatalog::Find(ref);
    }
    static const std::pair<const char*, Image::Type> kTypes[] = {
        {"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced}, {"filled", Image::Type::Filled}};
    static const std::pair<const char*, Image::FillMethod> kMethods[] = {
        {"horizontal", Image::FillMethod::Horizontal},
        {"vertical", Image::FillMethod::Vertical},
        {"radial", Image::FillMethod::Radial360}};
    img->type = ReadEnum(f, "type", img->type, kTypes);
    img->fillMethod = ReadEnum(f, "fillMethod", img->fillMethod, kMethods);
    img->fillOrigin = f.Int("fillOrigin", img->fillOrigin);
    if (img->fillOrigin < 0 || img->fillOrigin > 3) f.FailAt("fillOrigin", "expected 0 to 3");
    img->fillClockwise = f.Bool("fillClockwise", img->fillClockwise);
    img->SetFillAmount(f.Float("fillAmount", img->fillAmount));
    img->preserveAspect = f.Bool("preserveAspect", img->preserveAspect);
    ReadGraphic(f, *img);
}

// Applies the style first and the layer's own fields after it. With a style of fontSize 30 and a
// layer of fontSize 24, the text gets 24. A later layer that names a style overrides what earlier
// layers set for the fields in that style.
void ReadText(JsonFields& f, const Layer& layer, Node* n, Build&) {
    auto* t = GetOrAdd<Text>(n);
    if (f.Has("style")) {
        std::string style = f.String("style");
        const json& styles = StylesDoc(layer);
        auto it = styles.find(style);
        if (it == styles.end())
            f.FailAt("style",
                     "no style \"" + style + "\" in " + std::string(Templates::kStylesPath) + ".json");
        // A reader of its own, so mistakes in a style are reported against the styles file. The
        // name is escaped because a "/" in it would otherwise read as a pointer separator.
        JsonFields sf(*it, std::string(Templates::kStylesPath) + ".json", "/" + JsonFields::EscapeKey(style));
        ReadTextFields(sf, *t);
        sf.Finish();
    }
    ReadTextFields(f, *t);
}

// Sets the plain fields before the skeleton data, so that the starting animation, loop and flip
// are in place when SetSkeletonData or Initialize runs.
void ReadFigure(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* fig = GetOrAdd<SkeletonFigure>(n);
    fig->startingAnimation = f.String("startingAnimation", fig->startingAnimation);
    fig->startingLoop = f.Bool("startingLoop", fig->startingLoop);
    fig->initialFlipX = f.Bool("initialFlipX", fig->initialFlipX);
    fig->timeScale = f.Float("timeScale", fig->timeScale);
    fig->color = f.Colour("color", fig->color);
    fig->raycastTarget = f.Bool("raycastTarget", fig->raycastTarget);
    if (f.Has("material")) {
        std::string path = f.String("material");
        fig->material = path.empty() ? nullptr : MaterialCatalog::Load(path);
    }
    if (f.Has("skeletonData")) {
        std::string path = f.String("skeletonData");
        // Stays null for an empty path, which takes the skeleton away from the figure.
        SkeletonDataPtr data;
        if (!path.empty()) {
            try {
                data = SkeletonData::Load(path);
            } catch (const ResourceError& e) {
                // Reports a failed load at the key that named the file, keeping the loader's own
                // message.
                f.FailAt("skeletonData", e.what());
            }
        }
        // Checked before the figure initialises, so a typo is one clear error, not a logged one as well.
        if (data && !fig->startingAnimation.empty() && !data->FindAnimation(fig->startingAnimation))
            f.FailAt(f.Has("startingAnimation") ? "startingAnimation" : "skeletonData",
                     "no animation \"" + fig->startingAnimation + "\" in " + data->path());
        fig->SetSkeletonData(data);
    } else if (f.Has("startingAnimation") || f.Has("initialFlipX")) {
        // This layer changes the start of a figure whose data came from an earlier layer, as when
        // "set" gives just a new startingAnimation. IsValid is asked first, because the animation
        // is looked up in the skeleton data.
        if (fig->IsValid() && !fig->startingAnimation.empty() &&
            !fig->skeletonData()->FindAnimation(fig->startingAnimation))
            f.FailAt("startingAnimation",
                     "no animation \"" + fig->startingAnimation + "\" in " + fig->skeletonData()->path());
        // The data has not changed, so the new animation or flip needs this explicit call to take
        // effect.
        fig->Initialize(true);
    }
}

void ReadParticles(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* p = GetOrAdd<ParticleEffect>(n);
    // The settings file is loaded before the inline fields are read at the end, so that a template
    // can name a file and adjust single values beside it.
    if (f.Has("settings")) {
        std::string path = f.String("settings");
        try {
            p->Load(path);
        } catch (const ResourceError& e) {
            f.FailAt("settings", e.what());
        }
    }
    p->playOnAwake = f.Bool("playOnAwake", p->playOnAwake);
    ParticleSettings::Read(f, p->settings);
}

void ReadShadow(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* s = GetOrAdd<Shadow>(n);
    s->effectColor = f.Colour("effectColor", s->effectColor);
    s->effectDistance = f.Vector2("effectDistance", s->effectDistance);
    s->useGraphicAlpha = f.Bool("useGraphicAlpha", s->useGraphicAlpha);
}

void ReadButton(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* btn = GetOrAdd<Button>(n);
    btn->interactable = f.Bool("interactable", btn->interactable);
    btn->disabledColor = f.Colour("disabledColor", btn->disabledColor);
}

void ReadToggleGroup(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* g = GetOrAdd<ToggleGroup>(n);
    g->allowSwitchOff = f.Bool("allowSwitchOff", g->allowSwitchOff);
}

// Reads the plain values now and leaves group and state to a link step, since the group may sit on
// a node that does not exist yet.
void ReadToggle(JsonFields& f, const Layer& layer, Node* n, Build& b) {
    auto* t = GetOrAdd<Toggle>(n);
    t->interactable = f.Bool("interactable", t->interactable);
    const bool hasOn = f.Has("isOn");
    const bool on = f.Bool("isOn", false);
    const bool hasGroup = f.Has("group");
    // Marks the key as known for the strict check, because its path is not followed until the link
    // step.
    f.Allow("group");
    // Membership first, then the state, so a toggle built on turns its group's others off.
    b.linkSteps.push_back([layer, n, t, hasOn, on, hasGroup, &b] {
        // The reader f lives in WithFields and is gone by now, so a new one is made over the
        // captured copy of the layer. It needs no Finish, as the keys were already checked.
        JsonFields lf(layer.value, layer.file, layer.pointer);
        if (hasGroup) t->SetGroup(RefComponent<ToggleGroup>(lf, "group", n, b, "toggleGroup"));
        // hasOn tells an absent "isOn" from false, so a layer that does not mention it leaves the
        // state of earlier layers alone.
        if (hasOn) t->SetIsOnWithoutNotify(on);
    });
}

void ReadSlider(JsonFields& f, const Layer& layer, Node* n, Build& b) {
    auto* s = GetOrAdd<Slider>(n);
    s->minValue = f.Float("minValue", s->minValue);
    s->maxValue = f.Float("maxValue", s->maxValue);
    // Compares the limits after both were read. A layer giving minValue 5 while maxValue is still
    // 1 fails here. Equal limits pass.
    if (s->minValue > s->maxValue) f.FailAt("maxValue", "below minValue");
    const bool hasValue = f.Has("value");
    const float value = f.Float("value", 0);
    const bool hasFill = f.Has("fillRect");
    f.Allow("fillRect");
    // Runs after all layers have set their limits, so the value is clamped to the final range. If
    // the template has maxValue 10 and value 5, and a later layer lowers maxValue to 3, the slider
    // ends at 3.
    b.linkSteps.push_back([layer, n, s, hasValue, value, hasFill, &b] {
        JsonFields lf(layer.value, layer.file, layer.pointer);
        // Must come before SetValue, which moves the fill at once and so needs to know it.
        if (hasFill) s->SetFillRect(RefNode(lf, "fillRect", n, b));
        if (hasValue)
            s->SetValue(value);
        else
            s->UpdateVisuals();
    });
}

void ReadScroll(JsonFields& f, const Layer& layer, Node* n, Build& b) {
    auto* s = GetOrAdd<ScrollRect>(n);
    s->vertical = f.Bool("vertical", s->vertical);
    s->horizontal = f.Bool("horizontal", s->horizontal);
    const bool hasContent = f.Has("content"), hasViewport = f.Has("viewport");
    f.Allow("content");
    f.Allow("viewport");
    // Content and viewport are usually descendants, which BuildNode creates after this node's
    // readers have run.
    b.linkSteps.push_back([layer, n, s, hasContent, hasViewport, &b] {
        JsonFields lf(layer.value, layer.file, layer.pointer);
        if (hasContent) s->SetContent(RefNode(lf, "content", n, b));
        if (hasViewport) s->SetViewport(RefNode(lf, "viewport", n, b));
    });
}

void ReadVerticalLayout(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* l = GetOrAdd<VerticalLayout>(n);
    l->padding = ReadPadding(f, l->padding);
    l->spacing = f.Float("spacing", l->spacing);
    l->childAlignment = ReadAnchor(f, "childAlignment", l->childAlignment);
    l->childControlWidth = f.Bool("childControlWidth", l->childControlWidth);
    l->childControlHeight = f.Bool("childControlHeight", l->childControlHeight);
    l->fitHeight = f.Bool("fitHeight", l->fitHeight);
}

void ReadGrid(JsonFields& f, const Layer&, Node* n, Build&) {
    auto* g = GetOrAdd<GridLayout>(n);
    static const std::pair<const char*, GridLayout::Constraint> kConstraints[] = {
        {"flexible", GridLayout::Constraint::Flexible},
        {"fixedColumnCount", GridLayout::Constraint::FixedColumnCount}};
    g->padding = ReadPadding(f, g->padding);
    g->cellSize = f.Vector2("cellSize", g->cellSize);
    g->spacing = f.Vector2("spacing", g->spacing);
    g->constraint = ReadEnum(f, "constraint", g->constraint, kConstraints);
    g->constraintCount = f.Int("constraintCount", g->constraintCount);
    // Holds for the flexible constraint too, although the count is named for the fixed one.
    if (g->constraintCount < 1) f.FailAt("constraintCount", "must be 1 or more");
    g->childAlignment = ReadAnchor(f, "childAlignment", g->childAlignment);
    g->fitHeight = f.Bool("fitHeight", g->fitHeight);
}

// A reader of strict fields: every key of the layer must be one it read (or allowed).
template <void (*Read)(JsonFields&, const Layer&, Node*, Build&)>
void WithFields(const Layer& layer, Node* n, Build& b) {
    JsonFields f(layer.value, layer.file, layer.pointer);
    Read(f, layer, n, b);
    // Comes after the read, when the accepted keys are known, so a misspelled key stops the build
    // instead of being ignored.
    f.Finish();
}

// Ties a template key to its reader. IsComponentKey searches the same table, so a new entry is
// recognised by the expander without further changes.
struct ComponentReader {
    std::string_view key;
    void (*read)(const Layer& layer, Node* n, Build& b);
};

// The component keys in the order their components are added to a node, whatever the order in the file.
constexpr ComponentReader kComponentReaders[] = {
    {"canvas", WithFields<ReadCanvas>},       {"group", WithFields<ReadGroup>},
    {"mask", WithFields<ReadMask>},           {"image", WithFields<ReadImage>},
    {"text", WithFields<ReadText>},           {"figure", WithFields<ReadFigure>},
    {"particles", WithFields<ReadParticles>}, {"shadow", WithFields<ReadShadow>},
    {"button", WithFields<ReadButton>},       {"toggleGroup", WithFields<ReadToggleGroup>},
    {"toggle", WithFields<ReadToggle>},       {"slider", WithFields<ReadSlider>},
    {"scroll", WithFields<ReadScroll>},       {"vlayout", WithFields<ReadVerticalLayout>},
    {"grid", WithFields<ReadGrid>},           {"behaviour", ReadBehaviours},
};

// Declared near the top as well, because ExpandNode needs it before the readers and their table
// are defined.
bool IsComponentKey(std::string_view k) {
    return std::ranges::find(kComponentReaders, k, &ComponentReader::key) != std::end(kComponentReaders);
}

// Anchors are fractions of the parent's rect, with y growing upwards, so "top" has y 1. Equal min
// and max pin an axis to a point, and different ones stretch it: "topStretch" runs from x 0 to 1
// at y 1.
struct AnchorPreset {
    const char* name;
    float minX, minY, maxX, maxY;
};
constexpr AnchorPreset kAnchors[] = {
    {"center", .5f, .5f, .5f, .5f}, {"top", .5f, 1, .5f, 1},      {"bottom", .5f, 0, .5f, 0},
    {"left", 0, .5f, 0, .5f},       {"right", 1, .5f, 1, .5f},    {"topLeft", 0, 1, 0, 1},
    {"topRight", 1, 1, 1, 1},       {"bottomLeft", 0, 0, 0, 0},   {"bottomRight", 1, 0, 1, 0},
    {"stretch", 0, 0, 1, 1},        {"stretchH", 0, .5f, 1, .5f}, {"topStretch", 0, 1, 1, 1},
    {"bottomStretch", 0, 0, 1, 0},  {"stretchV", .5f, 0, .5f, 1}, {"leftStretch", 0, 0, 0, 1},
    {"rightStretch", 1, 0, 1, 1}};

// Writes one layer of one field straight onto the node, replacing what an earlier layer wrote.
// "active" goes into the caller's flag instead, so the node's state changes only after its subtree
// is built.
void ApplyNodeField(std::string_view key, const Layer& layer, Node* n, bool& active) {
    const std::string where = layer.Where();
    const json& v = layer.value;
    if (key == "anchor") {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            auto it = std::ranges::find_if(kAnchors, [&](const AnchorPreset& p) { return s == p.name; });
            if (it == std::end(kAnchors))
                Fail(where,
                     "unknown anchor preset \"" + s + "\" (center, top, stretch, topLeft, stretchH, ...)");
            n->anchorMin = {it->minX, it->minY};
            n->anchorMax = {it->maxX, it->maxY};
        } else if (v.is_array() && v.size() == 4) {
            float a[4];
            for (size_t i = 0; i < 4; ++i) a[i] = JsonFields::ToFloat(v[i], where + "/" + std::to_string(i));
            n->anchorMin = {a[0], a[1]};
            n->anchorMax = {a[2], a[3]};
        } else {
            Fail(where, "expected a preset name or [minX, minY, maxX, maxY]");
        }
    } else if (key == "pivot") {
        n->pivot = JsonFields::ToVector2(v, where);
    } else if (key == "size") {
        n->sizeDelta = JsonFields::ToVector2(v, where);
    } else if (key == "at") {
        Vec2 at = JsonFields::ToVector2(v, where);
        n->anchoredPosition = at;
    } else if (key == "scale") {
        if (v.is_number()) {
            float s = JsonFields::ToFloat(v, where);
            // A single number scales x and y alike and leaves z at 1.
            n->localScale = {s, s, 1};
        } else if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
            n->localScale = {JsonFields::ToFloat(v[0], where + "/0"), JsonFields::ToFloat(v[1], where + "/1"),
                             v.size() == 3 ? JsonFields::ToFloat(v[2], where + "/2") : 1.0f};
        } else {
            Fail(where, "expected a number or [x, y]");
        }
    } else if (key == "rot") {
        n->localRotation = JsonFields::ToFloat(v, where);
    } else if (key == "active") {
        if (!v.is_boolean()) Fail(where, "expected true or false");
        active = v.get<bool>();
    }
}

// Applies the node fields, then the components, then builds the children. active is changed only
// if the template says so, so the caller must set its default before the call.
void BuildNode(Node* n, const Desc& d, Build& b, bool& active) {
    auto layersOf = [&](std::string_view key) -> const std::vector<Layer>* {
        auto it = d.fields.find(key);
        return it == d.fields.end() ? nullptr : &it->second;
    };
    for (std::string_view key : kNodeFields) {
        // Relies on "anchor" coming before "size" in kNodeFields. A node with the anchor
        // "topStretch" and no size gets 0 by 100: its width follows the parent and its height is
        // fixed.
        if (key == "size" && !layersOf("size")) {
            // Nothing said: a stretched axis fills the parent, a fixed one keeps the default 100.
            n->sizeDelta = {n->anchorMin.x != n->anchorMax.x ? 0.0f : 100.0f,
                            n->anchorMin.y != n->anchorMax.y ? 0.0f : 100.0f};
            continue;
        }
        if (const auto* layers = layersOf(key))
            for (const Layer& l : *layers) ApplyNodeField(key, l, n, active);
    }
    // Must follow the loop, because an "at" layer assigns the position outright. With "at" [10, 0]
    // and a step of [50, 0], the third copy has the offset [100, 0] and lands at [110, 0].
    n->anchoredPosition += d.offset;
    // The table drives the outer loop, so all layers of one component are applied before the next
    // component is added.
    for (const ComponentReader& reader : kComponentReaders)
        if (const auto* layers = layersOf(reader.key))
            for (const Layer& l : *layers) reader.read(l, n, b);
    for (const Desc& c : d.children) {
        Node* child = n->CreateChild(c.name);
        bool childActive = true;
        BuildNode(child, c, b, childActive);
        // Done after the child's whole subtree is built. The root is inactive during the build, so
        // the child does not wake in between.
        if (!childActive) child->SetActive(false);
    }
}

}  // namespace

// Expands the template before creating a node, so a missing or malformed file throws without
// touching the scene. A null parent places the tree under the root of the active scene.
Node* Templates::Instantiate(std::string_view path, Node* parent) {
    Expander expander;
    DescPtr desc = expander.Load(std::string(path), "");
    Node* under = parent ? parent : &Engine::Current().activeScene().root();
    // The name comes from the path, whatever name the template gives its root:
    // "Prefab/Widgets/button" becomes "button(Clone)".
    Node* root = under->CreateChild(LastSegment(path) + "(Clone)");
    // Built inactive so that no component wakes before the whole tree and its links exist.
    root->SetActive(false);
    Build b;
    b.root = root;
    bool active = true;
    try {
        BuildNode(root, *desc, b, active);
        for (auto& step : b.linkSteps) step();
    } catch (...) {
        // A failing reader or link step leaves a partly built tree, which is removed before the
        // error goes on to the caller.
        Destroy(root);
        throw;
    }
    // Switched on only after the link steps, so components start with their references set. A
    // template whose root says "active": false is returned inactive.
    if (active) root->SetActive(true);
    return root;
}

// Makes the next Instantiate read templates and styles from their files again. Trees already built
// are not affected, as they keep no link to the cache.
void Templates::Reset() {
    Cache& c = TheCache();
    c.templates.clear();
    c.stylesLoaded = false;
    c.styles.reset();
}

namespace detail {

// Gives a readable type name for messages, such as "Slider" for eng::Slider, and falls back to the
// raw name when demangling fails.
std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle returns memory from malloc that the caller must free. The name was copied
    // above, and freeing null does nothing.
    std::free(demangled);
    // Strips the namespace at the front only, so an eng:: inside template arguments stays.
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

// Accepts a null root, so the message can be built even when there is no tree to name.
void ThrowBindError(const Node* root, std::string_view path, const char* what) {
    throw ResourceError("template " + (root ? root->name : std::string("(none)")) + ": node \"" +
                        std::string(path) + "\" has no " + what);
}

}  // namespace detail

// Returns a node or throws, so callers need no null check. An empty path means the root itself.
Node* BindNode(Node* root, std::string_view path) {
    if (!root) throw ResourceError("Bind \"" + std::string(path) + "\": no template root given (nullptr)");
    Node* n = path.empty() ? root : root->Find(path);
    if (!n) throw ResourceError("template " + root->name + ": no node \"" + std::string(path) + "\"");
    return n;
}

}  // namespace eng
