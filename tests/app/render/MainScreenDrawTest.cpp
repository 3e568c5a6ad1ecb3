// The main screen drawn with the software renderer's fast copies (culled, pre-scaled, unblended where opaque)
// against the same frame handed to SDL as it is: the pictures must match up to the scaling filter's rounding.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "tests/support/GameHarness.h"

namespace {

std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out;
    out.reserve(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// Pixels whose channels differ by more than 2 (of 255).
size_t Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                         static_cast<int>((b[i] >> shift) & 0xFF)) > 2) {
                ++n;
                break;
            }
    return n;
}

void ExpectFastDrawMatches(GameHarness& game, int width, int height) {
    eng::Renderer& r = game.engine().Service<eng::Renderer>();
    ASSERT_TRUE(r.OpenOffscreen(width, height));
    r.drawer()->fastCopies = false;
    r.DrawNow();
    const std::vector<Uint32> reference = Pixels(r.surface());
    r.drawer()->fastCopies = true;
    for (int pass = 0; pass < 2; ++pass) {  // making the scaled copies, then drawing from them
        r.DrawNow();
        const std::vector<Uint32> fast = Pixels(r.surface());
        ASSERT_EQ(fast.size(), reference.size());
        EXPECT_LE(Differing(fast, reference), reference.size() / 1000)
            << width << "x" << height << " pass " << pass;
    }
    EXPECT_GT(r.drawer()->scaledCopies().copies(), 0u);
}

TEST(MainScreenDraw, FastCopiesDrawWhatSdlDraws) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(3);  // the first business at work, its character walking
    ExpectFastDrawMatches(game, 1080, 1920);
    ExpectFastDrawMatches(game, 540, 960);
}

}  // namespace
