/*
 * Reads sprite metadata from JSON and caches it for the current asset root, in one map for atlases
 * and one for standalone sprites. Find splits a reference and hands it to GetAtlasSprite or
 * LoadSprite; the atlas methods go through Atlas, which parses a whole atlas file on its first
 * use. Missing files are remembered as well, while a parse error leaves as an exception and caches
 * nothing. The state is static and takes no lock, so calls from several threads must be kept apart
 * by the caller.
 */
#include "engine/res/SpriteCatalog.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

using SpriteMap = std::map<std::string, SpritePtr, std::less<>>;

struct Cache {
    // The root the entries below were read from; TheCache drops both maps when it no longer
    // matches.
    std::string root;
    // nullopt: the atlas file does not exist (remembered so that it is looked for once).
    std::map<std::string, std::optional<SpriteMap>, std::less<>> atlases;
    std::map<std::string, SpritePtr, std::less<>> standalone;  // nullptr remembered for a missing file
};

// Clearing the maps here ends the life of any atlas reference returned by Atlas, so such a
// reference must not be kept across a root change.
Cache& TheCache() {
    static Cache cache;
    // The same path names another file under another root.
    if (cache.root != Resources::Root()) {
        cache.atlases.clear();
        cache.standalone.clear();
        cache.root = Resources::Root();
    }
    return cache;
}

// An absent border gives four zeros. A present one must have exactly four numbers, and the error
// text carries the index of the bad element, as in ".../border/2".
std::array<float, 4> ReadBorder(JsonFields& f) {
    std::array<float, 4> border{0, 0, 0, 0};
    if (const nlohmann::json* b = f.Get("border")) {
        const std::string where = f.file() + ": " + f.PointerOf("border");
        if (!b->is_array() || b->size() != 4)
            throw ResourceError(where + ": expected [left, bottom, right, top]");
        for (size_t i = 0; i < 4; ++i)
            border[i] = JsonFields::ToFloat((*b)[i], where + "/" + std::to_string(i));
    }
    return border;
}

int ReadSize(JsonFields& f, const char* key) {
    // The default of -1 sends a missing key into the same failure as a negative size, so w and h
    // are required. An explicit 0 passes.
    int v = f.Int(key, -1);
    if (v < 0) f.FailAt(key, "needs a size of 0 or more pixels");
    return v;
}

// Builds the complete map before anything is cached, so one bad entry rejects the whole atlas. The
// pages are read first because each sprite turns its page number into a texture path.
SpriteMap ParseAtlas(const std::string& path, const std::string& text) {
    const std::string file = path + ".json";
    nlohmann::json doc = JsonFields::Parse(text, file);
    JsonFields top(doc, file);
    std::vector<std::string> pages;
    if (const nlohmann::json* p = top.Get("pages")) {
        if (!p->is_array()) top.FailAt("pages", "expected an array of texture paths");
        for (const auto& page : *p) {
            if (!page.is_string()) top.FailAt("pages", "expected an array of texture paths");
            pages.push_back(page.get<std::string>());
        }
    }
    SpriteMap sprites;
    JsonFields entries = top.Object("sprites");
    // The document supplies the keys to walk, while entries gives each one a JsonFields reader for
    // its typed reads and error positions.
    for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
        JsonFields e = entries.Object(it.key());
        auto s = std::make_shared<Sprite>();
        s->name = it.key();
        s->atlas = path;
        int page = e.Int("page", 0);
        // Also catches an atlas without pages: the default page 0 is then not below a size of 0,
        // so any sprite entry fails here instead of indexing an empty vector.
        if (page < 0 || page >= static_cast<int>(pages.size()))
            e.FailAt("page", "names no page of \"pages\" (" + std::to_string(pages.size()) + " pages)");
        s->texture = pages[static_cast<size_t>(page)];
        s->x = e.Int("x", 0);
        s->y = e.Int("y", 0);
        s->w = ReadSize(e, "w");
        s->h = ReadSize(e, "h");
        s->border = ReadBorder(e);
        e.Finish();
        sprites.emplace(it.key(), std::move(s));
    }
    top.Finish();
    return sprites;
}

