#pragma once
// Scaled copies for the software renderer. SDL's software renderer scales a rectangle copy into a fresh
// temporary surface the size of its destination (and again for a mirrored one) on every draw, even where most
// of it lies off screen. This cache keeps each sprite region already scaled to the size it is drawn at (keyed
// by texture, source rectangle, destination size and mirroring), so a frame only blends unscaled copies,
// which SDL clips to the target without temporaries. The scaled pixels are made the way SDL makes its
// temporary (nearest or linear as the texture says), so what is drawn stays the same.
//
// It reads the pixels of the textures it made (Make): on a software renderer a streaming texture's pixels are
// the renderer's own surface, so they are locked and read there and no second copy is kept. Bounded by bytes
// (a few screens of the target; SetBudget when it is resized); the least recently used copies go first. Only
// a software renderer uses it (a GPU scales for free).
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class ScaledCopyCache {
  public:
    explicit ScaledCopyCache(SDL_Renderer* renderer, size_t byteBudget = size_t{96} << 20);
    // The budget for a target of width x height pixels: six screens of copies, at least 16 MB (one copy
    // takes at most a third of it).
    static size_t BudgetFor(int width, int height);
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // True for a software renderer.
    bool enabled() const { return enabled_; }
    // A blended texture of the pixels (any format; the caller frees them). Enabled, it is an ARGB8888
    // streaming texture (the software renderer draws textured triangles correctly only from its own format)
    // whose pixels the cache reads for scaled copies; otherwise SDL's usual static texture. nullptr on
    // failure.
    SDL_Texture* Make(SDL_Surface* pixels);
    // Before a texture it made is destroyed: drops its scaled copies.
    void Forget(SDL_Texture* texture);
    // A new bound; copies beyond it go at once.
    void SetBudget(size_t byteBudget);
    size_t budget() const { return budget_; }
    // The region src of texture scaled to w x h (flip: SDL_RendererFlip bits), colour and alpha modulation
    // reset for the caller to set; nullptr when the texture was not made here or the copy would not fit the
    // budget.
    struct Copy {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel has alpha 255
    };
    Copy Get(SDL_Texture* texture, int srcX, int srcY, int srcW, int srcH, int w, int h, int flip);
    // Whether every pixel of a region of a texture made here has alpha 255 (false for any other texture).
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
    std::unordered_set<SDL_Texture*> readable_;  // made here: their pixels can be locked and read
    std::list<Entry> order_;                     // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries_;
    std::unordered_map<Key, bool, KeyHash> opaque_;  // regions drawn unscaled (w, h, flip 0)

    void Drop(std::list<Entry>::iterator it);
};

}  // namespace eng
