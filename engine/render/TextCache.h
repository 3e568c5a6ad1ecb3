#pragma once
// Text for one SDL renderer: fonts by pixel size, and glyph runs (a piece of text in one size) rendered once
// in white and kept in a least-recently-used cache, so that colour and alpha tweens only change vertex
// colours and a label that does not change is never rasterised again. Layouts (line breaks) are cached the
// same way.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class ScaledCopyCache;

struct GlyphRun {
    SDL_Texture* texture = nullptr;  // white text on transparent; nullptr for empty text
    int w = 0, h = 0;                // pixels
};

struct CachedLayout {
    std::vector<TextLine> lines;  // widths in pixels of the raster size
    int lineSkip = 0;             // pixels between baselines
    int fontHeight = 0;
};

class TextCache {
  public:
    // fontPath "" disables text (every run is empty).
    // keep (optional) makes the texture of every run rasterised, so that it can read its pixels for scaled
    // copies.
    TextCache(SDL_Renderer* renderer, std::string fontPath, size_t runCapacity = 1024,
              size_t layoutCapacity = 512, ScaledCopyCache* keep = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return !fontPath_.empty(); }
    // A run of text at a pixel size (clamped to 1..512). The pointer stays valid until the next Run call.
    const GlyphRun& Run(std::string_view text, int pixelSize);
    // Line breaks of the runs at a pixel size within maxWidth pixels (0: no wrap).
    const CachedLayout& Layout(const std::vector<std::string>& runs, int pixelSize, float maxWidth);
    float MeasureWidth(std::string_view text, int pixelSize);

    // Counters (benchmarks and tests): runs rasterised, and cache hits.
    uint64_t rasterised() const { return rasterised_; }
    uint64_t hits() const { return hits_; }
    size_t size() const { return runs_.size(); }

  private:
    TTF_Font* Font(int pixelSize);
    struct RunEntry {
        std::string key;
        GlyphRun run;
    };
    struct LayoutEntry {
        std::string key;
        CachedLayout layout;
    };
    SDL_Renderer* renderer_;
    ScaledCopyCache* keep_;
    std::string fontPath_;
    size_t runCapacity_, layoutCapacity_;
    std::map<int, TTF_Font*> fonts_;
    std::list<RunEntry> runOrder_;  // most recent first
    std::unordered_map<std::string, std::list<RunEntry>::iterator> runs_;
    std::list<LayoutEntry> layoutOrder_;
    std::unordered_map<std::string, std::list<LayoutEntry>::iterator> layouts_;
    std::unordered_map<std::string, float> widths_;
    uint64_t rasterised_ = 0, hits_ = 0;
    GlyphRun empty_;
};

}  // namespace eng