SpritePtr ParseStandalone(const std::string& path, const std::string& text) {
    const std::string file = path + ".json";
    nlohmann::json doc = JsonFields::Parse(text, file);
    JsonFields f(doc, file);
    auto s = std::make_shared<Sprite>();
    size_t slash = path.rfind('/');
    // The name is the last path segment, "Chinese" for "Logo/Chinese". The atlas field stays empty
    // and x and y stay 0, as the sprite covers its whole texture.
    s->name = slash == std::string::npos ? path : path.substr(slash + 1);
    s->texture = f.String("texture");
    // An empty string is refused just like a missing key, because String gives no usable texture
    // in either case.
    if (s->texture.empty()) f.FailAt("texture", "missing (the image file, relative to the asset root)");
    s->w = ReadSize(f, "w");
    s->h = ReadSize(f, "h");
    s->border = ReadBorder(f);
    f.Finish();
    return s;
}

// Returns a reference into the cache. Adding further atlases leaves it valid, since std::map does
// not move its elements, but Reset or a root change destroys what it refers to.
const std::optional<SpriteMap>& Atlas(std::string_view atlasPath) {
    Cache& c = TheCache();
    auto it = c.atlases.find(atlasPath);
    if (it != c.atlases.end()) return it->second;
    std::optional<SpriteMap> atlas;
    std::string path(atlasPath);
    if (std::optional<std::string> text = Resources::TryLoadText(path)) {
        atlas = ParseAtlas(path, *text);
    } else {
        log::WarningOnce("sprite atlas not found: " + path + " (looked for " +
                         Resources::FilePath(path, ".json") + ")");
    }
    // An atlas that was not found is stored as nullopt, so later calls return at the lookup above
    // without touching the disk. An atlas that exists but has no sprites is an empty map, which
    // still counts as loaded.
    return c.atlases.emplace(path, std::move(atlas)).first->second;
}

}  // namespace

SpritePtr SpriteCatalog::GetAtlasSprite(std::string_view atlasPath, std::string_view name) {
    if (atlasPath.empty()) {
        log::WarningOnce("sprite not found: \"" + std::string(name) + "\" asked for in an unnamed atlas");
        return nullptr;
    }
    const std::optional<SpriteMap>& atlas = Atlas(atlasPath);
    if (!atlas) return nullptr;  // already warned about the atlas
    auto it = atlas->find(name);
    if (it != atlas->end()) return it->second;
    log::WarningOnce("sprite not found: \"" + std::string(name) + "\" in atlas " + std::string(atlasPath));
    return nullptr;
}

bool SpriteCatalog::HasAtlasSprite(std::string_view atlasPath, std::string_view name) {
    // Answers false without the warning that GetAtlasSprite gives for an empty path. A missing
    // atlas file is still reported, because Atlas logs it.
    if (atlasPath.empty()) return false;
    const std::optional<SpriteMap>& atlas = Atlas(atlasPath);
    return atlas && atlas->find(name) != atlas->end();
}

SpritePtr SpriteCatalog::LoadSprite(std::string_view path) {
    if (path.empty()) {
        log::WarningOnce("sprite not found: an empty sprite path was asked for");
        return nullptr;
    }
    Cache& c = TheCache();
    auto it = c.standalone.find(path);
    if (it != c.standalone.end()) return it->second;
    std::string p(path);
    SpritePtr sprite;
    if (std::optional<std::string> text = Resources::TryLoadText(p)) {
        sprite = ParseStandalone(p, *text);
    } else {
        log::WarningOnce("sprite not found: " + p + " (looked for " + Resources::FilePath(p, ".json") + ")");
    }
    // Stores null for a missing file too, so the file is not looked for again until the cache is
    // cleared, even if it appears on disk meanwhile.
    c.standalone.emplace(p, sprite);
    return sprite;
}

SpritePtr SpriteCatalog::Find(std::string_view reference) {
    // Splits at the first colon: "Atlas/sprite:card3" gives "Atlas/sprite" and "card3", and any
    // later colon stays in the name. A leading colon gives an empty atlas path, which
    // GetAtlasSprite answers with a warning and null.
    size_t colon = reference.find(':');
    if (colon == std::string_view::npos) return LoadSprite(reference);
    return GetAtlasSprite(reference.substr(0, colon), reference.substr(colon + 1));
}

bool SpriteCatalog::LoadAtlas(std::string_view atlasPath) {
    return Atlas(atlasPath).has_value();
}

// Sprites already handed out stay alive through their shared pointers; a later request reads the
// file again and gives a different object.
void SpriteCatalog::Reset() {
    Cache& c = TheCache();
    c.atlases.clear();
    c.standalone.clear();
}

}  // namespace eng
