// One frame of a busy screen drawn offscreen at 1080 x 1920, and the text cache's hit path.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

// A background, then 40 list rows (frame, icon, name, price, a fill bar), as a shop or item list looks.
void BuildBusy(Node* canvas) {
    // Anchors at opposite corners with a zero size delta stretch the background over the whole
    // canvas.
    Node* bg = canvas->CreateChild("bg");
    bg->anchorMin = {0, 0};
    bg->anchorMax = {1, 1};
    bg->sizeDelta = {0, 0};
    bg->AddComponent<Image>()->sprite = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "主城背景");
    for (int i = 0; i < 40; ++i) {
        Node* row = canvas->CreateChild("row");
        // Two columns at x -270 and 270, with 95 units between rows: item 0 is at (-270, 900) and
        // item 39 at (270, -905).
        row->anchoredPosition = {(i % 2) * 540.0f - 270, 900 - (i / 2) * 95.0f};
        row->sizeDelta = {520, 90};
        auto* frame = row->AddComponent<Image>();
        frame->sprite = SpriteCatalog::GetAtlasSprite("Atlas/sprite", "卡框");
        frame->type = Image::Type::Sliced;
        Node* icon = row->CreateChild("icon");
        icon->anchoredPosition = {-210, 0};
        icon->sizeDelta = {72, 72};
        // Ten icons take turns, so each is drawn four times in a frame.
        icon->AddComponent<Image>()->sprite =
            SpriteCatalog::GetAtlasSprite("Atlas/sprite", "card" + std::to_string(i % 10));
        Node* name = row->CreateChild("name");
        name->anchoredPosition = {20, 18};
        name->sizeDelta = {360, 40};
        auto* t = name->AddComponent<Text>();
        // The number makes every name a different text, and the colour tag makes part of it change
        // colour within the line.
        t->text = "商店 " + std::to_string(i) + " <color=#FFD700>收益加成</color>";
        t->fontSize = 30;
        Node* bar = row->CreateChild("bar");
        bar->anchoredPosition = {20, -22};
        bar->sizeDelta = {360, 18};
        auto* fill = bar->AddComponent<Image>();
        fill->color = {0.3f, 0.8f, 0.3f, 1};
        fill->type = Image::Type::Filled;
        // Fills run from 0 to 0.9 in steps of a tenth, so empty and partly filled bars are both
        // drawn.
        fill->fillAmount = (i % 10) / 10.0f;
    }
}

void BM_BusyFrameOffscreen1080x1920(benchmark::State& state) {
    Resources::SetRoot(IDLE_ASSETS_DIR);
    Screen::Reset();
    Engine engine;
    engine.RegisterScene(0, "Bench", [](Scene& s) {
        Node* canvas = s.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        BuildBusy(canvas);
    });
    engine.LoadScene(0);
    engine.Step(0);
    Renderer& r = engine.Service<Renderer>();
    // Without an offscreen target there is nothing to measure, so the benchmark ends with an error
    // instead of timing empty draws.
    if (!r.OpenOffscreen()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    r.DrawNow();  // textures and glyph runs load once
    // Draws the same unchanged scene each time without stepping the engine, so game logic stays
    // out of the figure.
    for (auto _ : state) r.DrawNow();
    state.counters["elements"] = r.drawer()->drawnElements();
    state.counters["rasterised"] = static_cast<double>(r.drawer()->text().rasterised());
}
BENCHMARK(BM_BusyFrameOffscreen1080x1920)->Unit(benchmark::kMillisecond);

// Loads no scene: the cache is called directly, so the figure covers lookups and not drawing.
void BM_TextCacheHit(benchmark::State& state) {
    Resources::SetRoot(IDLE_ASSETS_DIR);
    Screen::Reset();
    Engine engine;
    Renderer& r = engine.Service<Renderer>();
    if (!r.OpenOffscreen()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    TextCache& cache = r.drawer()->text();
    const std::vector<std::string> runs{"金币 ", "12.5aa", " 每秒"};
    // Fills the cache with the same runs, size and width that the loop asks for, so the loop meets
    // entries already made. With other arguments the first round would also pay for building them.
    cache.Layout(runs, 36, 400);
    for (const auto& s : runs) cache.Run(s, 36);
    for (auto _ : state) {
        const CachedLayout& l = cache.Layout(runs, 36, 400);
        // Looks up every laid-out segment, as drawing the text would need, and DoNotOptimize keeps
        // the compiler from dropping lookups whose result is unused.
        for (const auto& line : l.lines)
            for (const auto& seg : line.segments) benchmark::DoNotOptimize(cache.Run(seg.text, 36).texture);
    }
}
BENCHMARK(BM_TextCacheHit);

}  // namespace
