/*
 * Keeps sprite regions already scaled and mirrored to their drawn size, so that a software
 * renderer can copy them one to one. Make records its textures in readable_, and Get and Opaque
 * read pixels only from those. Get returns a stored copy, or makes room and scales a new one;
 * order_ holds the copies by latest use, entries_ points into it and bytes_ sums their sizes, and
 * Drop updates all three. Forget has to run before a texture from Make is destroyed, because the
 * keys hold its bare pointer and a later texture could get the same address.
 */
#include "engine/render/ScaledCopyCache.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace eng {
namespace {
// A texture's pixels as a surface while this lives (a software renderer's streaming texture: its own pixels).
class Locked {
  public:
    // A failed lock leaves surface_ null: users have to test for it, and the destructor then
    // unlocks nothing.
    explicit Locked(SDL_Texture* t) : texture_(t) {
        if (SDL_LockTextureToSurface(t, nullptr, &surface_) != 0) surface_ = nullptr;
    }
    ~Locked() {
        if (surface_) SDL_UnlockTexture(texture_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Texture* texture_;
    SDL_Surface* surface_ = nullptr;
};

// Expects ARGB8888 pixels, whose top byte is alpha, and a region inside the surface; it checks
// neither.
bool AllOpaque(const SDL_Surface* s, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x0 + w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
}  // namespace

ScaledCopyCache::ScaledCopyCache(SDL_Renderer* renderer, size_t byteBudget)
    : renderer_(renderer), budget_(byteBudget) {
    SDL_RendererInfo info{};
    enabled_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Destroys the scaled copies but not the textures from Make, which stay with their callers. The
// renderer must still exist here.
ScaledCopyCache::~ScaledCopyCache() {
    for (Entry& e : order_) SDL_DestroyTexture(e.copy);
}

// A 1080 x 1920 target needs 8,294,400 bytes a screen, so it gets 49,766,400. A 540 x 960 one
// would get 12,441,600 and is raised to 16,777,216.
size_t ScaledCopyCache::BudgetFor(int width, int height) {
    const size_t screen =
        static_cast<size_t>(std::max(1, width)) * static_cast<size_t>(std::max(1, height)) * 4;
    return std::max(screen * 6, size_t{16} << 20);
}

void ScaledCopyCache::SetBudget(size_t byteBudget) {
    budget_ = byteBudget;
    while (!order_.empty() && bytes_ > budget_) Drop(std::prev(order_.end()));
}

size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

SDL_Texture* ScaledCopyCache::Make(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    if (!enabled_) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       pixels->w, pixels->h);
    if (!t) return nullptr;
    void* to = nullptr;
    int pitch = 0;
    const bool locked = SDL_MUSTLOCK(pixels) ? SDL_LockSurface(pixels) == 0 : true;
    // The steps stop at the first failure. `to` stays null unless the texture was locked, so the
    // unlock below matches the lock.
    const bool copied = locked && SDL_LockTexture(t, nullptr, &to, &pitch) == 0 &&
                        SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels,
                                          pixels->pitch, SDL_PIXELFORMAT_ARGB8888, to, pitch) == 0;
    if (to) SDL_UnlockTexture(t);
    if (locked && SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
    if (!copied) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    readable_.insert(t);
    return t;
}

void ScaledCopyCache::Forget(SDL_Texture* texture) {
    // Textures that Make did not record are ignored, which covers every texture while the cache is
    // disabled.
    if (!readable_.erase(texture)) return;
    std::erase_if(opaque_, [texture](const auto& kv) { return kv.first.texture == texture; });
    for (auto e = order_.begin(); e != order_.end();) {
        // Drop erases the list node, so the next position is taken first.
        auto next = std::next(e);
        if (e->key.texture == texture) Drop(e);
        e = next;
    }
}

void ScaledCopyCache::Drop(std::list<Entry>::iterator it) {
    SDL_DestroyTexture(it->copy);
    bytes_ -= it->bytes;
    // The key is read from the list node, so the node itself has to be erased last.
    entries_.erase(it->key);
    order_.erase(it);
}

// Answers are remembered, so a texture's pixels must not change between Make and Forget. A region
// reaching outside the texture is stored as not opaque.
bool ScaledCopyCache::Opaque(SDL_Texture* texture, int sx, int sy, int sw, int sh) {
    if (!enabled_) return false;
    const Key key{texture, sx, sy, sw, sh, sw, sh, 0};
    if (auto it = opaque_.find(key); it != opaque_.end()) return it->second;
    if (!readable_.count(texture)) return false;
    const Locked pixels(texture);
    const SDL_Surface* src = pixels.surface();
    if (!src) return false;
    const bool inside = sx >= 0 && sy >= 0 && sw > 0 && sh > 0 && sx + sw <= src->w && sy + sh <= src->h;
    if (opaque_.size() > 4096) opaque_.clear();  // a bound, not an LRU: a scan is cheap to repeat
    return opaque_[key] = inside && AllOpaque(src, sx, sy, sw, sh);
}

ScaledCopyCache::Copy ScaledCopyCache::Get(SDL_Texture* texture, int sx, int sy, int sw, int sh, int w, int h,
                                           int flip) {
    if (!enabled_ || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return {};
    const Key key{texture, sx, sy, sw, sh, w, h, flip};
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the node to the front without invalidating the iterator held in entries_.
        order_.splice(order_.begin(), order_, it->second);
        return {it->second->copy, it->second->opaque};
    }
    if (!readable_.count(texture)) return {};
    const Locked pixels(texture);
    SDL_Surface* src = pixels.surface();
    if (!src) return {};
    if (sx < 0 || sy < 0 || sx + sw > src->w || sy + sh > src->h) return {};
    const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // Tested before anything is dropped, so a huge request cannot empty the cache for nothing.
    // With the 49,766,400 bytes of a 1080 x 1920 target, the limit is 16,588,800, a copy of two
    // full screens.
    if (need > budget_ / 3) return {};
    while (!order_.empty() && bytes_ + need > budget_) Drop(std::prev(order_.end()));

    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return {};
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &mode);
    // As SDL scales into its temporary: straight pixels, no blending, no modulation.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect from{sx, sy, sw, sh}, to{0, 0, w, h};
    const int rc = mode == SDL_ScaleModeNearest ? SDL_BlitScaled(src, &from, scaled, &to)
                                                : SDL_SoftStretchLinear(src, &from, scaled, &to);
    if (rc != 0) {
        SDL_FreeSurface(scaled);
        return {};
    }
    // The two flip bits are independent; with both set the copy ends up turned by 180 degrees.
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
            std::reverse(row, row + w);
        }
    if (flip & SDL_FLIP_VERTICAL) {
        std::vector<Uint8> tmp(static_cast<size_t>(w) * 4);
        // Rows are swapped in pairs from the outside in; the middle row of an odd height stays
        // put.
        for (int y = 0; y < h / 2; ++y) {
            Uint8* a = static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch;
            Uint8* b = static_cast<Uint8*>(scaled->pixels) + (h - 1 - y) * scaled->pitch;
            std::copy(a, a + tmp.size(), tmp.data());
            std::copy(b, b + tmp.size(), a);
            std::copy(tmp.begin(), tmp.end(), b);
        }
    }
    const bool opaque = AllOpaque(scaled, 0, 0, w, h);
    SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer_, scaled);
    SDL_FreeSurface(scaled);
    // Nothing has been recorded yet, so a failure here leaves the list, the map and the byte count
    // in agreement.
    if (!copy) return {};
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, mode);
    order_.push_front({key, copy, need, opaque});
    entries_[key] = order_.begin();
    bytes_ += need;
    ++made_;
    return {copy, opaque};
}

}  // namespace eng
