/*
 * Turns strings into white textures, measured widths and broken lines, and keeps each result under
 * a key of pixel size and text. Layout breaks lines through MeasureWidth, and both share with Run
 * the fonts opened on demand per size. Runs and layouts sit in lists ordered by last use with a
 * map into them, so a hit moves to the front and the back is dropped first. A returned reference
 * holds only until its entry is evicted by a later call.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ScaledCopyCache.h"

namespace eng {
namespace {
// Also bounds the open fonts, which stay open until destruction: at most 512 sizes. 0 becomes 1,
// 2000 becomes 512.
int ClampSize(int px) {
    return std::clamp(px, 1, 512);
}
}  // namespace

// Capacities are at least 1, so the entry just added at the front survives eviction and can be
// returned by reference.
TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, size_t runCapacity, size_t layoutCapacity,
                     ScaledCopyCache* keep)
    : renderer_(renderer),
      keep_(keep),
      fontPath_(std::move(fontPath)),
      runCapacity_(std::max<size_t>(runCapacity, 1)),
      layoutCapacity_(std::max<size_t>(layoutCapacity, 1)) {}

// The renderer and the copy cache, if given, must still be alive here, and SDL_ttf still
// initialised.
TextCache::~TextCache() {
    for (auto& e : runOrder_)
        if (e.run.texture) {
            if (keep_) keep_->Forget(e.run.texture);
            SDL_DestroyTexture(e.run.texture);
        }
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// A failed open is stored as null too, so each size is tried once.
TTF_Font* TextCache::Font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFontIndex(fontPath_.c_str(), px, 0);
    if (!f && !fontPath_.empty())
        log::WarningOnce("font " + fontPath_ + " cannot be opened: " + TTF_GetError());
    fonts_[px] = f;
    return f;
}

float TextCache::MeasureWidth(std::string_view text, int pixelSize) {
    const int px = ClampSize(pixelSize);
    std::string key = std::to_string(px);
    // The separator keeps size and text apart: without it, size 1 with "23" and size 12 with "3"
    // would share a key.
    key += '\x1f';
    key += text;
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_Font* f = Font(px); f && !text.empty()) TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
    if (widths_.size() > 8192) widths_.clear();  // a bound, not an LRU: widths are cheap to measure again
    widths_.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

const GlyphRun& TextCache::Run(std::string_view text, int pixelSize) {
    if (text.empty()) return empty_;
    const int px = ClampSize(pixelSize);
    std::string key = std::to_string(px);
    key += '\x1f';
    key += text;
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        ++hits_;
        runOrder_.splice(runOrder_.begin(), runOrder_, it->second);
        return it->second->run;
    }
    GlyphRun run;
    if (TTF_Font* f = Font(px)) {
        // The copy adds the terminating zero that a string_view may lack. White lets vertex
        // colours tint the run, so colour is not in the key.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            if (keep_) {
                run.texture = keep_->Make(s);
            } else {
                run.texture = SDL_CreateTextureFromSurface(renderer_, s);
                if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
            }
            run.w = s->w;
            run.h = s->h;
            SDL_FreeSurface(s);
        }
        ++rasterised_;
    }
    // A failed rendering is cached as well, with a null texture, and is not retried until evicted.
    runOrder_.push_front({key, run});
    runs_[key] = runOrder_.begin();
    while (runOrder_.size() > runCapacity_) {
        auto& last = runOrder_.back();
        if (last.run.texture) {
            // Forget comes before the destroy, while the pointer still names a live texture.
            if (keep_) keep_->Forget(last.run.texture);
            SDL_DestroyTexture(last.run.texture);
        }
        runs_.erase(last.key);
        runOrder_.pop_back();
    }
    return runOrder_.front().run;
}

const CachedLayout& TextCache::Layout(const std::vector<std::string>& runs, int pixelSize, float maxWidth) {
    const int px = ClampSize(pixelSize);
    std::string key = std::to_string(px) + '\x1f' + std::to_string(static_cast<int>(maxWidth));
    for (const auto& r : runs) {
        key += '\x1e';
        key += r;
    }
    auto it = layouts_.find(key);
    if (it != layouts_.end()) {
        layoutOrder_.splice(layoutOrder_.begin(), layoutOrder_, it->second);
        return it->second->layout;
    }
    CachedLayout l;
    // Breaks at the same truncated width the key holds: 200.2 and 200.7 both break at 200, so
    // whichever comes first gives the same layout.
    l.lines = TextLayout::Break(runs, static_cast<float>(static_cast<int>(maxWidth)),
                                [&](std::string_view t) { return MeasureWidth(t, px); });
    if (TTF_Font* f = Font(px)) {
        l.lineSkip = TTF_FontLineSkip(f);
        l.fontHeight = TTF_FontHeight(f);
    } else {
        // Without a font the pixel size stands in for both heights, while every measured width is
        // 0.
        l.lineSkip = l.fontHeight = px;
    }
    layoutOrder_.push_front({key, std::move(l)});
    layouts_[key] = layoutOrder_.begin();
    while (layoutOrder_.size() > layoutCapacity_) {
        // The map entry goes first, because its key is read from the list entry that pop_back
        // destroys.
        layouts_.erase(layoutOrder_.back().key);
        layoutOrder_.pop_back();
    }
    return layoutOrder_.front().layout;
}

}  // namespace eng
