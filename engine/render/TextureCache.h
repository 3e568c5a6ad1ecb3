#pragma once
// Textures for one SDL renderer, loaded on first use and dropped after a while unused:
//   - a sprite of an atlas gets a texture of its own rectangle only, cut from its decoded page (so a screen
//     holds the pixels it draws, not every page it touches); a decoded page is kept a few frames for the
//     sprites that follow it, then freed;
//   - a whole picture by path relative to the asset root ("Logo/Chinese.png") is one texture.
// Drawn smaller than their pixels (a 540 x 960 window shows the 1080 x 1920 device at half scale), textures
// are made at the scale they are shown (SetScale, in eighths, never above 1) from the full-size pixels; a
// TextureInfo still gives the sizes of the file, so texture coordinates do not change.
// The grey material draws from a desaturated copy, made once per texture and kept beside it. Textures not
// drawn for kIdleFrames frames are destroyed (made again if drawn again). A texture that cannot be loaded is
// remembered as missing (one warning), so no frame retries the disk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/res/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class ScaledCopyCache;

struct TextureInfo {
    SDL_Texture* texture = nullptr;  // nullptr: missing
    int w = 0, h = 0;
    int x = 0, y = 0;  // where the texture's top-left pixel is on its file (a sprite's rectangle on its page)
    // w, h, x, y count the file's pixels; the texture itself may be smaller (TextureCache::SetScale).
};

class TextureCache {
  public:
    // A texture unused for this many frames is destroyed.
    static constexpr uint64_t kIdleFrames = 600;
    // keep (optional) makes every texture, so that it can read their pixels for scaled copies.
    explicit TextureCache(SDL_Renderer* renderer, ScaledCopyCache* keep = nullptr)
        : renderer_(renderer), keep_(keep) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A whole file.
    const TextureInfo& Get(std::string_view path, bool gray);
    // A sprite: its own rectangle of an atlas page, or its whole file for a standalone sprite.
    const TextureInfo& Get(const SpritePtr& sprite, bool gray);
    // A soft round dot (particles without a sprite).
    SDL_Texture* SoftDot();
    // Window pixels per device pixel of the drawing: textures are made at that scale, rounded up to an
    // eighth and at most 1. A change drops every texture.
    void SetScale(float scale);
    float scale() const { return scale_; }
    // After each drawn frame: frees the decoded pages no longer needed and the textures long unused.
    void EndFrame();
    void Clear();

    size_t textures() const { return paths_.size() + sprites_.size(); }
    size_t decodedPages() const { return pages_.size(); }

    // Luma-weighted grey of every pixel, alpha kept (also used by the art tests).
    static void Desaturate(SDL_Surface* argb8888);

  private:
    struct Entry {
        TextureInfo color, gray;
        bool grayMade = false;
        uint64_t used = 0;  // the frame it was last drawn in
    };
    struct SpriteEntry {
        SpritePtr sprite;  // held, so that its address names no other sprite while the entry lives
        Entry entry;
    };
    struct Page {
        std::string path;
        SDL_Surface* pixels = nullptr;  // nullptr: the file cannot be loaded
        uint64_t used = 0;
    };
    SDL_Renderer* renderer_;
    ScaledCopyCache* keep_;
    std::string root_;  // the asset root the cache was filled from
    std::map<std::string, Entry, std::less<>> paths_;
    std::unordered_map<const Sprite*, SpriteEntry> sprites_;
    std::vector<Page> pages_;
    SDL_Texture* dot_ = nullptr;
    uint64_t frame_ = 1;
    float scale_ = 1;

    void CheckRoot();
    SDL_Surface* DecodedPage(const std::string& path);
    // Makes a blended texture of s at scale_ (through keep_ when there is one), then frees s.
    SDL_Texture* MakeTexture(SDL_Surface* s);
    void DestroyTexture(SDL_Texture* t);
    void DestroyEntry(Entry& e);
};

}  // namespace eng
