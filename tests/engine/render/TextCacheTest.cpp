// The glyph-run cache on a software renderer: a label is rasterised once, and the least recently used run is
// the one that goes when the cache is full.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/render/FontFile.h"
#include "engine/render/TextCache.h"

namespace eng {
namespace {

class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer) << SDL_GetError();
        font = FontFile::Locate();
        ASSERT_FALSE(font.empty()) << "the CJK font is not installed (tools/setup.sh installs it)";
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string font;
};

TEST_F(TextCacheTest, RasterisesEachRunOnceAndDropsTheLeastRecentlyUsed) {
    struct Step {
        const char* text;
        int size;
        bool hit;  // already cached, so not rasterised again
    };
    const Step steps[] = {
        {"金币", 40, false}, {"钻石", 40, false},
        {"金币", 40, true},                        // now the most recent: 钻石 is the oldest
        {"战力", 40, false},                       // the cache holds two: 钻石 goes
        {"金币", 40, true},  {"钻石", 40, false},  // rasterised again; 战力 goes
        {"金币", 40, true},  {"金币", 41, false},  // another size is another run
    };
    {
        TextCache cache(renderer, font, 2);
        uint64_t rasterised = 0, hits = 0;
        int i = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "step " << i++ << ": " << s.text << " @" << s.size);
            const GlyphRun& run = cache.Run(s.text, s.size);
            EXPECT_TRUE(run.texture);
            EXPECT_GT(run.w, 0);
            EXPECT_GT(run.h, 0);
            (s.hit ? hits : rasterised) += 1;
            EXPECT_EQ(cache.rasterised(), rasterised);
            EXPECT_EQ(cache.hits(), hits);
            EXPECT_LE(cache.size(), 2u);
        }
        const GlyphRun& empty = cache.Run("", 40);
        EXPECT_FALSE(empty.texture);
        EXPECT_EQ(cache.rasterised(), rasterised) << "empty text draws nothing";
    }
}

}  // namespace
}  // namespace eng
