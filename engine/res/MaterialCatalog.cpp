/*
 * Turns material JSON files under the asset root into Material objects and keeps one shared object
 * per path. Load asks the cache first and on a miss reads the text through Resources, parses it
 * and remembers the result, including the null of a missing file. Both Instantiate overloads copy
 * what they are given, so a caller can change its copy while the cached object stays as loaded.
 * The cache belongs to one asset root and is reached through TheCache, which notices a changed
 * root.
 */
#include "engine/res/MaterialCatalog.h"

#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

struct Cache {
    std::string root;
    std::map<std::string, MaterialPtr, std::less<>> materials;  // nullptr remembered for a missing file
};

// Compares the root on each call, because the same path names another file under another root.
// Reach the map through this function, or entries of the old root could be served.
Cache& TheCache() {
    static Cache cache;
    if (cache.root != Resources::Root()) {
        cache.materials.clear();
        cache.root = Resources::Root();
    }
    return cache;
}

MaterialPtr Parse(const std::string& path, const std::string& text) {
    const std::string file = path + ".json";
    nlohmann::json doc = JsonFields::Parse(text, file);
    JsonFields f(doc, file);
    size_t slash = path.rfind('/');
    // The material is named after the last path segment: "Material/UIGray" gives "UIGray", and a
    // path without a slash is used whole.
    auto m = std::make_shared<Material>(slash == std::string::npos ? path : path.substr(slash + 1),
                                        f.String("shader", "default"));
    if (f.Has("floats")) {
        JsonFields floats = f.Object("floats");
        for (auto it = floats.value().begin(); it != floats.value().end(); ++it)
            m->SetFloat(it.key(), floats.Float(it.key(), 0));
    }
    if (f.Has("vectors")) {
        JsonFields vectors = f.Object("vectors");
        for (auto it = vectors.value().begin(); it != vectors.value().end(); ++it) {
            const std::string where = file + ": " + vectors.PointerOf(it.key());
            const nlohmann::json& v = it.value();
            if (!v.is_array() || v.size() < 2 || v.size() > 4)
                throw ResourceError(where + ": expected 2 to 4 numbers");
            // Components the array leaves out stay 0, so [0.5, 0.5] becomes (0.5, 0.5, 0, 0). The
            // size check above keeps the loop inside the four slots.
            float c[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < v.size(); ++i)
                c[i] = JsonFields::ToFloat(v[i], where + "/" + std::to_string(i));
            m->SetVector(it.key(), {c[0], c[1], c[2], c[3]});
        }
    }
    f.Finish();
    return m;
}

}  // namespace

MaterialPtr MaterialCatalog::Load(std::string_view path) {
    if (path.empty()) {
        log::WarningOnce("material not found: an empty material path was asked for");
        return nullptr;
    }
    Cache& c = TheCache();
    auto it = c.materials.find(path);
    if (it != c.materials.end()) return it->second;
    std::string p(path);
    MaterialPtr m;
    if (std::optional<std::string> text = Resources::TryLoadText(p)) {
        m = Parse(p, *text);
    } else {
        log::WarningOnce("material not found: " + p + " (looked for " + Resources::FilePath(p, ".json") +
                         ")");
    }
    // Reached only when Parse did not throw, so a malformed file is not remembered and the next
    // Load reads it again.
    c.materials.emplace(p, m);
    return m;
}

MaterialPtr MaterialCatalog::Instantiate(std::string_view path) {
    return Instantiate(Load(path));
}

MaterialPtr MaterialCatalog::Instantiate(const MaterialPtr& material) {
    if (!material) return nullptr;
    return std::make_shared<Material>(*material);
}

void MaterialCatalog::Reset() {
    TheCache().materials.clear();
}

}  // namespace eng
