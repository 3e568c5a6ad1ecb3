#pragma once
// Scaled copies for the software renderer. SDL's software renderer scales a rectangle copy into a fresh
// temporary surface the size of its destination (and again for a mirrored one) on every draw, even where most
// of it lies off screen. This cache keeps each sprite region already scaled to the size it is drawn at (keyed
// by texture, source rectangle, destination size and mirroring), so a frame only blends unscaled copies,
// which SDL clips to the target without temporaries. The scaled pixels are made the way SDL makes its
// temporary (nearest or linear as the texture says), so what is drawn stays the same.
//
// It needs the pixels a texture was made from: the texture and text caches hand them over with Keep. Bounded
// by bytes; the least recently used copies go first. Only a software renderer uses it (a GPU scales for
// free).
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class ScaledCopyCache {
  public:
    explicit ScaledCopyCache(SDL_Renderer* renderer, size_t byteBudget = size_t{96} << 20);
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // True for a software renderer.
    bool enabled() const { return enabled_; }
    // Takes the surface a texture was made from (ARGB8888, the same pixels). Freed at once when disabled.
    void Keep(SDL_Texture* texture, SDL_Surface* pixels);
    // Before a kept texture is destroyed: drops its pixels and its scaled copies.
    void Forget(SDL_Texture* texture);
    // The region src of texture scaled to w x h (flip: SDL_RendererFlip bits), colour and alpha modulation
    // reset for the caller to set; nullptr when the texture's pixels are not kept or the copy would not fit
    // the budget.
    struct Copy {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel has alpha 255
    };
    Copy Get(SDL_Texture* texture, int srcX, int srcY, int srcW, int srcH, int w, int h, int flip);
    // Whether every pixel of a region of a kept texture has alpha 255 (false when its pixels are not kept).
    // Such a copy without alpha modulation draws the same without blending (the target is opaque), which is
    // far faster.
    bool Opaque(SDL_Texture* texture, int srcX, int srcY, int srcW, int srcH);

    size_t bytes() const { return bytes_; }
    size_t copies() const { return order_.size(); }
    uint64_t made() const { return made_; }

  private:
    struct Key {
        SDL_Texture* texture;
        int sx, sy, sw, sh, w, h, flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        SDL_Texture* copy;
        size_t bytes;
        bool opaque;
    };
    SDL_Renderer* renderer_;
    size_t budget_;
    bool enabled_ = false;
    size_t bytes_ = 0;
    uint64_t made_ = 0;
    std::unordered_map<SDL_Texture*, SDL_Surface*> pixels_;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries_;
    std::unordered_map<Key, bool, KeyHash> opaque_;  // regions drawn unscaled (w, h, flip 0)

    void Drop(std::list<Entry>::iterator it);
};

}  // namespace eng
