#pragma once
// Textures for one SDL renderer, by path relative to the asset root ("Atlas/sprite_0.png"), each loaded once.
// The grey material draws from a desaturated copy of a texture, made once per texture and kept beside it.
// A texture that cannot be loaded is remembered as missing (one warning), so no frame retries the disk.
#include <map>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class ScaledCopyCache;

struct TextureInfo {
    SDL_Texture* texture = nullptr;  // nullptr: missing
    int w = 0, h = 0;
};

class TextureCache {
  public:
    // keep (optional) receives the pixels of every texture made, for scaled copies.
    explicit TextureCache(SDL_Renderer* renderer, ScaledCopyCache* keep = nullptr)
        : renderer_(renderer), keep_(keep) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const TextureInfo& Get(std::string_view path, bool gray);
    // A soft round dot (particles without a sprite).
    SDL_Texture* SoftDot();
    void Clear();

    // Luma-weighted grey of every pixel, alpha kept (also used by the art tests).
    static void Desaturate(SDL_Surface* argb8888);

  private:
    struct Entry {
        TextureInfo color, gray;
        bool grayMade = false;
    };
    SDL_Renderer* renderer_;
    ScaledCopyCache* keep_;
    std::string root_;  // the asset root the cache was filled from
    std::map<std::string, Entry, std::less<>> entries_;
    SDL_Texture* dot_ = nullptr;

    // Makes a blended texture of s, then hands s to keep_ or frees it.
    SDL_Texture* MakeTexture(SDL_Surface* s);
    void DestroyTexture(SDL_Texture* t);
};

}  // namespace eng
