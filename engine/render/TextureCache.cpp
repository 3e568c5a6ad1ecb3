/*
 * Looks up the texture of a sprite or a path, making it on a miss from decoded pixels and stamping
 * the entry with the current frame. New textures come from MakeTexture, which takes over the
 * surface it is given and shrinks it to scale_. A returned TextureInfo is a reference into the
 * cache's maps, so it holds only until EndFrame, Clear, SetScale or a Get after a root change
 * erases the entry. EndFrame must run once per drawn frame, since ages are counted in its calls.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {
constexpr uint64_t kPageFrames = 30;  // a decoded page waits this many frames for more of its sprites
constexpr size_t kMaxPages = 1;

// The rectangle of a surface as a surface of its own over the same pixels (freed as a header only).
SDL_Surface* View(SDL_Surface* s, int x, int y, int w, int h) {
    // The pitch stays that of the whole page, so stepping a row skips the pixels beside the
    // rectangle. The view must be freed before the page is.
    const int bpp = s->format->BytesPerPixel;
    return SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp, w, h,
                                              s->format->BitsPerPixel, s->pitch, s->format->format);
}
}  // namespace

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::DestroyEntry(Entry& e) {
    if (e.color.texture) DestroyTexture(e.color.texture);
    // After a failed grey copy gray holds the same pointer as color, and the texture must be
    // destroyed only once.
    if (e.gray.texture && e.gray.texture != e.color.texture) DestroyTexture(e.gray.texture);
    e = Entry{};
}

void TextureCache::Clear() {
    for (auto& [path, e] : paths_) DestroyEntry(e);
    paths_.clear();
    for (auto& [sprite, e] : sprites_) DestroyEntry(e.entry);
    sprites_.clear();
    for (Page& p : pages_)
        if (p.pixels) SDL_FreeSurface(p.pixels);
    pages_.clear();
    if (dot_) DestroyTexture(dot_);
    dot_ = nullptr;
}

void TextureCache::CheckRoot() {
    // The keys are relative paths, so under another root the same key can mean another file.
    if (root_ != Resources::Root()) {
        Clear();
        root_ = Resources::Root();
    }
}

void TextureCache::EndFrame() {
    ++frame_;
    std::erase_if(pages_, [this](Page& p) {
        // A page used in frame 10 is still kept at 40 and freed at 41.
        if (frame_ - p.used <= kPageFrames) return false;
        if (p.pixels) SDL_FreeSurface(p.pixels);
        return true;
    });
    if (frame_ % 60 != 0) return;  // the idle textures are looked for once a second
    // A missing texture stays remembered (its warning was given once).
    auto idle = [this](const Entry& e) { return e.color.texture && frame_ - e.used > kIdleFrames; };
    // With a sweep every 60 frames, a texture last used in frame 1 passes the limit at 602 and
    // goes at 660. Erasing a sprite's entry also releases its SpritePtr.
    for (auto it = paths_.begin(); it != paths_.end();) {
        if (idle(it->second)) {
            DestroyEntry(it->second);
            it = paths_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (idle(it->second.entry)) {
            DestroyEntry(it->second.entry);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

// The surface stays owned by pages_, so a caller uses it at once and does not free it: a call for
// another page may. A page that failed to load answers with its null pixels, without going to the
// disk.
SDL_Surface* TextureCache::DecodedPage(const std::string& path) {
    for (Page& p : pages_)
        if (p.path == path) {
            p.used = frame_;
            return p.pixels;
        }
    if (pages_.size() >= kMaxPages) {  // the one unused the longest goes
        auto oldest = std::min_element(pages_.begin(), pages_.end(),
                                       [](const Page& a, const Page& b) { return a.used < b.used; });
        if (oldest->pixels) SDL_FreeSurface(oldest->pixels);
        pages_.erase(oldest);
    }
    const std::string file = Resources::Root() + "/" + path;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) log::WarningOnce("texture " + file + " cannot be loaded: " + IMG_GetError());
    if (s && SDL_MUSTLOCK(s)) {  // a view needs plain pixels
        SDL_Surface* plain = SDL_ConvertSurface(s, s->format, 0);
        SDL_FreeSurface(s);
        s = plain;
    }
    pages_.push_back({path, s, frame_});
    return s;
}

const TextureInfo& TextureCache::Get(const SpritePtr& sprite, bool gray) {
    const Sprite& sp = *sprite;
    if (sp.atlas.empty() || sp.w <= 0 || sp.h <= 0) return Get(sp.texture, gray);
    CheckRoot();
    auto it = sprites_.find(&sp);
    if (it == sprites_.end()) {
        SpriteEntry e{sprite, {}};
        if (SDL_Surface* page = DecodedPage(sp.texture)) {
            // The part of the rectangle on the page (a rectangle past its edge is cut there).
            const int x0 = std::clamp(sp.x, 0, page->w), y0 = std::clamp(sp.y, 0, page->h);
            // On a page 1024 wide, x 1000 with w 50 gives 1000..1024, so the entry records a width
            // of 24.
            const int x1 = std::clamp(sp.x + sp.w, 0, page->w), y1 = std::clamp(sp.y + sp.h, 0, page->h);
            if (x1 > x0 && y1 > y0) {
                e.entry.color = {MakeTexture(View(page, x0, y0, x1 - x0, y1 - y0)), x1 - x0, y1 - y0, x0, y0};
                if (!e.entry.color.texture) e.entry.color = {};
            }
        }
        // Stored even without a texture: such an entry never counts as idle, so the failure is
        // remembered until Clear.
        it = sprites_.emplace(&sp, std::move(e)).first;
    }
    Entry& e = it->second.entry;
    e.used = frame_;
    if (!gray || !e.color.texture) return e.color;
    if (!e.grayMade) {
        // Set before the attempt, so a failure is not tried again each frame.
        e.grayMade = true;
        if (SDL_Surface* page = DecodedPage(sp.texture)) {
            const TextureInfo& c = e.color;
            if (SDL_Surface* view = View(page, c.x, c.y, c.w, c.h)) {
                // Desaturate writes in place and the view shares the page's pixels, so without
                // this copy later sprites would be cut from a greyed page.
                if (SDL_Surface* copy = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0)) {
                    Desaturate(copy);
                    e.gray = {MakeTexture(copy), c.w, c.h, c.x, c.y};
                }
                SDL_FreeSurface(view);
            }
        }
        if (!e.gray.texture) e.gray = e.color;  // a grey copy that cannot be made draws in colour
    }
    return e.gray;
}

void TextureCache::SetScale(float scale) {
    // The small subtraction keeps rounding noise from reaching the next eighth: 0.50001 gives
    // 3.99908, then 4, so 0.5, while 0.51 gives 5, so 0.625.
    const float stepped = std::clamp(std::ceil(scale * 8 - 1e-3f) / 8, 0.125f, 1.0f);
    if (!(stepped > 0) || stepped == scale_) return;
    Clear();
    scale_ = stepped;
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* s) {
    if (s && scale_ < 1) {
        // Made smaller once here (linear, from every source pixel's neighbourhood) rather than at every draw.
        const int w = std::max(1, static_cast<int>(std::ceil(s->w * scale_)));
        const int h = std::max(1, static_cast<int>(std::ceil(s->h * scale_)));
        // The stretch works on two 32-bit surfaces of one format, hence the conversion. If a step
        // fails, s is still the full-size surface and the texture is made from that.
        SDL_Surface* from = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = to;
            to = nullptr;
        }
        if (from) SDL_FreeSurface(from);
        if (to) SDL_FreeSurface(to);
    }
    SDL_Texture* t = nullptr;
    if (keep_) {
        t = keep_->Make(s);
    } else {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    return t;
}

void TextureCache::DestroyTexture(SDL_Texture* t) {
    // Told before the destruction, since a later texture may get the same address.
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
            // The weights add up to 256, so the shift divides by their sum: white stays 255 and
            // pure red becomes 76.
            const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(s);
}

const TextureInfo& TextureCache::Get(std::string_view path, bool gray) {
    CheckRoot();
    auto it = paths_.find(path);
    if (it == paths_.end()) {
        Entry e;
        const std::string file = Resources::Root() + "/" + std::string(path);
        // The decoded pixels go straight into the texture (converted to the software renderer's own format on
        // the way where it needs them) and are freed: no second copy stays.
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // Read now because MakeTexture frees the surface, and because the texture may come out
            // smaller than the file.
            e.color.w = loaded->w;
            e.color.h = loaded->h;
            e.color.texture = MakeTexture(loaded);
        } else {
            log::WarningOnce("texture " + file + " cannot be loaded: " + IMG_GetError());
        }
        it = paths_.emplace(std::string(path), e).first;
    }
    Entry& e = it->second;
    e.used = frame_;
    if (!gray || !e.color.texture) return e.color;
    if (!e.grayMade) {
        e.grayMade = true;
        const std::string file = Resources::Root() + "/" + std::string(path);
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

SDL_Texture* TextureCache::SoftDot() {
    if (dot_) return dot_;
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: column 0 gives -0.96875 and column 31 gives 0.96875,
            // so the dot is symmetric.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opacity falls from 1 in the middle to 0 at the rim; at d = 0.5 it is 0.125 + 0.25 =
            // 0.375, stored as 95.
            const float a = d >= 1 ? 0 : (1 - d) * (1 - d) * 0.5f + (1 - d) * 0.5f;
            // The colour is white even where alpha is 0, so linear filtering does not darken the
            // rim.
            row[x] = (static_cast<Uint32>(a * 255) << 24) | 0xFFFFFF;
        }
    }
    SDL_UnlockSurface(s);
    dot_ = MakeTexture(s);
    return dot_;
}

}  // namespace eng
