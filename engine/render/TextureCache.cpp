/*
 * Loads images from the asset root into SDL textures and keeps them by path, with a grey twin made
 * on first request. Get does the lookup and the loading; textures are made through MakeTexture and
 * released through DestroyTexture, so that keep_ hears of both. A change of the asset root empties
 * the cache at the next Get, which invalidates the pointers and references handed out before.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/res/Resources.h"

namespace eng {

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [path, e] : entries_) {
        if (e.color.texture) DestroyTexture(e.color.texture);
        // The grey entry is a copy of the colour one when no grey texture could be made; the
        // comparison prevents destroying that texture twice.
        if (e.gray.texture && e.gray.texture != e.color.texture) DestroyTexture(e.gray.texture);
    }
    entries_.clear();
    if (dot_) DestroyTexture(dot_);
    dot_ = nullptr;
}

// Consumes s: callers must read its size before the call and not touch it afterwards.
SDL_Texture* TextureCache::MakeTexture(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (t && keep_)
        keep_->Keep(t, s);
    else
        SDL_FreeSurface(s);
    return t;
}

void TextureCache::DestroyTexture(SDL_Texture* t) {
    if (keep_) keep_->Forget(t);
    SDL_DestroyTexture(t);
}

void TextureCache::Desaturate(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255
            // * 77 >> 8 = 76.
            const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(s);
}

const TextureInfo& TextureCache::Get(std::string_view path, bool gray) {
    if (root_ != Resources::Root()) {
        Clear();
        root_ = Resources::Root();
    }
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        Entry e;
        const std::string file = Resources::Root() + "/" + std::string(path);
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // The software renderer draws textured triangles correctly only from surfaces in its own format
            // (others lose the inside of large triangles), so every texture starts as ARGB8888.
            SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            if (s) {
                e.color.w = s->w;
                e.color.h = s->h;
                e.color.texture = MakeTexture(s);
            }
        } else {
            log::WarningOnce("texture " + file + " cannot be loaded: " + IMG_GetError());
        }
        // Stored even when loading failed, with a null texture, so the next call finds the entry
        // and stays off the disk.
        it = entries_.emplace(std::string(path), e).first;
    }
    Entry& e = it->second;
    if (!gray || !e.color.texture) return e.color;
    if (!e.grayMade) {
        // Set before the attempt, so a failure is not retried.
        e.grayMade = true;
        const std::string file = Resources::Root() + "/" + std::string(path);
        // The file is loaded again because the entry holds only a texture, not its pixels.
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                Desaturate(c);
                e.gray.w = c->w;
                e.gray.h = c->h;
                e.gray.texture = MakeTexture(c);
            }
            SDL_FreeSurface(s);
        }
        if (!e.gray.texture) e.gray = e.color;  // a grey copy that cannot be made draws in colour
    }
    return e.gray.texture ? e.gray : e.color;
}

// A failed attempt leaves dot_ null, so the next call tries again; callers must accept nullptr.
SDL_Texture* TextureCache::SoftDot() {
    if (dot_) return dot_;
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls to 0 at the rim: at d = 0.5 it is 0.125 + 0.25 = 0.375, stored as 95.
            const float a = d >= 1 ? 0 : (1 - d) * (1 - d) * 0.5f + (1 - d) * 0.5f;
            row[x] = (static_cast<Uint32>(a * 255) << 24) | 0xFFFFFF;
        }
    }
    SDL_UnlockSurface(s);
    dot_ = MakeTexture(s);
    return dot_;
}

}  // namespace eng
